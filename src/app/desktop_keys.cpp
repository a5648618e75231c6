/*
 * Polls the keyboard once a frame and turns key presses into requests to the game controller, the
 * model, the screen or the developer tools. Keys that act on the cards must pass two checks: the
 * board is free, and the controller allows that action. Turning the board and switching full
 * screen skip those checks. Where the window handles these shape keys itself, this code leaves the
 * physical change to it.
 */
#include "app/desktop_keys.h"

#include "app/app_context.h"
#include "app/boot_game.h"
#include "app/tools_gameplay.h"
#include "controller/game_controller.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "model/game_model.h"
#include "ui/popup_manager.h"

namespace Morvik::Spider {

// Before start-up is done the answer is no, even if cards are already visible. A missing popup
// manager counts as no popup open.
bool DesktopKeys::BoardTakesInput() const {
    const BootGame* boot = BootGame::Instance();
    if (boot == nullptr || !boot->IsDone())
        return false;
    const Popup::PopupManager* popups = Popup::PopupManager::Instance();
    return popups == nullptr || popups->TotalPopupOnStack() == 0;
}

void DesktopKeys::OnFrame() {
    const engine::Input& input = GetScene().GetInput();
    MVC::GameController& controller = MVC::GameController::Instance();
    if (input.KeyDown(engine::Key::Undo) && BoardTakesInput() && controller.IsCanRedo())
        controller.RequestUndo();
    if (input.KeyDown(engine::Key::Hint) && BoardTakesInput() && controller.IsCanHint())
        controller.RequestHint();
    if (input.KeyDown(engine::Key::NewDeal) && BoardTakesInput() && controller.IsCanPause())
        controller.RequestLoadNewDeal();
    if (input.KeyDown(engine::Key::ToggleOrientation))
        ToggleOrientation();
    // This runs only when the window does not switch full screen itself; otherwise one press would
    // be handled twice.
    if (input.KeyDown(engine::Key::FullScreen) && !context_.options.windowHandlesShapeKeys &&
        context_.engine != nullptr) {
        fullScreen_ = !fullScreen_;
        context_.engine->Platform().SetFullScreen(fullScreen_);
    }
    if (context_.options.developer)
        DeveloperKeys(input);
}

// The admin and cheat keys need only a finished start-up, so they also work while a popup is open.
// The near-win key replaces the board and therefore needs the stricter checks as well.
void DesktopKeys::DeveloperKeys(const engine::Input& input) {
    Tools::ToolsGameplay* tools = Tools::ToolsGameplay::Instance();
    const BootGame* boot = BootGame::Instance();
    if (tools == nullptr || boot == nullptr || !boot->IsDone())
        return;
    if (input.KeyDown(engine::Key::ToolsAdmin))
        tools->ShowToolsAdmin();
    if (input.KeyDown(engine::Key::ToolsCheat))
        tools->ShowCheat();
    // W is a letter: while a text field has the focus it is typing, not the shortcut.
    if (input.KeyDown(engine::Key::ToolsNearWin) && !input.TextEntryActive() && BoardTakesInput() &&
        MVC::GameController::Instance().IsCanPause())
        (void)tools->CheatOnlyOneMoreStep();
}

void DesktopKeys::ToggleOrientation() {
    engine::Screen& screen = GetScene().GetScreen();
    // The window has already turned itself when it handles the key; the new shape is what the
    // screen reports next frame, so the choice kept is the opposite of the current shape.
    const bool toPortrait = !screen.IsPortrait();
    // The choice is stored as 0 for portrait and 1 for landscape. On a landscape screen toPortrait
    // is true, so the model gets 0 and then the matching true.
    MVC::GameModel& model = MVC::GameModel::Instance();
    model.ChangeOri(toPortrait ? 0 : 1);
    model.ChangeOrientation(toPortrait);
    if (!context_.options.windowHandlesShapeKeys)
        screen.SetOrientation(toPortrait ? engine::Orientation::Portrait
                                         : engine::Orientation::Landscape);
}

}  // namespace Morvik::Spider
