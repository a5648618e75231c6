#pragma once
// TrackingHelper: how long this run has lasted and the hour it began, for the run parameters
// of analytics events.
//
// The running time comes from a clock that defaults to the system's steady clock; the frame
// loop (or a test) can hand in its own clock so that headless runs report frame time.
#include <chrono>
#include <functional>
#include <string>

namespace Morvik::Spider::Services {

class TrackingHelper {
  public:
    static TrackingHelper& Instance();

    // True once the start hour is known (from creation on).
    [[nodiscard]] bool DoneInit() const { return doneGetGameTime_; }
    // Seconds since the helper was created (or since the clock was changed).
    [[nodiscard]] double session_time_float() const;
    // The same, whole seconds, fraction dropped.
    [[nodiscard]] int session_time() const;
    // The hour this run began, rounded to the nearest hour, as two digits "00" to "23".
    [[nodiscard]] const std::string& game_time() const { return game_time_; }
    // The rounded hour for a given local time of day.
    [[nodiscard]] static std::string RoundedHour(int hour, int minute);

    // Measures the running time on this clock (seconds) from its current reading on; an empty
    // function goes back to the steady clock.
    void UseClock(std::function<double()> now);

  private:
    TrackingHelper();
    [[nodiscard]] double Now() const;
    std::function<double()> clock_;
    double start_ = 0;
    std::string game_time_;
    bool doneGetGameTime_ = false;
};

}  // namespace Morvik::Spider::Services
