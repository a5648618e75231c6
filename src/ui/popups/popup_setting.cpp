/*
 * Builds the settings panel in code and wires its buttons to click handlers. MakeTemplate runs
 * Build once for the object it creates; after that the controls are only repainted. OnCustomShow
 * loads the level bar, fills in texts and colours through Refresh and picks the scale for the
 * screen. Handlers for stored options work out the new value, write it to GameModel and end with
 * Refresh, which reads the model again, so the buttons show what was stored rather than what was
 * tapped.
 */
#include "ui/popups/popup_setting.h"

#include "controller/game_controller.h"
#include "engine/graphics.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "model/game_model.h"
#include "services/online/game_services_manager.h"
#include "services/tracking_log.h"
#include "ui/level_slider_view.h"
#include "ui/popup_manager.h"
#include "ui/popups/popup_parts.h"
#include "ui/sound_manager.h"
#include "ui/x_button.h"

namespace Morvik::Spider::Popup {

namespace {
using Solitaire::Gameplay::UIs::LevelSliderView;

// Choices in a row are placed 300 apart, so a width of 280 leaves a gap of 20. A wider button
// needs new x positions in Build as well.
constexpr engine::Vec2 kChoiceSize{280, 110};
constexpr engine::Vec2 kSwitchSize{220, 100};
// These two colours carry the state of both kinds of control: the chosen button in a group, and a
// switch that is on.
constexpr engine::Color kSelected = Parts::kGreen;
constexpr engine::Color kNormal = Parts::kGrey;

void SendOption(const std::string& key, const std::string& value) {
    Services::TrackingLog::Instance().SendEvent("ui_action_option", {key, value});
}

void PlayTap() {
    if (auto* sound = Sound::SoundManager::Instance())
        sound->PlaySoundFx(Sound::TypeSound::tap);
}
}  // namespace

// Build has to run inside the template: Refresh and ApplyLayout use the button and board
// references without a check, so these must be filled before the first show.
engine::Template PopupSetting::MakeTemplate() {
    return {"Popup_Setting", [](engine::SceneObject& root) {
                root.Transform().StretchToParent();
                root.AddComponent<engine::OpacityGroup>();
                auto& popup = root.AddComponent<PopupSetting>();
                popup.popupType = PopupType::Popup_Setting;
                popup.AnimDissapear = TypeAnim::FadeOut;
                popup.Build();
            }};
}

void PopupSetting::Build() {
    engine::SceneObject& root = Object();
    engine::Ref<PopupSetting> self = Handle<PopupSetting>();
    // Turns a handler into a click callback. The callback keeps a reference handle rather than a
    // plain pointer to the popup, and does nothing when the handle no longer resolves.
    auto on = [self](auto handler) {
        return [self, handler](UI::XButton&) {
            if (PopupSetting* p = self.Get())
                handler(*p);
        };
    };
    Parts::Backdrop(root);
    engine::SceneObject& board = Parts::Box(root, "tranBoard", {0, 0}, {1000, 1450});
    Parts::Plate(board, Parts::kPanel);
    board.AddComponent<UI::XButton>();
    tranBoard = board.Handle();
    // Labels are created without text. Each is stored with its key in labels_, so that Refresh can
    // look the text up again every time it runs; a label made outside this helper would stay
    // blank.
    auto label = [&](const char* name, const char* key, engine::Vec2 at, engine::Vec2 size,
                     float fontSize) {
        labels_.emplace_back(
            Parts::Label(board, name, at, size, fontSize, Parts::kInk).Handle<engine::Text>(), key);
    };
    label("TxtTitle", "Label_Settings", {0, 630}, {900, 100}, 62);
    label("TxtSuits", "Label_NumberOfSuits", {0, 520}, {900, 70}, 44);

    // Every choice starts in the normal colour and without text; Refresh supplies both from the
    // model.
    auto choice = [&](const char* name, engine::Vec2 at, auto handler) {
        auto& b = Parts::Button(board, name, at, kChoiceSize, kNormal);
        b.AddOnClicked(on(handler));
        return b.template Handle<UI::XButton>();
    };
    btnCardTypeOne = choice("BtnSuit1", {-300, 420}, [](PopupSetting& p) { p.OnTypeMapClick(1); });
    btnCardTypeTwo = choice("BtnSuit2", {0, 420}, [](PopupSetting& p) { p.OnTypeMapClick(2); });
    btnCardTypeFour = choice("BtnSuit4", {300, 420}, [](PopupSetting& p) { p.OnTypeMapClick(4); });

    // One row holds a caption and its switch at the same height. The caption covers x from -430 to
    // 130 and the button 220 to 440, so they stay 90 apart. Rows are 120 apart and 100 high, which
    // leaves 20 between them.
    auto switchRow = [&](const char* labelName, const char* key, const char* name, float y,
                         auto handler) {
        label(labelName, key, {-150, y}, {560, 100}, 42);
        auto& b = Parts::Button(board, name, {330, y}, kSwitchSize, kNormal);
        b.AddOnClicked(on(handler));
        return b.template Handle<UI::XButton>();
    };
    btnSound = switchRow("TxtSound", "Label_Sound", "BtnSound", 270,
                         [](PopupSetting& p) { p.OnSoundClick(); });
    btnLeftHanded = switchRow("TxtLeft", "Label_LeftHanded", "BtnLeftHanded", 150,
                              [](PopupSetting& p) { p.OnLeftHandedClick(); });
    btnUnrestrictedDeal = switchRow("TxtDeal", "Label_RestrictedDeal", "BtnUnrestrictedDeal", 30,
                                    [](PopupSetting& p) { p.OnUnrestrictedDealClick(); });

    label("TxtOrientation", "Label_Orientation", {0, -90}, {900, 70}, 44);
    btnOrientationPortrait =
        choice("BtnPortrait", {-300, -190}, [](PopupSetting& p) { p.OnOrientationClick(0); });
    btnOrientationLandscape =
        choice("BtnLandscape", {0, -190}, [](PopupSetting& p) { p.OnOrientationClick(1); });
    btnOrientationAuto =
        choice("BtnAuto", {300, -190}, [](PopupSetting& p) { p.OnOrientationClick(2); });

    // The bar is only built here. Its level data arrives in OnCustomShow, and Refresh leaves it
    // alone, so flipping a switch does not reload it.
    engine::SceneObject& bar = Parts::Box(board, "LevelSlider", {0, -360}, {900, 160});
    auto& slider = bar.AddComponent<LevelSliderView>();
    slider.Build({900, 160});
    levelSliderView = slider.Handle<LevelSliderView>();

    auto action = [&](const char* name, engine::Vec2 at, engine::Color color, auto handler) {
        auto& b = Parts::Button(board, name, at, kChoiceSize, color);
        b.AddOnClicked(on(handler));
        return b.template Handle<UI::XButton>();
    };
    btnGuide =
        action("BtnGuide", {-300, -580}, Parts::kBlue, [](PopupSetting& p) { p.OnGuideClick(); });
    btnAvatar =
        action("BtnAvatar", {0, -580}, Parts::kBlue, [](PopupSetting& p) { p.OnAvatarClick(); });
    btnBack = action("BtnBack", {300, -580}, Parts::kGreen, [](PopupSetting& p) { p.onCLose(); });

    // The leaderboard sits beside the title, out of the way of the switches.
    auto& leaderboard = Parts::Button(board, "BtnLeaderboard", {365, 630}, {230, 90}, Parts::kBlue);
    leaderboard.AddOnClicked(on([](PopupSetting& p) { p.OnLeaderboardClick(); }));
    // This button is smaller than the others, so its caption gets a smaller font. The text lives
    // in a child object of the button.
    if (auto* text = leaderboard.Object().GetComponentInChildren<engine::Text>())
        text->SetFontSize(34);
    btnLeaderboard = leaderboard.Handle<UI::XButton>();
}

void PopupSetting::OnLeaderboardClick() {
    SendOption("action_option", "leaderboard");
    Services::GameServicesManager::Instance().ShowLeaderboard();
}

// Takes the number of suits, not a position, so 3 gives null just as 0 does. Refresh uses the
// result unchecked and may therefore pass only 1, 2 or 4.
UI::XButton* PopupSetting::SuitButton(int type) const {
    switch (type) {
        case 1:
            return btnCardTypeOne.Get();
        case 2:
            return btnCardTypeTwo.Get();
        case 4:
            return btnCardTypeFour.Get();
        default:
            return nullptr;
    }
}

// The ids are the values the model keeps in OriID: 0 portrait, 1 landscape, 2 automatic. Any other
// id gives null.
UI::XButton* PopupSetting::OrientationButton(int id) const {
    switch (id) {
        case 0:
            return btnOrientationPortrait.Get();
        case 1:
            return btnOrientationLandscape.Get();
        case 2:
            return btnOrientationAuto.Get();
        default:
            return nullptr;
    }
}

void PopupSetting::ShowSwitch(UI::XButton& button, bool isOn) {
    button.SetText(Parts::Localised(isOn ? "Label_On" : "Label_Off", isOn ? "On" : "Off"));
    button.SetColor(isOn ? kSelected : kNormal);
}

// Repaints every caption and button from the model and changes no setting, so it can run after any
// click. The texts are looked up again on each run as well.
void PopupSetting::Refresh() {
    const MVC::GameModel& model = MVC::GameModel::Instance();
    for (auto& [text, key] : labels_)
        text->SetText(Parts::Localised(key, key));
    _typeMap = model.TypeMap();
    const char* suitKeys[] = {"Label_Suit1", "Label_Suit2", "Label_Suit4"};
    const char* suitTexts[] = {"1 suit", "2 suits", "4 suits"};
    const int suits[] = {1, 2, 4};
    // The key, text and suit arrays are read in step, so their order must match. With a stored
    // value of 2, the middle button turns green and the other two grey; a value outside the list
    // would leave all three grey.
    for (int i = 0; i < 3; ++i) {
        UI::XButton* b = SuitButton(suits[i]);
        b->SetText(Parts::Localised(suitKeys[i], suitTexts[i]));
        b->SetColor(suits[i] == _typeMap ? kSelected : kNormal);
    }
    ShowSwitch(*btnSound, model.IsSoundOn());
    ShowSwitch(*btnLeftHanded, model.IsLeftHandedOn());
    // The stored flag means dealing is restricted; the switch reads "restricted dealing".
    ShowSwitch(*btnUnrestrictedDeal, model.IsUnrestrictedDeal());
    const char* oriKeys[] = {"Label_Portrait", "Label_Landscape", "Label_Auto"};
    const char* oriTexts[] = {"Portrait", "Landscape", "Auto"};
    for (int id = 0; id < 3; ++id) {
        UI::XButton* b = OrientationButton(id);
        b->SetText(Parts::Localised(oriKeys[id], oriTexts[id]));
        b->SetColor(id == model.OriID ? kSelected : kNormal);
    }
    btnGuide->SetText(Parts::Localised("Label_HowToPlay", "How to play"));
    btnAvatar->SetText(Parts::Localised("Label_Profile", "Profile"));
    btnBack->SetText(Parts::Localised("Label_Close", "Close"));
    btnLeaderboard->SetText(Parts::Localised("Label_Settings_Leaderboard", "Leaderboard"));
}

void PopupSetting::OnCustomShow(const std::vector<std::any>& /*data*/) {
    // The popup mirrors the stored settings, whatever a caller handed in.
    levelSliderView->SetSlider(MVC::GameModel::Instance().GetLevelInfo());
    Refresh();
    FadeIn(kFadeInSeconds);
    ApplyLayout(GetScene().GetScreen().IsPortrait());
}

// Checks the screen shape on each update but lays out only when it differs from the last one
// applied. This also covers a turn of the screen caused by the orientation buttons while the popup
// is open.
void PopupSetting::OnCustomUpdate() {
    const bool portrait = GetScene().GetScreen().IsPortrait();
    if (layout_ != (portrait ? 1 : 0))
        ApplyLayout(portrait);
}

// Records the shape first, so that OnCustomUpdate does not repeat the work. In landscape the 1000
// by 1450 board shrinks to 580 by 841, and everything placed on it shrinks along with it.
void PopupSetting::ApplyLayout(bool portrait) {
    layout_ = portrait ? 1 : 0;
    // The landscape canvas is short: the whole panel shrinks to fit its height.
    const float scale = portrait ? 1.0f : 0.58f;
    tranBoard->Transform().SetLocalScale({scale, scale, 1});
}

// The choice is stored at once and the notice is requested on every tap, even when that number of
// suits was already chosen.
void PopupSetting::OnTypeMapClick(int type) {
    SendOption("action_suit", std::to_string(type));
    MVC::GameModel::Instance().ChangeTypeMap(type);
    MVC::GameController::Instance().RequestShowPopupNotificaiton(
        true, "Popup_Number_of_suit_title", "Popup_Number_of_suit_text", false, "Popup_default_key",
        "Popup_Number_of_suit_choice", nullptr, nullptr);
    Refresh();
}

void PopupSetting::OnSoundClick() {
    MVC::GameModel& model = MVC::GameModel::Instance();
    const bool isOn = !model.IsSoundOn();
    model.ChangeSound(isOn);
    // The tap is requested before the sound manager hears of the change, so switching sound
    // off still clicks and switching it on is silent.
    PlayTap();
    MVC::GameController::Instance().OnSoundChange.Raise(isOn);
    SendOption("action_sound", isOn ? "on" : "off");
    Refresh();
}

// The model is changed before the event is raised, so a listener that reads the setting from the
// model instead of the argument finds the new value too.
void PopupSetting::OnLeftHandedClick() {
    MVC::GameModel& model = MVC::GameModel::Instance();
    const bool isOn = !model.IsLeftHandedOn();
    model.ChangeLeftHanded(isOn);
    PlayTap();
    MVC::GameController::Instance().OnLeftHandedChange.Raise(isOn);
    SendOption("action_left", isOn ? "on" : "off");
    Refresh();
}

// Unlike the sound and left-handed switches, this one raises no event. Code that depends on the
// setting has to read it from the model.
void PopupSetting::OnUnrestrictedDealClick() {
    MVC::GameModel& model = MVC::GameModel::Instance();
    const bool isOn = !model.IsUnrestrictedDeal();
    model.ChangeUnrestrictedDeal(isOn);
    PlayTap();
    SendOption("action_restrict", isOn ? "on" : "off");
    Refresh();
}

// Both tables are indexed by id, so the range check must stay ahead of them. For id 1 the first
// event carries "landscape", the model gets ChangeOri(1) and ChangeOrientation(false), and the
// second event carries "off", because it reports whether portrait is on.
void PopupSetting::OnOrientationClick(int id) {
    static const char* kOptions[] = {"portrait", "landscape", "Auto"};
    static const char* kPortrait[] = {"on", "off", "auto"};
    if (id < 0 || id > 2) {
        engine::Log::Warning("Settings: no orientation " + std::to_string(id));
        return;
    }
    SendOption("action_option", kOptions[id]);
    PlayTap();
    MVC::GameModel& model = MVC::GameModel::Instance();
    model.ChangeOri(id);
    // Automatic names no fixed orientation, so for id 2 only the mode is stored and
    // ChangeOrientation is not called.
    if (id != 2)
        model.ChangeOrientation(id == 0);
    Services::TrackingLog::Instance().SendEvent("ui_action_Orientation",
                                                {"action_portrait", kPortrait[id]});
    Refresh();
}

// The tap is logged even when there is no popup manager to show the pages. The settings popup is
// not hidden here.
void PopupSetting::OnGuideClick() {
    SendOption("action_option", "guide");
    if (PopupManager* manager = PopupManager::Instance())
        (void)manager->ShowPopup(PopupType::Popup_HowToPlay, {});
}

// The notice flag is cleared before the bar updates its marker, so the update cannot run against
// the old value. Opening the profile from here counts as having seen the new title.
void PopupSetting::OnAvatarClick() {
    MVC::GameModel::Instance().IsNewNotiTitle = false;
    levelSliderView->UpdateNoti();
    SendOption("action_option", "title");
    MVC::GameController::Instance().RequestShowPopupProfile();
}

void PopupSetting::onCLose() {
    if (PopupManager* manager = PopupManager::Instance())
        (void)manager->HidePopup(PopupType::Popup_Setting, true);
}

}  // namespace Morvik::Spider::Popup
