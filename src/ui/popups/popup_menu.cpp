#include "ui/popups/popup_menu.h"

#include "controller/game_controller.h"
#include "engine/graphics.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "model/game_model.h"
#include "services/tracking_log.h"
#include "ui/popup_manager.h"
#include "ui/popups/popup_parts.h"
#include "ui/x_button.h"

namespace Morvik::Spider::Popup {

namespace {
constexpr engine::Vec2 kPanelSize{820, 900};
constexpr engine::Vec2 kButtonSize{620, 130};

void SendPlay(const char* mode) {
    Services::TrackingLog::Instance().SendEvent("ui_action_Play", {"action_mode", mode});
}
}  // namespace

engine::Template PopupMenu::MakeTemplate() {
    return {"Popup_Menu", [](engine::SceneObject& root) {
                root.Transform().StretchToParent();
                root.AddComponent<engine::OpacityGroup>();
                auto& popup = root.AddComponent<PopupMenu>();
                popup.popupType = PopupType::Popup_Menu;
                popup.AnimDissapear = TypeAnim::FadeOut;
                popup.Build();
            }};
}

void PopupMenu::Build() {
    engine::SceneObject& root = Object();
    engine::Ref<PopupMenu> self = Handle<PopupMenu>();
    auto on = [self](void (PopupMenu::*handler)()) {
        return [self, handler](UI::XButton&) {
            if (PopupMenu* p = self.Get())
                (p->*handler)();
        };
    };
    // A tap beside the panel closes the menu, as the close button does.
    Parts::Backdrop(root).Object().AddComponent<UI::XButton>().AddOnClicked(
        on(&PopupMenu::closeClick));

    engine::SceneObject& panel = Parts::Box(root, "Panel", {0, 0}, kPanelSize);
    Parts::Plate(panel, Parts::kPanel);
    panel.AddComponent<UI::XButton>();
    panel_ = panel.Handle();
    title_ = Parts::Label(panel, "TxtTitle", {0, 340}, {700, 110}, 62, Parts::kInk)
                 .Handle<engine::Text>();

    auto& newDeal = Parts::Button(panel, "BtnNewDeal", {0, 170}, kButtonSize, Parts::kGreen);
    newDeal.AddOnClicked(on(&PopupMenu::newDealClick));
    btnNewDeal = newDeal.Handle<UI::XButton>();
    auto& replay = Parts::Button(panel, "BtnReplay", {0, 10}, kButtonSize, Parts::kBlue);
    replay.AddOnClicked(on(&PopupMenu::replayClick));
    btnReplay = replay.Handle<UI::XButton>();
    auto& daily = Parts::Button(panel, "BtnDailyChallenge", {0, -150}, kButtonSize, Parts::kBlue);
    daily.AddOnClicked(on(&PopupMenu::dailyChallengeClick));
    btnDailyChallenge = daily.Handle<UI::XButton>();
    auto& close = Parts::Button(panel, "BtnClose", {0, -330}, {400, 110}, Parts::kGrey);
    close.AddOnClicked(on(&PopupMenu::closeClick));
    btnClose = close.Handle<UI::XButton>();
}

void PopupMenu::RefreshTexts() {
    title_->SetText(Parts::Localised("Label_Menu", "Menu"));
    btnNewDeal->SetText(Parts::Localised("Label_NewDeal", "New deal"));
    btnReplay->SetText(Parts::Localised("Label_Replay", "Replay"));
    btnDailyChallenge->SetText(Parts::Localised("Label_DailyChallenge", "Daily challenges"));
    btnClose->SetText(Parts::Localised("Popup_default_key", "Close"));
}

void PopupMenu::OnCustomShow(const std::vector<std::any>& /*data*/) {
    RefreshTexts();
    OnCustomUpdate();
    FadeIn(kFadeInSeconds);
}

void PopupMenu::OnCustomHide() {}

void PopupMenu::OnCustomUpdate() {
    // The landscape canvas is shorter than the panel: it shrinks to fit.
    const float scale = GetScene().GetScreen().IsPortrait() ? 1.0f : 0.85f;
    panel_->Transform().SetLocalScale({scale, scale, 1});
}

void PopupMenu::CloseSelf() {
    // Named, so a menu that is no longer on top (the calendar opened over it) is still the one
    // that closes.
    if (PopupManager* manager = PopupManager::Instance())
        (void)manager->HidePopup(PopupType::Popup_Menu, true);
}

void PopupMenu::closeClick() {
    CloseSelf();
}

void PopupMenu::newDealClick() {
    MVC::GameController& controller = MVC::GameController::Instance();
    MVC::GameModel& model = MVC::GameModel::Instance();
    controller.RequestTrackingLoseGame();
    SendPlay("new");
    if (!model.IsWinGame() && !model.gameState.isDailyChallenge)
        model.LosingGame();
    CloseSelf();
    controller.RequestLoadNewDeal();
}

void PopupMenu::replayClick() {
    MVC::GameController& controller = MVC::GameController::Instance();
    const MVC::GameState& state = MVC::GameModel::Instance().gameState;
    controller.RequestTrackingLoseGame();
    SendPlay("replay");
    if (state.isDailyChallenge) {
        // The menu closes once the day's deal has loaded; a deal that cannot load leaves the
        // game and the menu as they were (a notice says why).
        if (controller.RequestLoadGamePlayDailyChallenge(state.DateTimeSelected(), true))
            CloseSelf();
        return;
    }
    CloseSelf();
    controller.RequestReplayGame();
}

void PopupMenu::dailyChallengeClick() {
    SendPlay("daily");
    // The calendar opens over the menu, with the months on offer; playing a day from it closes
    // both.
    MVC::GameController::Instance().RequestShowDailyChallengeResultPopup();
}

}  // namespace Morvik::Spider::Popup
