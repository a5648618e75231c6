#pragma once
// HeadlessScheduler: a frame loop without a window. Step() advances the clock by one frame and
// runs what came due; RunUntilIdle() steps (jumping over idle frames) until nothing is pending.
// Work scheduled while a step runs is never run by that same step, so a continuation chain takes
// one step per link, as it would take one frame per link in the game.
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "controller/scheduler.h"

namespace Morvik::Spider::MVC {

class HeadlessScheduler final : public IScheduler {
  public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    void Schedule(double seconds, std::function<void()> action) override;
    [[nodiscard]] double Now() const override { return now_; }

    // Advances one frame and runs every action due by then; answers how many ran.
    int Step(double frameSeconds = kFrameSeconds);
    // Steps until no action is pending; false when `maxSteps` steps did not empty the queue
    // (a continuation that keeps rescheduling itself).
    [[nodiscard]] bool RunUntilIdle(int maxSteps = 100000);
    [[nodiscard]] bool IsIdle() const { return pending_.empty(); }
    [[nodiscard]] std::size_t PendingCount() const { return pending_.size(); }
    // Drops everything pending (a test that abandons a game midway).
    void Clear() { pending_.clear(); }

  private:
    struct Key {
        double due;
        std::uint64_t order;
        bool operator<(const Key& other) const {
            return due != other.due ? due < other.due : order < other.order;
        }
    };
    double now_ = 0;
    std::uint64_t nextOrder_ = 0;
    std::uint64_t step_ = 0;
    // Each action remembers the step it was scheduled in, so the current step leaves it alone.
    std::map<Key, std::pair<std::uint64_t, std::function<void()>>> pending_;
};

}  // namespace Morvik::Spider::MVC
