#pragma once
// Delayed calls: actions run from the frame loop's delayed-call phase after a time.
//
//   Call(action, delay, group)   on the first delayed-call phase at least `delay` seconds of
//                                game time later; a delay of 0 means the next phase (this frame's
//                                when called from a script, as that phase comes after scripts)
//   DelayAction(seconds, action) one frame, then `seconds` more (0: just the frame)
//   Cancel, CancelGroup, CancelAll
//
// A call added while the phase runs waits for the next frame's phase, so an action that
// re-schedules itself with delay 0 cannot spin inside one frame.
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class DelayedCalls {
  public:
    using Id = std::uint64_t;

    Id Call(std::function<void()> action, double delay = 0, int group = 0);
    Id DelayAction(double seconds, std::function<void()> action, int group = 0);
    void Cancel(Id id);
    void CancelGroup(int group);
    void CancelAll();
    [[nodiscard]] bool IsPending(Id id) const;
    [[nodiscard]] std::size_t PendingCount() const { return calls_.size(); }

    // Frame phase.
    void Update();

  private:
    struct Pending {
        Id id = 0;
        int group = 0;
        std::function<void()> action;
        double due = 0;               // game time it may run from
        long long afterFrame = 0;     // it runs only on a later frame than this
        bool waitFrameFirst = false;  // DelayAction: the seconds count from the next frame
        double seconds = 0;
        bool addedDuringUpdate = false;
    };
    std::vector<Pending> calls_;
    Id nextId_ = 1;
    bool updating_ = false;
};

}  // namespace engine
