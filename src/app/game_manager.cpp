#include "app/game_manager.h"

#include "controller/game_controller.h"
#include "engine/time.h"

namespace Morvik::Spider::Manager {

void GameManager::OnCreated() {
    // Multi-touch is off and the frame rate is 60 by construction of the engine (one pointer,
    // Time::kTargetFps); nothing to switch here.
    static_assert(engine::Time::kTargetFps == 60);
}

void GameManager::OnFrame() {
    MVC::GameController::Instance().UpdateTimePlayGame(engine::Time::Delta());
}

}  // namespace Morvik::Spider::Manager
