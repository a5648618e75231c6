#pragma once
// Frame time, set by the frame loop once per frame and read by everything else.
//
//   Time::Delta        seconds since the previous frame (clamped so a stall does not teleport)
//   Time::SinceStart   seconds of game time since the loop started
//   Time::Frame        frames run so far
//   Time::RealTime     the platform clock (seconds since start, not clamped)
//   Time::kTargetFps   the frame rate the window aims for
namespace engine {

class Time {
  public:
    static constexpr int kTargetFps = 60;
    static constexpr float kTargetDelta = 1.0f / kTargetFps;
    // A frame longer than this (a debugger stop, a window drag) counts as this long.
    static constexpr float kMaxDelta = 0.1f;

    [[nodiscard]] static float Delta() { return delta_; }
    [[nodiscard]] static double SinceStart() { return sinceStart_; }
    [[nodiscard]] static long long Frame() { return frame_; }
    [[nodiscard]] static double RealTime() { return realTime_; }

    // Frame loop only.
    static void Advance(float seconds) {
        delta_ = seconds < 0 ? 0 : (seconds > kMaxDelta ? kMaxDelta : seconds);
        sinceStart_ += delta_;
        ++frame_;
    }
    static void SetRealTime(double seconds) { realTime_ = seconds; }
    static void Reset() {
        delta_ = 0;
        sinceStart_ = 0;
        frame_ = 0;
        realTime_ = 0;
    }

  private:
    static inline float delta_ = 0;
    static inline double sinceStart_ = 0;
    static inline long long frame_ = 0;
    static inline double realTime_ = 0;
};

}  // namespace engine
