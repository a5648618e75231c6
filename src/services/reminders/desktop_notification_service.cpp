#include "services/reminders/desktop_notification_service.h"

#include <algorithm>
#include <chrono>

namespace Morvik::Spider::Services {

DesktopNotificationService::DesktopNotificationService(std::shared_ptr<IDesktopNotifier> notifier,
                                                       bool runTimer)
    : notifier_(std::move(notifier)) {
#ifdef __EMSCRIPTEN__
    // A web page runs the game on one thread and has no desktop to show reminders on: they are
    // kept and withdrawn as usual, and never shown.
    runTimer = false;
#endif
    if (!runTimer)
        return;
    timer_ = std::thread([this] { RunTimer(); });
}

DesktopNotificationService::~DesktopNotificationService() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (timer_.joinable())
        timer_.join();
}

void DesktopNotificationService::RegisterChannel(const std::string&, const std::string&,
                                                 const std::string&, bool) {
    // Desktop notifications have no channels; the daemon groups them by application name.
}

std::optional<DeliveredNotification> DesktopNotificationService::LastOpenedNotification() {
    // A desktop notification does not start the game, so none opened it.
    return std::nullopt;
}

void DesktopNotificationService::Schedule(const ScheduledNotification& notification) {
    {
        std::lock_guard lock(mutex_);
        std::erase_if(scheduled_, [&](const auto& n) { return n.id == notification.id; });
        scheduled_.push_back(notification);
    }
    changed_.notify_all();
}

void DesktopNotificationService::Cancel(int id) {
    {
        std::lock_guard lock(mutex_);
        std::erase_if(scheduled_, [&](const auto& n) { return n.id == id; });
    }
    changed_.notify_all();
}

void DesktopNotificationService::CancelDisplayed(int) {
    // A shown desktop notification belongs to the daemon, which closes it on its own timeout.
}

void DesktopNotificationService::CancelAll() {
    {
        std::lock_guard lock(mutex_);
        scheduled_.clear();
    }
    changed_.notify_all();
}

std::vector<ScheduledNotification> DesktopNotificationService::Scheduled() const {
    std::lock_guard lock(mutex_);
    return scheduled_;
}

int DesktopNotificationService::ShowDue(std::time_t now) {
    std::vector<ScheduledNotification> due;
    {
        std::lock_guard lock(mutex_);
        for (auto it = scheduled_.begin(); it != scheduled_.end();) {
            if (it->fireTime > now) {
                ++it;
                continue;
            }
            due.push_back(*it);
            if (it->repeatsDaily) {
                // Several missed days (a suspended laptop) show once, not once per day.
                while (it->fireTime <= now)
                    it->fireTime += 24 * 60 * 60;
                ++it;
            } else {
                it = scheduled_.erase(it);
            }
        }
    }
    int shown = 0;
    // Shown outside the lock: the daemon may take a moment, and scheduling must not wait.
    for (const auto& notification : due) {
        if (notifier_ && notifier_->Show(notification.title, notification.text))
            ++shown;
    }
    return shown;
}

void DesktopNotificationService::RunTimer() {
    if (!notifier_)
        notifier_ = std::make_shared<LibnotifyNotifier>();
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        auto next = std::chrono::system_clock::time_point::max();
        for (const auto& n : scheduled_)
            next = std::min(next, std::chrono::system_clock::from_time_t(n.fireTime));
        // Waking at least once a minute keeps a clock change from delaying a reminder for long.
        auto limit = std::chrono::system_clock::now() + std::chrono::minutes(1);
        changed_.wait_until(lock, std::min(next, limit));
        if (stopping_)
            break;
        lock.unlock();
        ShowDue(std::time(nullptr));
        lock.lock();
    }
}

}  // namespace Morvik::Spider::Services
