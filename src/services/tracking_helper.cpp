#include "services/tracking_helper.h"

#include <cstdio>
#include <ctime>

namespace Morvik::Spider::Services {

TrackingHelper& TrackingHelper::Instance() {
    static TrackingHelper instance;
    return instance;
}

TrackingHelper::TrackingHelper() : start_(std::chrono::steady_clock::now()) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    game_time_ = RoundedHour(local.tm_hour, local.tm_min);
}

int TrackingHelper::session_time() const {
    auto elapsed = std::chrono::steady_clock::now() - start_;
    return static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(elapsed).count());
}

std::string TrackingHelper::RoundedHour(int hour, int minute) {
    if (minute >= 30) hour = (hour + 1) % 24;
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02d", hour);
    return buffer;
}

}  // namespace Morvik::Spider::Services
