/*
 * Provides one generic panel that can stand for each popup kind. MakeTemplate yields a recipe that
 * creates the component and calls Build once, which makes the widgets and wires the three buttons.
 * The instance is then reused, so OnCustomShow resets the stored actions and refills the texts on
 * each showing, handing notifications to ShowNotification. A button press goes to Answer, which
 * asks PopupManager to close the popup and then runs the stored action, if there is one.
 */
#include "ui/placeholder_popup.h"

#include "config/localization_manager.h"
#include "engine/graphics.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "ui/popup_manager.h"
#include "ui/ui_pictures.h"
#include "ui/x_button.h"

namespace Morvik::Spider::Popup {

namespace {

using Config::LocalizationManager;

// Falls back to `otherwise` in three cases: an empty key, a key the table lacks, and a key whose
// entry is an empty string. A blank translation therefore never blanks out a label that has a
// fallback.
std::string Localised(const std::string& key, const std::string& otherwise) {
    const LocalizationManager& texts = LocalizationManager::Instance();
    if (!key.empty() && texts.ContainsKeyLocalized(key)) {
        std::string value = texts.GetLocalizedValue(key);
        if (!value.empty())
            return value;
    }
    return otherwise;
}

// Reads one value of a popup's data, or `otherwise` when it is missing or of another type.
template <typename T>
T DataAt(const std::vector<std::any>& data, std::size_t index, T otherwise) {
    if (index >= data.size())
        return otherwise;
    // The pointer form of any_cast yields null on a mismatch instead of throwing. The match is
    // exact: an int 1 where a bool is wanted gives `otherwise`, and so does a bare lambda where a
    // std::function is wanted.
    if (const T* value = std::any_cast<T>(&data[index]))
        return *value;
    return otherwise;
}

// Accepts both std::string and const char*, because a string literal put into a std::any is stored
// as const char*. A missing index, another type or a null pointer gives an empty string, which
// Localised in turn treats as having no key.
std::string TextAt(const std::vector<std::any>& data, std::size_t index) {
    if (index < data.size()) {
        if (const auto* s = std::any_cast<std::string>(&data[index]))
            return *s;
        if (const auto* c = std::any_cast<const char*>(&data[index]); c != nullptr && *c != nullptr)
            return *c;
    }
    return {};
}

engine::SceneObject& Box(engine::Scene& scene, const char* name, engine::SceneObject& parent,
                         engine::Vec2 position, engine::Vec2 size) {
    engine::SceneObject& o = scene.CreateObject(name, &parent);
    o.Transform().SetSizeDelta(size);
    o.Transform().SetAnchoredPosition(position);
    return o;
}

engine::Text& Label(engine::SceneObject& o, float size, engine::Color color) {
    auto& text = o.AddComponent<engine::Text>();
    text.SetFontSize(size);
    text.SetAlignment(engine::TextAlignH::Center, engine::TextAlignV::Middle);
    text.SetWrap(true);
    text.SetColor(color);
    // Labels lie on top of button plates, so they are left out of hit testing to let the press
    // reach the button.
    text.SetHitTestable(false);
    return text;
}

// Makes a fixed 300 by 110 plate with a stretched child label. The label starts without text; the
// caption is set through SetText on each showing.
UI::XButton& Button(engine::Scene& scene, const char* name, engine::SceneObject& parent,
                    engine::Vec2 position, engine::Color color) {
    engine::SceneObject& o = Box(scene, name, parent, position, {300, 110});
    auto& image = o.AddComponent<engine::UiImage>(UI::RoundedPlateSprite());
    image.SetType(engine::ImageType::Sliced);
    image.SetColor(color);
    engine::SceneObject& labelObject = scene.CreateObject("Label", &o);
    labelObject.Transform().StretchToParent();
    Label(labelObject, 44, engine::Color::White());
    return o.AddComponent<UI::XButton>();
}

constexpr engine::Color kPanel{0.97f, 0.96f, 0.92f, 1};
constexpr engine::Color kInk{0.16f, 0.2f, 0.24f, 1};
constexpr engine::Color kGreen{0.18f, 0.55f, 0.34f, 1};
constexpr engine::Color kGrey{0.45f, 0.48f, 0.52f, 1};

}  // namespace

// The key is the enumeration name plus "_title", so Popup_Setting looks up "Popup_Setting_title"
// and falls back to "Settings". A value without a case keeps the name from PopupTypeName.
// `readable` may point into `name`, so `name` must stay alive and unchanged until the return.
std::string PlaceholderPopup::TitleOf(PopupType type) {
    const std::string name = PopupTypeName(type);
    const char* readable = name.c_str();
    switch (type) {
        case PopupType::MessageBox:
            readable = "Message";
            break;
        case PopupType::Popup_Result:
            readable = "Result";
            break;
        case PopupType::Popup_Setting:
            readable = "Settings";
            break;
        case PopupType::Popup_Menu:
            readable = "Menu";
            break;
        case PopupType::Popup_Theme:
            readable = "Themes";
            break;
        case PopupType::Popup_DailyChallenge:
            readable = "Daily challenge";
            break;
        case PopupType::Popup_Notifcation:
            readable = "Notice";
            break;
        case PopupType::Popup_Leaderboard:
            readable = "Leaderboard";
            break;
        case PopupType::Popup_HowToPlay:
            readable = "How to play";
            break;
        case PopupType::Popup_Profile:
            readable = "Profile";
            break;
        case PopupType::ToolsAdmin:
            readable = "Developer tools";
            break;
    }
    return Localised(name + "_title", readable);
}

engine::Template PlaceholderPopup::MakeTemplate(PopupType type) {
    return {PopupTypeName(type), [type](engine::SceneObject& root) {
                root.Transform().StretchToParent();
                // The opacity group is added before the popup component, so PopupBase::OnCreated
                // can find it; without a group the fades are skipped.
                root.AddComponent<engine::OpacityGroup>();
                auto& popup = root.AddComponent<PlaceholderPopup>();
                popup.popupType = type;
                popup.AnimDissapear = TypeAnim::FadeOut;
                popup.Build();
            }};
}

// Must run before the first OnCustomShow, which uses the stored widget references without checking
// them.
void PlaceholderPopup::Build() {
    engine::Scene& scene = Object().GetScene();
    engine::SceneObject& root = Object();
    // The backdrop is hit-testable so a press beside the panel does not reach the board.
    engine::SceneObject& dim = scene.CreateObject("Backdrop", &root);
    dim.Transform().StretchToParent();
    dim.AddComponent<engine::UiImage>().SetColor({0, 0, 0, 0.55f});

    engine::SceneObject& panel = Box(scene, "Panel", root, {0, 0}, {860, 600});
    auto& plate = panel.AddComponent<engine::UiImage>(UI::RoundedPlateSprite());
    plate.SetType(engine::ImageType::Sliced);
    plate.SetColor(kPanel);

    title_ =
        Label(Box(scene, "Title", panel, {0, 210}, {780, 90}), 56, kInk).Handle<engine::Text>();
    body_ = Label(Box(scene, "Body", panel, {0, 40}, {760, 220}), 38, kInk).Handle<engine::Text>();

    // The callbacks hold a reference rather than `this`, so a press arriving after the popup is
    // destroyed does nothing.
    engine::Ref<PlaceholderPopup> self = Handle<PlaceholderPopup>();
    // Close sits at x 0 and overlaps both other buttons, so it is shown only when they are hidden.
    // Yes and No are 340 apart and 300 wide, which leaves a gap of 40 between them.
    auto& close = Button(scene, "BtnClose", panel, {0, -200}, kGreen);
    close.AddOnClicked([self](UI::XButton&) {
        if (PlaceholderPopup* p = self.Get())
            p->Answer(nullptr);
    });
    close_ = close.Handle<UI::XButton>();
    auto& yes = Button(scene, "BtnYes", panel, {170, -200}, kGreen);
    // The action is read at the time of the press, not captured here, because each showing
    // replaces yesAction_ and noAction_ while this callback stays the same.
    yes.AddOnClicked([self](UI::XButton&) {
        if (PlaceholderPopup* p = self.Get())
            p->Answer(p->yesAction_);
    });
    yes_ = yes.Handle<UI::XButton>();
    auto& no = Button(scene, "BtnNo", panel, {-170, -200}, kGrey);
    no.AddOnClicked([self](UI::XButton&) {
        if (PlaceholderPopup* p = self.Get())
            p->Answer(p->noAction_);
    });
    no_ = no.Handle<UI::XButton>();
}

// Gives an empty string once the text component is gone, as Body does.
std::string PlaceholderPopup::Title() const {
    const engine::Text* t = title_.Get();
    return t ? t->GetText() : std::string();
}

std::string PlaceholderPopup::Body() const {
    const engine::Text* t = body_.Get();
    return t ? t->GetText() : std::string();
}

void PlaceholderPopup::OnCustomShow(const std::vector<std::any>& data) {
    // Whatever the last showing left behind is cleared first; otherwise an old action could run
    // from a new popup.
    yesAction_ = nullptr;
    noAction_ = nullptr;
    isCanClose = true;
    const std::string closeLabel = Localised("Popup_default_key", "Close");
    if (popupType == PopupType::Popup_Notifcation) {
        ShowNotification(data);
    } else {
        title_->SetText(TitleOf(popupType));
        // The stand-in names its kind, so a tester knows which screen was asked for.
        body_->SetText("(" + PopupTypeName(popupType) + ")");
        close_->Object().SetActive(true);
        close_->SetText(closeLabel);
        yes_->Object().SetActive(false);
        no_->Object().SetActive(false);
    }
    // The fade starts last, when texts and buttons are already in place.
    FadeIn(kFadeInSeconds);
}

// The data is read by position: 0 whether the back key may close it, 1 title key, 2 text key, 3
// whether No is shown, 4 No caption, 5 Yes caption, 6 Yes action, 7 No action. AskToQuit passes
// its arguments in the same order. Short data is accepted, since each missing value has a default.
void PlaceholderPopup::ShowNotification(const std::vector<std::any>& data) {
    isCanClose = DataAt<bool>(data, 0, true);
    const std::string titleKey = TextAt(data, 1);
    const std::string textKey = TextAt(data, 2);
    const bool showNo = DataAt<bool>(data, 3, false);
    yesAction_ = DataAt<std::function<void()>>(data, 6, nullptr);
    noAction_ = DataAt<std::function<void()>>(data, 7, nullptr);
    // The key doubles as its own fallback, so a caller may pass plain text and have it shown
    // unchanged.
    title_->SetText(Localised(titleKey, titleKey));
    body_->SetText(Localised(textKey, textKey));
    close_->Object().SetActive(false);
    yes_->Object().SetActive(true);
    yes_->SetText(Localised(TextAt(data, 5), "OK"));
    // The position is set on every showing because an earlier one may have moved the button: x 170
    // beside No, x 0 when Yes stands alone.
    yes_->Object().Transform().SetAnchoredPosition({showNo ? 170.0f : 0.0f, -200});
    no_->Object().SetActive(showNo);
    no_->SetText(Localised(TextAt(data, 4), "Cancel"));
}

// A null action, as Close passes, only closes the popup. The argument may refer to yesAction_ or
// noAction_, which a later OnCustomShow overwrites, so a copy is run.
void PlaceholderPopup::Answer(const std::function<void()>& action) {
    // Closed first, so an action that opens another popup finds this one off the stack.
    std::function<void()> run = action;
    // The action runs even if nothing was closed. The closing fade has usually only begun by then,
    // and ShowPopup turns away a request for this same kind until it ends.
    if (PopupManager* manager = PopupManager::Instance())
        (void)manager->HidePopup(popupType, true);
    if (run)
        run();
}

}  // namespace Morvik::Spider::Popup
