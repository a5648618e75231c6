/*
 * Keeps pending actions in one list and runs the due ones from Update. Call fixes the due time at
 * once, while DelayAction leaves it to the first Update on a later frame. Update first collects
 * the ids that are ready and then runs them in list order, so actions may add or cancel calls
 * freely.
 */
#include "engine/delayed_call.h"

#include <algorithm>

#include "engine/time.h"

namespace engine {

namespace {
// Tolerance in seconds, so rounding in the summed times does not push a call back a frame.
constexpr double kTimeEpsilon = 1e-6;
}

DelayedCalls::Id DelayedCalls::Call(std::function<void()> action, double delay, int group) {
    Pending p;
    p.id = nextId_++;
    p.group = group;
    p.action = std::move(action);
    p.due = Time::SinceStart() + std::max(0.0, delay);
    // Uses the previous frame so the call may still run in this one: made in frame 10, it stores 9
    // and passes the frame check in 10.
    p.afterFrame = Time::Frame() - 1;
    p.addedDuringUpdate = updating_;
    calls_.push_back(std::move(p));
    return calls_.back().id;
}

DelayedCalls::Id DelayedCalls::DelayAction(double seconds, std::function<void()> action,
                                           int group) {
    Pending p;
    p.id = nextId_++;
    p.group = group;
    p.action = std::move(action);
    p.afterFrame = Time::Frame();
    p.waitFrameFirst = true;
    p.seconds = std::max(0.0, seconds);
    p.addedDuringUpdate = updating_;
    calls_.push_back(std::move(p));
    return calls_.back().id;
}

void DelayedCalls::Cancel(Id id) {
    calls_.erase(
        std::remove_if(calls_.begin(), calls_.end(), [id](const Pending& p) { return p.id == id; }),
        calls_.end());
}

void DelayedCalls::CancelGroup(int group) {
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(),
                                [group](const Pending& p) { return p.group == group; }),
                 calls_.end());
}

void DelayedCalls::CancelAll() {
    calls_.clear();
}

bool DelayedCalls::IsPending(Id id) const {
    return std::any_of(calls_.begin(), calls_.end(), [id](const Pending& p) { return p.id == id; });
}

void DelayedCalls::Update() {
    updating_ = true;
    const long long frame = Time::Frame();
    const double now = Time::SinceStart();
    std::vector<Id> ready;
    for (Pending& p : calls_) {
        if (p.addedDuringUpdate)
            continue;
        if (frame <= p.afterFrame)
            continue;
        if (p.waitFrameFirst) {
            // The frame has passed; the seconds count from here.
            p.waitFrameFirst = false;
            // A two-second DelayAction made in frame 10 gets its due time in frame 11 and can run
            // from frame 12; with zero seconds it runs in frame 11.
            if (p.seconds > 0) {
                p.due = now + p.seconds;
                p.afterFrame = frame;
                continue;
            }
            p.due = now;
        }
        if (now + kTimeEpsilon >= p.due)
            ready.push_back(p.id);
    }
    for (Id id : ready) {
        auto it = std::find_if(calls_.begin(), calls_.end(),
                               [id](const Pending& p) { return p.id == id; });
        if (it == calls_.end())
            continue;  // cancelled by an earlier action
        // The action is moved out and its entry erased before it runs, because the action may
        // change calls_ and invalidate the iterator. Its own id is no longer pending by then.
        std::function<void()> action = std::move(it->action);
        calls_.erase(it);
        if (action)
            action();
    }
    for (Pending& p : calls_)
        p.addedDuringUpdate = false;
    updating_ = false;
}

}  // namespace engine
