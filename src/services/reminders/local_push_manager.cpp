/*
 * Keeps evening reminders scheduled while the game is in the background and takes them back when
 * it returns. The first frame sets a due time, and Update runs Init once that time is reached.
 * Pausing fills the schedule from the injected clock and random source; resuming first reports the
 * opening notification, then empties the schedule. A static pointer names the one manager in
 * charge.
 */
#include "services/reminders/local_push_manager.h"

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/settings_store.h"

namespace Morvik::Spider::Services {
namespace {

constexpr const char* kTextsResource = "config/reminders";

// `days` evenings after `base`'s calendar day, at 19:30 local time. Going through the calendar
// (not adding 86400 s) keeps the hour right across daylight-saving changes.
std::time_t EveningAfter(std::time_t base, int days) {
    std::tm local{};
    localtime_r(&base, &local);
    // The day may run past the end of the month and mktime carries it over: the 28th of January
    // plus 5 days is day 33, which becomes the 2nd of February.
    local.tm_mday += days;
    local.tm_hour = LocalPushManager::kEveningHour;
    local.tm_min = LocalPushManager::kEveningMinute;
    local.tm_sec = 0;
    // A negative value makes mktime work out daylight saving for the target day; the base day's
    // flag would shift the hour when the clocks change in between.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

}  // namespace

LocalPushManager::LocalPushManager(Clock clock, unsigned seed)
    : clock_(clock ? std::move(clock) : Clock([] { return std::time(nullptr); })), random_(seed) {
    notificationChannel = "spider_reminders";
    notificationTitle = "Spider Solitaire";
    notiStrings = {"Your cards are waiting. One more deal?"};
}

LocalPushManager::~LocalPushManager() {
    if (openedToken_ != 0)
        LocalNotification::OnNotificationOpened().Unsubscribe(openedToken_);
    // A refused second copy is destroyed too and must leave the pointer to the manager in charge
    // alone.
    if (instance_ == this)
        instance_ = nullptr;
}

void LocalPushManager::LoadAuthoredTexts() {
    auto text = engine::Resources::LoadText(kTextsResource);
    if (!text) {
        engine::Log::Warning("Reminders: config/reminders.json is missing; built-in texts used");
        return;
    }
    auto json = nlohmann::json::parse(*text, nullptr, false);
    auto isText = [](const nlohmann::json& j) { return j.is_string() && !j.empty(); };
    // A failed parse yields a discarded value instead of an exception, and is_object turns it
    // away. That test must stay first because value() throws on anything but an object; a missing
    // key becomes null and fails its type check.
    bool usable = json.is_object() && isText(json.value("notificationTitle", nlohmann::json())) &&
                  isText(json.value("notificationChannel", nlohmann::json())) &&
                  json.value("notiStrings", nlohmann::json()).is_array() &&
                  !json["notiStrings"].empty();
    if (usable) {
        for (const auto& item : json["notiStrings"])
            usable = usable && isText(item);
    }
    if (!usable) {
        engine::Log::Warning(
            "Reminders: config/reminders.json needs notificationTitle, notificationChannel and "
            "a non-empty list notiStrings of texts; built-in texts used");
        return;
    }
    // Nothing is assigned until the whole file has passed, so its texts never mix with the
    // built-in ones.
    notificationTitle = json["notificationTitle"].get<std::string>();
    notificationChannel = json["notificationChannel"].get<std::string>();
    notiStrings = json["notiStrings"].get<std::vector<std::string>>();
}

bool LocalPushManager::OnCreated() {
    if (instance_ != nullptr && instance_ != this)
        return false;
    instance_ = this;
    return true;
}

void LocalPushManager::OnFirstFrame(double now) {
    initDue_ = now + 1.0;
    NotifiInThisSession = false;
}

void LocalPushManager::Update(double now) {
    if (initDue_ && now >= *initDue_) {
        initDue_.reset();
        Init();
    }
}

void LocalPushManager::OnEnabled() {
    LocalNotification::RegisterEvents();
}

void LocalPushManager::OnDisabled() {
    if (openedToken_ != 0)
        LocalNotification::OnNotificationOpened().Unsubscribe(openedToken_);
    openedToken_ = 0;
    LocalNotification::UnregisterEvents();
}

void LocalPushManager::Init() {
    if (Inited)
        return;
    Inited = true;
    // Subscribing has to come before LocalNotification::Init, which looks for a listener when it
    // reports the opened notification.
    openedToken_ = LocalNotification::OnNotificationOpened().Subscribe(
        [this](const LocalNotification::Notification& n) { onNotificationOpened(n); });
    LocalNotification::Init(notificationChannel, "Default Channel", "Generic notifications");
    LocalNotification::CancelAllNotifications();
}

void LocalPushManager::onNotificationOpened(const LocalNotification::Notification& notification) {
    LocalNotification::CancelDisplayedNotification(notification.id);
}

void LocalPushManager::OnApplicationPause(bool paused) {
    if (paused) {
        if (NotifiInThisSession)
            return;
        NotifiInThisSession = true;
        CreateDailyNotifications();
        return;
    }
    LocalNotification::OnApplicationEnter();
    NotifiInThisSession = false;
    CancelAllDailyNotifications();
}

void LocalPushManager::CancelAllDailyNotifications() {
    LocalNotification::CancelAllNotifications();
}

const std::string& LocalPushManager::DrawText() {
    static const std::string kEmpty;
    if (notiStrings.empty())
        return kEmpty;
    // Both bounds are inclusive, hence size minus one; for an empty list that would wrap to a huge
    // number, which the return above prevents.
    std::uniform_int_distribution<std::size_t> pick(0, notiStrings.size() - 1);
    return notiStrings[pick(random_)];
}

void LocalPushManager::CreateDailyNotifications() {
    std::time_t now = clock_();
    int id = kFirstIdentifier;
    int day = 0;
    auto scheduleAt = [&](int dayOffset) {
        std::time_t at = EveningAfter(now, dayOffset);
        ++id;  // every candidate has its own id, scheduled or not, so none replaces another
        if (at > now)
            LocalNotification::CreateNotification(id, notificationTitle, DrawText(), at, "", false);
    };
    // day starts at 0, so these are offsets 1 to 10 with ids 1001 to 1010. The first reminder
    // falls tomorrow even when the pause comes before 19:30 today.
    for (int i = 0; i < 10; ++i)
        scheduleAt(day += 1);
    // day goes on from 10, giving offsets 12, 14 and so on up to 30, with ids 1011 to 1020.
    for (int i = 0; i < 10; ++i)
        scheduleAt(day += 2);
}

void LocalPushManager::TurnOnNotiForIOS() {
    engine::Log::Info("TurnOnNoti");
    // The request is recorded before it is made, so the record stands whatever the answer.
    engine::Settings().SetInt("IOS_RequestAuthorization", 1);
    IOS_RequestAuthorization = true;
    engine::Settings().SetInt("LocalPushPermissionRequested", 1);
    LocalNotification::RequestAuthorization();
    if (LocalNotification::GrantedPermission)
        Init();
}

}  // namespace Morvik::Spider::Services
