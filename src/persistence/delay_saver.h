#pragma once
// DelaySaver: a postponed save that is never lost.
//
// DelaySave arms one save DelayInSeconds from now; further calls while one is pending do not
// move the deadline. Update runs the save once it is due (call it every frame, or from a timed
// sequence). Pausing or quitting the application with a save pending runs it at once.
#include <functional>
#include <optional>

namespace ZUserData {

class DelaySaver {
  public:
    // Seconds of real time; any monotonic origin will do.
    using Clock = std::function<double()>;

    static constexpr double DelayInSeconds = 1200.0;

    // The steady clock of the process unless a test hands in its own.
    explicit DelaySaver(Clock clock = {});

    // The real save; called with no arguments.
    std::function<void()> ForceSave;

    void DelaySave();
    void CancelCurrentDelaySaveIfAny();
    void forceSave();

    // Runs the pending save when its deadline has passed.
    void Update();
    // Pause with a save pending saves now; resume does nothing.
    void OnApplicationPause(bool pauseStatus);
    void OnApplicationQuit();

    [[nodiscard]] bool IsPending() const { return _currentCor.has_value(); }

  private:
    // Saves now if a save is pending; used by pause and quit.
    void FlushPending();

    Clock clock_;
    std::optional<double> _currentCor;  // deadline of the pending save
};

}  // namespace ZUserData
