#pragma once
// Short ways for the board's views to reach the singletons they talk to.
#include "board/game_play_ui.h"
#include "board/pool_manager.h"
#include "config/config_manager.h"
#include "controller/game_controller.h"
#include "engine/camera.h"
#include "engine/delayed_call.h"
#include "engine/input.h"
#include "engine/screen.h"
#include "engine/tween.h"
#include "model/game_model.h"

namespace Morvik::Spider::UI::detail {

inline MVC::GameController& Controller() {
    return MVC::GameController::Instance();
}
inline MVC::GameModel& Model() {
    return MVC::GameModel::Instance();
}
inline const Config::SettingConfigManager& Settings() {
    return Config::ConfigManager::Instance().SettingConfig;
}
// The HUD and the pool live as long as the gameplay scene; views only run inside it.
inline GamePlayUI& Hud() {
    return *GamePlayUI::Instance();
}
inline PoolManager& Pool() {
    return *PoolManager::Instance();
}

}  // namespace Morvik::Spider::UI::detail
