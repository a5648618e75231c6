#pragma once
// TrackingHelper: how long this run has lasted and the hour it began, for the run parameters
// of analytics events.
#include <chrono>
#include <string>

namespace Morvik::Spider::Services {

class TrackingHelper {
public:
    static TrackingHelper& Instance();

    // Whole seconds since the helper was created.
    [[nodiscard]] int session_time() const;
    // The hour this run began, rounded to the nearest hour, as two digits "00" to "23".
    [[nodiscard]] const std::string& game_time() const { return game_time_; }
    // The rounded hour for a given local time of day.
    [[nodiscard]] static std::string RoundedHour(int hour, int minute);

private:
    TrackingHelper();
    std::chrono::steady_clock::time_point start_;
    std::string game_time_;
};

}  // namespace Morvik::Spider::Services
