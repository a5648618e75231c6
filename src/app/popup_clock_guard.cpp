/*
 * Takes the frame's delta off the game model's time, but only in a started game with a popup on
 * the stack.
 */
#include "app/popup_clock_guard.h"

#include "board/game_play_ui.h"
#include "engine/time.h"
#include "model/game_model.h"
#include "ui/popup_manager.h"

namespace Morvik::Spider {

void PopupClockGuard::OnFrame() {
    const Popup::PopupManager* popups = Popup::PopupManager::Instance();
    const UI::GamePlayUI* hud = UI::GamePlayUI::Instance();
    // Before a game starts there is no advance to cancel.
    if (popups == nullptr || hud == nullptr || popups->TotalPopupOnStack() == 0 ||
        !hud->IsGameStarted)
        return;
    MVC::GameModel::Instance().MyResult.Time -= engine::Time::Delta();
}

}  // namespace Morvik::Spider
