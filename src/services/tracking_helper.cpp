/*
 * Measures how long the run has lasted on a replaceable clock and keeps its starting hour, read
 * once from the system's wall clock when the single instance is created.
 */
#include "services/tracking_helper.h"

#include <cstdio>
#include <ctime>

namespace Morvik::Spider::Services {

TrackingHelper& TrackingHelper::Instance() {
    static TrackingHelper instance;
    return instance;
}

TrackingHelper::TrackingHelper() {
    UseClock({});
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    game_time_ = RoundedHour(local.tm_hour, local.tm_min);
    doneGetGameTime_ = true;
}

void TrackingHelper::UseClock(std::function<double()> now) {
    clock_ = now ? std::move(now) : [] {
        auto since = std::chrono::steady_clock::now().time_since_epoch();
        return std::chrono::duration<double>(since).count();
    };
    // The new clock is read at once so that the running time restarts at zero; a start taken from
    // another clock would make the difference meaningless.
    start_ = clock_();
}

double TrackingHelper::Now() const {
    return clock_();
}

double TrackingHelper::session_time_float() const {
    return Now() - start_;
}

int TrackingHelper::session_time() const {
    return static_cast<int>(session_time_float());
}

std::string TrackingHelper::RoundedHour(int hour, int minute) {
    // The hour wraps at midnight: 23:45 gives 24 % 24 and so "00", while 9:29 stays "09".
    if (minute >= 30)
        hour = (hour + 1) % 24;
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02d", hour);
    return buffer;
}

}  // namespace Morvik::Spider::Services
