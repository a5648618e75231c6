#pragma once
// LocalPushManager: schedules the evening reminders when the game goes to the background and
// withdraws them all when it returns.
//
// Going to the background schedules, from today's 19:30 local time, one reminder on each of the
// next ten evenings and then one every second evening up to the thirtieth day (twenty in all,
// only those still in the future), each under its own id with a text drawn from notiStrings. A
// second pause without a return schedules nothing more. Returning reports the notification
// that opened the game (if any) and withdraws every scheduled reminder.
//
// The callbacks are those of its scene object (LocalPushManagerObject forwards them); the clock
// and the random source are injected so tests can put the game at any hour.
#include <ctime>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/event.h"
#include "services/reminders/local_notification.h"

namespace Morvik::Spider::Services {

class LocalPushManager {
  public:
    using Clock = std::function<std::time_t()>;

    explicit LocalPushManager(Clock clock = {}, unsigned seed = std::random_device{}());
    ~LocalPushManager();
    LocalPushManager(const LocalPushManager&) = delete;
    LocalPushManager& operator=(const LocalPushManager&) = delete;

    [[nodiscard]] static LocalPushManager* Instance() { return instance_; }

    bool Inited = false;
    std::vector<std::string> notiStrings;
    std::string notificationChannel;
    std::string notificationTitle;
    static inline bool NotifiInThisSession = false;
    bool IOS_RequestAuthorization = false;
    float IOS_RequestAuthorizationTime = 0;

    // Object callbacks. OnCreated is false for a second copy, which its owner then destroys.
    [[nodiscard]] bool OnCreated();
    void OnFirstFrame(double now);
    void OnEnabled();
    void OnDisabled();
    void OnApplicationPause(bool paused);
    // Runs the delayed Init (one second after the first frame).
    void Update(double now);

    void Init();
    void CancelAllDailyNotifications();
    void CreateDailyNotifications();
    void TurnOnNotiForIOS();

    // Loads the title, texts and channel from "config/reminders" (kept when it is unusable).
    void LoadAuthoredTexts();

    static constexpr int kEveningHour = 19;
    static constexpr int kEveningMinute = 30;
    static constexpr int kFirstIdentifier = 1000;

  private:
    void onNotificationOpened(const LocalNotification::Notification& notification);
    [[nodiscard]] const std::string& DrawText();

    Clock clock_;
    std::mt19937 random_;
    std::optional<double> initDue_;
    engine::EventToken openedToken_ = 0;
    static inline LocalPushManager* instance_ = nullptr;
};

}  // namespace Morvik::Spider::Services
