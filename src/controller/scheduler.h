#pragma once
// IScheduler: where the controller and the headless views put work for later: the delayed calls
// of RequestDelayAction and DelayCall, and the end of every animation. Game code never sleeps;
// it hands a continuation here, so a test decides when time passes.
#include <functional>

namespace Morvik::Spider::MVC {

class IScheduler {
  public:
    virtual ~IScheduler() = default;
    // Runs `action` on the first step at least `seconds` after now (0: the next step).
    virtual void Schedule(double seconds, std::function<void()> action) = 0;
    // Seconds since the scheduler started, as its steps have advanced them.
    [[nodiscard]] virtual double Now() const = 0;
};

}  // namespace Morvik::Spider::MVC
