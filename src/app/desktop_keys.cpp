#include "app/desktop_keys.h"

#include "app/app_context.h"
#include "app/boot_game.h"
#include "controller/game_controller.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "model/game_model.h"
#include "ui/popup_manager.h"

namespace Morvik::Spider {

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
    if (input.KeyDown(engine::Key::FullScreen) && !context_.options.windowHandlesShapeKeys &&
        context_.engine != nullptr) {
        fullScreen_ = !fullScreen_;
        context_.engine->Platform().SetFullScreen(fullScreen_);
    }
}

void DesktopKeys::ToggleOrientation() {
    engine::Screen& screen = GetScene().GetScreen();
    // The window has already turned itself when it handles the key; the new shape is what the
    // screen reports next frame, so the choice kept is the opposite of the current shape.
    const bool toPortrait = !screen.IsPortrait();
    MVC::GameModel& model = MVC::GameModel::Instance();
    model.ChangeOri(toPortrait ? 0 : 1);
    model.ChangeOrientation(toPortrait);
    if (!context_.options.windowHandlesShapeKeys)
        screen.SetOrientation(toPortrait ? engine::Orientation::Portrait
                                         : engine::Orientation::Landscape);
}

}  // namespace Morvik::Spider
