#pragma once
// LocalNotification: the game's wrapper over the platform's local notification service, one
// current channel and the events for notifications opened or received.
//
//   Init / NotifyLastNotification / OnApplicationEnter    channel set-up, opened notification
//   RegisterEvents / UnregisterEvents                     received-while-running callback
//   CreateNotification / Cancel*                          the schedule
//   SetService                                            the service (desktop by default)
#include <memory>
#include <string>

#include "engine/event.h"
#include "services/reminders/notification_service.h"

namespace Morvik::Spider::Services {

class LocalNotification {
  public:
    struct Notification {
        int id = 0;
        std::string channel;
        std::string data;
    };

    static engine::Event<const Notification&>& OnNotificationOpened();
    static engine::Event<const Notification&>& OnNotificationRecieved();

    static void Init(const std::string& id, const std::string& name,
                     const std::string& description);
    static void NotifyLastNotification(const std::string& id, const std::string& name,
                                       const std::string& description);
    static void OnApplicationEnter();
    static void RegisterEvents();
    static void UnregisterEvents();
    static void CreateNotification(int id, const std::string& title, const std::string& content,
                                   std::time_t pushTime, const std::string& data, bool isLoop);
    static void CancelDisplayedNotification(int id);
    static void CancelNotification(int id);
    static void CancelAllNotifications();
    [[nodiscard]] static bool CheckNotificationEnable() { return true; }
    // Desktop notifications need no permission; the request ends at once, not granted.
    static void RequestAuthorization() { GrantedPermission = false; }

    static void SetService(std::shared_ptr<INotificationService> service);
    [[nodiscard]] static INotificationService& Service();
    // Back to the state at start (tests).
    static void Reset();

    static inline std::string currentChannel;
    static inline std::string cacheId;
    static inline std::string cacheName;
    static inline std::string cacheDes;
    static inline bool GrantedPermission = false;
};

}  // namespace Morvik::Spider::Services
