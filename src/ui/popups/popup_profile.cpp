/*
 * Shows the player's level above two switchable views, titles and avatars, that share one content
 * frame. Build creates everything and subscribes to the profile-loaded event, and OnDestroyed
 * drops that subscription. On each showing the layout for the current orientation is applied, the
 * texts are looked up again and LoadView refills the open view and the level bar. While the popup
 * is up, OnCustomUpdate watches for a rotation and swaps the layout. The flag avataTabOpen_
 * decides which tab is highlighted and whether LoadView refreshes the avatar grid.
 */
#include "ui/popups/popup_profile.h"

#include "app/h_event_system.h"
#include "engine/graphics.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "model/game_model.h"
#include "services/tracking_log.h"
#include "ui/level_slider_view.h"
#include "ui/popup_manager.h"
#include "ui/popups/avata_ui.h"
#include "ui/popups/popup_parts.h"
#include "ui/popups/titles_ui.h"
#include "ui/sound_manager.h"
#include "ui/x_button.h"

namespace Morvik::Spider::Popup {

namespace {
using Solitaire::Gameplay::UIs::LevelSliderView;

constexpr engine::Color kTabActive = Parts::kGreen;
constexpr engine::Color kTabInactive = Parts::kGrey;
constexpr engine::Vec2 kContentSize{880, 840};
constexpr engine::Vec2 kContentSizeLandscape{840, 780};
constexpr engine::Vec2 kRowSize{840, 140};
// Four columns of 190 take 760 units, which fits the 880 wide portrait frame and leaves 80 units
// over in the 840 wide landscape one. Enlarging the cells or adding a column must be checked
// against the narrower frame.
constexpr engine::Vec2 kCellSize{190, 190};
constexpr int kColumns = 4;

// Without a sound manager the click is simply silent.
void PlayClick() {
    if (auto* sound = Sound::SoundManager::Instance())
        sound->PlaySoundFx(Sound::TypeSound::sfx_button_click);
}
}  // namespace

engine::Template PopupProfile::MakeTemplate() {
    return {"Popup_Profile", [](engine::SceneObject& root) {
                root.Transform().StretchToParent();
                root.AddComponent<engine::OpacityGroup>();
                auto& popup = root.AddComponent<PopupProfile>();
                popup.popupType = PopupType::Popup_Profile;
                popup.AnimDissapear = TypeAnim::FadeOut;
                popup.Build();
            }};
}

void PopupProfile::Build() {
    engine::SceneObject& root = Object();
    engine::Ref<PopupProfile> self = Handle<PopupProfile>();
    // Turns a member function into a click handler. The returned lambda keeps its own copy of the
    // handle and the member pointer, so it outlives Build and does nothing once the popup is gone.
    auto on = [self](void (PopupProfile::*handler)()) {
        return [self, handler](UI::XButton&) {
            if (PopupProfile* p = self.Get())
                (p->*handler)();
        };
    };
    Parts::Backdrop(root);
    engine::SceneObject& board = Parts::Box(root, "tranBoard", {0, 0}, {1000, 1450});
    Parts::Plate(board, Parts::kPanel);
    board.AddComponent<UI::XButton>();  // a press on the panel goes no further
    tranBoard = board.Handle();
    txtHeader_ = Parts::Label(board, "TxtHeader", {0, 650}, {800, 90}, 60, Parts::kInk)
                     .Handle<engine::Text>();

    engine::SceneObject& bar = Parts::Box(board, "LevelSlider", {0, 505}, {900, 160});
    auto& slider = bar.AddComponent<LevelSliderView>();
    slider.Build({900, 160});
    levelSliderView = slider.Handle<LevelSliderView>();

    engine::SceneObject& tabs = Parts::Box(board, "tranButtonAvata", {0, 355}, {760, 100});
    tranButtonAvata = tabs.Handle();
    // These positions and sizes are the portrait ones. OnCustomShow applies a full layout again,
    // so a changed number here must also be changed in OnPortraitChange.
    auto& title = Parts::Button(tabs, "BtnTitle", {-190, 0}, {360, 100}, kTabActive);
    title.AddOnClicked(on(&PopupProfile::OnTitleClick));
    btnTitle = title.Handle<UI::XButton>();
    auto& avata = Parts::Button(tabs, "BtnAvata", {190, 0}, {360, 100}, kTabInactive);
    avata.AddOnClicked(on(&PopupProfile::OnAvataClick));
    btnAvata = avata.Handle<UI::XButton>();
    // The Vietnamese tab names are long; a smaller size keeps them inside the narrow tabs.
    for (UI::XButton* tab : {&title, &avata})
        if (auto* label = tab->Object().GetComponentInChildren<engine::Text>())
            label->SetFontSize(40);

    engine::SceneObject& content = Parts::Box(board, "trancontent", {0, -140}, kContentSize);
    trancontent = content.Handle();
    engine::SceneObject& titles = Parts::Box(content, "TitleView", {0, 0}, kContentSize);
    auto& titleList = titles.AddComponent<Titles::TitlesUI>();
    titleList.Build(kContentSize, kRowSize);
    titleView = titleList.Handle<Titles::TitlesUI>();
    // Both views occupy the same place in the content frame; ShowTitleClick and ShowAvata keep
    // just one of them active.
    engine::SceneObject& avatars = Parts::Box(content, "AvataView", {0, 0}, kContentSize);
    auto& grid = avatars.AddComponent<Titles::AvataUI>();
    grid.Build(kContentSize, kCellSize, kColumns);
    avataview = grid.Handle<Titles::AvataUI>();

    auto& back = Parts::Button(board, "BtnBack", {0, -640}, {360, 110}, Parts::kBlue);
    back.AddOnClicked(on(&PopupProfile::onCLose));
    btnBack = back.Handle<UI::XButton>();

    // The profile can finish loading while this popup exists, and the level bar must then follow
    // the model. The token is kept for OnDestroyed; it stays 0 when there was no event system to
    // subscribe to.
    if (HEventSystem* events = HEventSystem::Instance())
        profileToken_ = events->LoadUserProfileSuccess.Subscribe([self] {
            if (PopupProfile* p = self.Get())
                p->updateLevel();
        });
    // Must come last: it dereferences both views and both tab buttons, so all four have to exist
    // by now.
    ShowTitleClick();
}

// Instance is asked for only after HasInstance confirms that the event system is still there,
// since the popup may be destroyed after it during shutdown. A zero token means there is nothing
// to unsubscribe.
void PopupProfile::OnDestroyed() {
    if (profileToken_ != 0 && HEventSystem::HasInstance())
        if (HEventSystem* events = HEventSystem::Instance())
            events->LoadUserProfileSuccess.Unsubscribe(profileToken_);
}

void PopupProfile::OnCustomShow(const std::vector<std::any>& /*data*/) {
    const bool portrait = GetScene().GetScreen().IsPortrait();
    // The layout is applied even if the orientation has not changed since the last showing, so
    // layout_ holds a real value before the first comparison in OnCustomUpdate.
    if (portrait)
        OnPortraitChange();
    else
        OnLandsCapeChange();
    // Texts are looked up at each showing rather than in Build, so a language changed in between
    // is picked up.
    txtHeader_->SetText(Parts::Localised("Label_Profile", "Profile"));
    btnTitle->SetText(Parts::Localised("Label_Titles", "Titles"));
    btnAvata->SetText(Parts::Localised("Label_Avatars", "Avatars"));
    btnBack->SetText(Parts::Localised("Label_Close", "Close"));
    FadeIn(kFadeInSeconds);
    LoadView();
}

void PopupProfile::OnCustomUpdate() {
    const bool portrait = GetScene().GetScreen().IsPortrait();
    // layout_ is 1 for portrait, 0 for landscape and -1 before any layout. Comparing it with the
    // screen makes this a cheap check per frame that moves widgets only after a rotation.
    if (layout_ == (portrait ? 1 : 0))
        return;
    if (portrait)
        OnPortraitChange();
    else
        OnLandsCapeChange();
}

// Refills the views from current data. A closed avatar tab is skipped here because OnAvataClick
// fills the grid when the player opens it.
void PopupProfile::LoadView() {
    titleView->InitTitle();
    // The avatars tab, when it was left open, shows the current choice too.
    if (avataTabOpen_)
        avataview->InitAvata();
    updateLevel();
}

void PopupProfile::updateLevel() {
    levelSliderView->SetSlider(MVC::GameModel::Instance().GetLevelInfo());
}

// Reads avataTabOpen_, so callers set the flag before calling this.
void PopupProfile::ShowTabLooks() {
    btnTitle->SetColor(avataTabOpen_ ? kTabInactive : kTabActive);
    btnAvata->SetColor(avataTabOpen_ ? kTabActive : kTabInactive);
}

void PopupProfile::ShowTitleClick() {
    avataTabOpen_ = false;
    avataview->Object().SetActive(false);
    titleView->Object().SetActive(true);
    ShowTabLooks();
}

// Only switches the visible view; it does not fill the grid. A caller that opens the tab this way
// must call InitAvata itself, as OnAvataClick does.
void PopupProfile::ShowAvata() {
    avataTabOpen_ = true;
    avataview->Object().SetActive(true);
    titleView->Object().SetActive(false);
    ShowTabLooks();
}

void PopupProfile::OnTitleClick() {
    PlayClick();
    Services::TrackingLog::Instance().SendEvent("ui_action_Title", {"action", "title"});
    ShowTitleClick();
}

void PopupProfile::OnAvataClick() {
    PlayClick();
    // Both tabs report under the same event name; the action value, "title" or "avata", tells them
    // apart.
    Services::TrackingLog::Instance().SendEvent("ui_action_Title", {"action", "avata"});
    ShowAvata();
    avataview->InitAvata();
}

void PopupProfile::onCLose() {
    if (PopupManager* manager = PopupManager::Instance())
        (void)manager->HidePopup(PopupType::Popup_Profile, true);
}

// Sets every position and size that OnLandsCapeChange alters. The two methods must stay in step: a
// property set in only one of them would keep its old value after the screen is turned back.
void PopupProfile::OnPortraitChange() {
    layout_ = 1;
    engine::Log::Info("On portrait");
    tranBoard->Transform().SetSizeDelta({1000, 1450});
    txtHeader_->Object().Transform().SetAnchoredPosition({0, 650});
    txtHeader_->Object().Transform().SetSizeDelta({800, 90});
    levelSliderView->Object().Transform().SetAnchoredPosition({0, 505});
    levelSliderView->OnPortrait();
    tranButtonAvata->Transform().SetAnchoredPosition({0, 355});
    btnTitle->Object().Transform().SetAnchoredPosition({-190, 0});
    btnAvata->Object().Transform().SetAnchoredPosition({190, 0});
    // At 360 wide and 380 apart the tabs leave a 20 unit gap and span 740 of the 760 unit tab bar.
    btnTitle->Object().Transform().SetSizeDelta({360, 100});
    btnAvata->Object().Transform().SetSizeDelta({360, 100});
    trancontent->Transform().SetAnchoredPosition({0, -140});
    trancontent->Transform().SetSizeDelta(kContentSize);
    // The frame and both views get the same size. The hidden view is resized too, so switching
    // tabs after a rotation needs no further layout.
    titleView->SetViewSize(kContentSize);
    avataview->SetViewSize(kContentSize, kColumns);
    btnBack->Object().Transform().SetAnchoredPosition({0, -640});
}

void PopupProfile::OnLandsCapeChange() {
    // The landscape canvas is short (about 890 units): the bar, the tabs and the back button
    // make a column on the left, the list or the grid fills the right.
    layout_ = 0;
    tranBoard->Transform().SetSizeDelta({1500, 840});
    txtHeader_->Object().Transform().SetAnchoredPosition({-450, 355});
    txtHeader_->Object().Transform().SetSizeDelta({560, 80});
    levelSliderView->Object().Transform().SetAnchoredPosition({-450, 60});
    levelSliderView->OnLanscape();
    tranButtonAvata->Transform().SetAnchoredPosition({-450, -150});
    btnTitle->Object().Transform().SetAnchoredPosition({-140, 0});
    btnAvata->Object().Transform().SetAnchoredPosition({140, 0});
    // The left column is narrower, so the tabs shrink to 265 and stand 280 apart: a 15 unit gap
    // and 545 units in all, against 740 in portrait.
    btnTitle->Object().Transform().SetSizeDelta({265, 100});
    btnAvata->Object().Transform().SetSizeDelta({265, 100});
    trancontent->Transform().SetAnchoredPosition({290, 0});
    trancontent->Transform().SetSizeDelta(kContentSizeLandscape);
    titleView->SetViewSize(kContentSizeLandscape);
    avataview->SetViewSize(kContentSizeLandscape, kColumns);
    btnBack->Object().Transform().SetAnchoredPosition({-450, -320});
}

}  // namespace Morvik::Spider::Popup
