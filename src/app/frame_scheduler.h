#pragma once
// FrameScheduler: the controller's delayed calls on the engine's delayed-call phase, so in the
// game they wait real frames (one frame, then the seconds) like every other animation.
#include "controller/scheduler.h"

namespace Morvik::Spider {

class FrameScheduler final : public MVC::IScheduler {
  public:
    // Runs on the current scene's delayed calls; a call made with no scene is dropped (logged).
    void Schedule(double seconds, std::function<void()> action) override;
    [[nodiscard]] double Now() const override;
};

}  // namespace Morvik::Spider
