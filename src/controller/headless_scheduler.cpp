/*
 * Keeps delayed actions in a map sorted by due time and then by scheduling order, and runs them on
 * a clock that moves only through Step() and RunUntilIdle().
 */
#include "controller/headless_scheduler.h"

#include <algorithm>
#include <cassert>

namespace Morvik::Spider::MVC {

void HeadlessScheduler::Schedule(double seconds, std::function<void()> action) {
    assert(action);
    pending_.emplace(Key{now_ + std::max(seconds, 0.0), nextOrder_++},
                     std::make_pair(step_, std::move(action)));
}

int HeadlessScheduler::Step(double frameSeconds) {
    ++step_;
    now_ += frameSeconds;
    const std::uint64_t thisStep = step_;
    int ran = 0;
    for (;;) {
        auto it = std::find_if(pending_.begin(), pending_.end(), [&](const auto& entry) {
            return entry.first.due <= now_ + 1e-9 && entry.second.first < thisStep;
        });
        if (it == pending_.end() || it->first.due > now_ + 1e-9)
            break;
        // The action is moved out and its entry erased before the call, because the action may
        // itself call Schedule() or Clear() and change pending_.
        std::function<void()> action = std::move(it->second.second);
        pending_.erase(it);
        action();
        ++ran;
    }
    return ran;
}

bool HeadlessScheduler::RunUntilIdle(int maxSteps) {
    for (int i = 0; i < maxSteps && !pending_.empty(); ++i) {
        // Jump straight to the frame before the next due action: idle frames change nothing.
        const double nextDue = pending_.begin()->first.due;
        // For an action due at 2.0 the clock jumps to 2.0 - 1/60 and Step() adds the frame back;
        // the 1e-9 in Step() absorbs the rounding.
        if (nextDue > now_ + kFrameSeconds)
            now_ = nextDue - kFrameSeconds;
        Step();
    }
    return pending_.empty();
}

}  // namespace Morvik::Spider::MVC
