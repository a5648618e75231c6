/*
 * Passes the game's reminder calls to one shared notification service and turns what the service
 * reports back into events. The service, both events, the current channel and the cached channel
 * details are static state shared by all callers. Init comes first: it records the channel that
 * later notifications carry and that a return to the game registers again. Opened notifications
 * are asked for at start and on return, while received ones arrive through a callback that
 * RegisterEvents puts on the service.
 */
#include "services/reminders/local_notification.h"

#include <iomanip>
#include <sstream>

#include "engine/log.h"
#include "services/reminders/desktop_notification_service.h"
#include "services/reminders/local_push_manager.h"

namespace Morvik::Spider::Services {
namespace {

std::shared_ptr<INotificationService>& ServiceSlot() {
    static std::shared_ptr<INotificationService> service;
    return service;
}

std::string LocalTimeText(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    std::ostringstream out;
    out << std::put_time(&local, "%Y-%m-%d %H:%M:%S");
    return out.str();
}

LocalNotification::Notification ToNotification(const DeliveredNotification& delivered) {
    return {delivered.id, delivered.channel, delivered.data};
}

}  // namespace

engine::Event<const LocalNotification::Notification&>& LocalNotification::OnNotificationOpened() {
    static engine::Event<const Notification&> event;
    return event;
}

engine::Event<const LocalNotification::Notification&>& LocalNotification::OnNotificationRecieved() {
    static engine::Event<const Notification&> event;
    return event;
}

void LocalNotification::SetService(std::shared_ptr<INotificationService> service) {
    ServiceSlot() = std::move(service);
}

INotificationService& LocalNotification::Service() {
    auto& slot = ServiceSlot();
    // The desktop service is built on first use, so a service set beforehand keeps it from being
    // created. Setting a null one brings the desktop default back at the next call.
    if (!slot)
        slot = std::make_shared<DesktopNotificationService>();
    return *slot;
}

void LocalNotification::Reset() {
    ServiceSlot().reset();
    OnNotificationOpened().Clear();
    OnNotificationRecieved().Clear();
    currentChannel.clear();
    cacheId.clear();
    cacheName.clear();
    cacheDes.clear();
    GrantedPermission = false;
}

void LocalNotification::Init(const std::string& id, const std::string& name,
                             const std::string& description) {
    currentChannel = id;
    cacheId = id;
    cacheName = name;
    cacheDes = description;
    NotifyLastNotification(id, name, description);
}

void LocalNotification::NotifyLastNotification(const std::string& id, const std::string& name,
                                               const std::string& description) {
    Service().RegisterChannel(id, name, description, true);
    auto opened = Service().LastOpenedNotification();
    // Without a subscriber the opened notification is not raised, so a handler must subscribe
    // before Init to hear of the one that started the game.
    if (opened && OnNotificationOpened().SubscriberCount() > 0)
        OnNotificationOpened().Raise(ToNotification(*opened));
}

void LocalNotification::OnApplicationEnter() {
    auto* manager = LocalPushManager::Instance();
    // Until the manager has run its Init the cached details may still be empty, and a channel
    // would be registered under an empty id.
    if (manager != nullptr && manager->Inited)
        NotifyLastNotification(cacheId, cacheName, cacheDes);
}

void LocalNotification::RegisterEvents() {
    // The callback belongs to the current service object, so after SetService or Reset it has to
    // be registered again.
    Service().onReceived = [](const DeliveredNotification& delivered) {
        OnNotificationRecieved().Raise(ToNotification(delivered));
    };
}

void LocalNotification::UnregisterEvents() {
    Service().onReceived = nullptr;
}

void LocalNotification::CreateNotification(int id, const std::string& title,
                                           const std::string& content, std::time_t pushTime,
                                           const std::string& data, bool isLoop) {
    engine::Log::Info("Create notification: " + title + " message: " + content +
                      " pushTime: " + LocalTimeText(pushTime));
    ScheduledNotification notification;
    notification.id = id;
    notification.channel = currentChannel;
    notification.title = title;
    notification.text = content;
    notification.data = data;
    notification.fireTime = pushTime;
    notification.repeatsDaily = isLoop;
    notification.largeIcon = "icon_big";
    notification.smallIcon = "icon_small";
    Service().Schedule(notification);
}

void LocalNotification::CancelDisplayedNotification(int id) {
    Service().CancelDisplayed(id);
}

void LocalNotification::CancelNotification(int id) {
    Service().Cancel(id);
}

void LocalNotification::CancelAllNotifications() {
    Service().CancelAll();
}

}  // namespace Morvik::Spider::Services
