#pragma once
// DesktopNotificationService: local notifications on a Linux desktop. The schedule lives in
// the process (reminders exist only while the game is in the background, and the game withdraws
// them when it returns); a timer thread shows each one when its time comes through the
// desktop's notification daemon, reached through libnotify loaded at run time. Without
// libnotify or without a daemon nothing is shown and nothing fails.
//
//   ShowDue(now)   shows and retires what is due at `now` (the timer thread's step; tests call
//                  it with their own clock after constructing without the thread)
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "services/reminders/desktop_notifier.h"
#include "services/reminders/notification_service.h"

namespace Morvik::Spider::Services {

class DesktopNotificationService final : public INotificationService {
  public:
    // `notifier` shows one notification; by default the libnotify one. With `runTimer` false
    // no thread is started and only ShowDue shows anything.
    explicit DesktopNotificationService(std::shared_ptr<IDesktopNotifier> notifier = {},
                                        bool runTimer = true);
    ~DesktopNotificationService() override;
    DesktopNotificationService(const DesktopNotificationService&) = delete;
    DesktopNotificationService& operator=(const DesktopNotificationService&) = delete;

    void RegisterChannel(const std::string& id, const std::string& name,
                         const std::string& description, bool highImportance) override;
    std::optional<DeliveredNotification> LastOpenedNotification() override;
    void Schedule(const ScheduledNotification& notification) override;
    void Cancel(int id) override;
    void CancelDisplayed(int id) override;
    void CancelAll() override;
    std::vector<ScheduledNotification> Scheduled() const override;

    // Returns how many notifications were shown.
    int ShowDue(std::time_t now);

  private:
    void RunTimer();

    std::shared_ptr<IDesktopNotifier> notifier_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<ScheduledNotification> scheduled_;
    bool stopping_ = false;
    std::thread timer_;
};

}  // namespace Morvik::Spider::Services
