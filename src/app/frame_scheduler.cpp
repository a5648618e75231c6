/*
 * Hands delayed calls to whichever scene is current at the moment of scheduling and reads the time
 * from the engine clock; it keeps no state of its own.
 */
#include "app/frame_scheduler.h"

#include "engine/delayed_call.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/time.h"

namespace Morvik::Spider {

void FrameScheduler::Schedule(double seconds, std::function<void()> action) {
    engine::Scene* scene = engine::Scene::Current();
    if (scene == nullptr) {
        engine::Log::Warning("FrameScheduler: no scene runs; a delayed call is dropped");
        return;
    }
    scene->Delayed().DelayAction(seconds, std::move(action));
}

double FrameScheduler::Now() const {
    return engine::Time::SinceStart();
}

}  // namespace Morvik::Spider
