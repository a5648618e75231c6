/*
 * Moves a routine one way through scheduled, started and ended; the flags are not reset, so it
 * runs once. A Tick either starts it or updates it.
 */
#include "assets/r2_routine.h"

#include "assets/resources2.h"

namespace Morvik::Spider::Assets {

void R2_Routine::Start() {
    if (_willStart || _ended)
        return;
    _willStart = true;
    if (auto* api = Resources2::Existing())
        api->AddRoutine(shared_from_this());
}

void R2_Routine::Tick() {
    if (_ended)
        return;
    if (!_started) {
        if (!_willStart || !CanStart())
            return;
        _started = true;
        OnStart();
        return;
    }
    OnUpdate();
}

void R2_Routine::End() {
    if (_ended)
        return;
    // Set before OnEnd, so an End called from inside that hook returns at once.
    _ended = true;
    if (auto* api = Resources2::Existing())
        api->RemoveRoutine(this);
    OnEnd();
}

}  // namespace Morvik::Spider::Assets
