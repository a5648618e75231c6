#pragma once
// EngineScheduler: the controller's delayed calls run on the engine's delayed-call phase, so in
// the game they wait real frames (one frame, then the seconds) like every other animation.
#include "controller/scheduler.h"

namespace engine {
class DelayedCalls;
}

namespace Morvik::Spider::UI {

class EngineScheduler final : public MVC::IScheduler {
  public:
    explicit EngineScheduler(engine::DelayedCalls& calls) : calls_(calls) {}
    void Schedule(double seconds, std::function<void()> action) override;
    [[nodiscard]] double Now() const override;

  private:
    engine::DelayedCalls& calls_;
};

}  // namespace Morvik::Spider::UI
