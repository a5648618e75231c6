/*
 * Hands each scheduled action to the engine's delayed-call queue and reads the time from the
 * engine's own clock.
 */
#include "board/engine_scheduler.h"

#include "engine/delayed_call.h"
#include "engine/time.h"

namespace Morvik::Spider::UI {

void EngineScheduler::Schedule(double seconds, std::function<void()> action) {
    calls_.DelayAction(seconds, std::move(action));
}

double EngineScheduler::Now() const {
    return engine::Time::SinceStart();
}

}  // namespace Morvik::Spider::UI
