#pragma once
// INotificationService: the platform's local notifications — channels, notifications scheduled
// for a time, withdrawing them, and the notification the application was opened from.
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Morvik::Spider::Services {

struct ScheduledNotification {
    int id = 0;
    std::string channel;
    std::string title;
    std::string text;
    std::string data;  // payload handed back when the notification is opened
    std::time_t fireTime = 0;
    bool repeatsDaily = false;
    std::string largeIcon;
    std::string smallIcon;
};

struct DeliveredNotification {
    int id = 0;
    std::string channel;
    std::string data;
};

class INotificationService {
  public:
    virtual ~INotificationService() = default;

    virtual void RegisterChannel(const std::string& id, const std::string& name,
                                 const std::string& description, bool highImportance) = 0;
    // The notification through which the application was last opened, if any.
    [[nodiscard]] virtual std::optional<DeliveredNotification> LastOpenedNotification() = 0;
    // Schedules under notification.id, replacing a notification with the same id.
    virtual void Schedule(const ScheduledNotification& notification) = 0;
    virtual void Cancel(int id) = 0;
    virtual void CancelDisplayed(int id) = 0;
    virtual void CancelAll() = 0;
    [[nodiscard]] virtual std::vector<ScheduledNotification> Scheduled() const = 0;

    // Called for a notification that arrives while the application runs (may be empty).
    std::function<void(const DeliveredNotification&)> onReceived;
};

}  // namespace Morvik::Spider::Services
