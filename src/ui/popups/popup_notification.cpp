/*
 * Builds the notice's widget tree once and refills it for every showing. The template creates the
 * popup component and calls Build, which wires the background and the two buttons to the click
 * methods. OnCustomShow then unpacks the loosely typed data list into texts, button layout and the
 * two stored actions. Yes, No and background presses all end in Answer, which hides the notice
 * through the popup manager, if it may close, before running the chosen action.
 */
#include "ui/popups/popup_notification.h"

#include "engine/graphics.h"
#include "engine/scene_object.h"
#include "ui/popup_manager.h"
#include "ui/popups/popup_parts.h"
#include "ui/x_button.h"

namespace Morvik::Spider::Popup {

namespace {
constexpr engine::Vec2 kPanelSize{900, 680};
constexpr engine::Vec2 kButtonSize{340, 120};
constexpr float kButtonY = -220;
constexpr float kButtonX = 190;
}  // namespace

engine::Template PopupNotification::MakeTemplate() {
    return {"Popup_Notifcation", [](engine::SceneObject& root) {
                root.Transform().StretchToParent();
                root.AddComponent<engine::OpacityGroup>();
                auto& popup = root.AddComponent<PopupNotification>();
                popup.popupType = PopupType::Popup_Notifcation;
                popup.AnimDissapear = TypeAnim::FadeOut;
                popup.Build();
            }};
}

void PopupNotification::Build() {
    engine::SceneObject& root = Object();
    // The click lambdas capture this handle instead of a raw pointer, so a press that arrives
    // after the popup is gone finds null and does nothing.
    engine::Ref<PopupNotification> self = Handle<PopupNotification>();
    engine::UiImage& dim = Parts::Backdrop(root);
    background_ = dim.Object().Handle();
    auto& bgButton = dim.Object().AddComponent<UI::XButton>();
    bgButton.AddOnClicked([self](UI::XButton&) {
        if (PopupNotification* p = self.Get())
            p->BntBGClick();
    });

    engine::SceneObject& panel = Parts::Box(root, "Panel", {0, 0}, kPanelSize);
    Parts::Plate(panel, Parts::kPanel);
    // The panel takes the press itself so a tap on it is not a tap on the background.
    panel.AddComponent<UI::XButton>();
    txtTitle = Parts::Label(panel, "TxtTitle", {0, 240}, {820, 110}, 58, Parts::kInk)
                   .Handle<engine::Text>();
    txtContext = Parts::Label(panel, "TxtContext", {0, 40}, {800, 260}, 40, Parts::kInk)
                     .Handle<engine::Text>();

    // The two buttons stand 380 units apart (190 and -190) and are 340 wide, which leaves a 40
    // unit gap between them.
    auto& yes = Parts::Button(panel, "BtnYes", {kButtonX, kButtonY}, kButtonSize, Parts::kGreen);
    yes.AddOnClicked([self](UI::XButton&) {
        if (PopupNotification* p = self.Get())
            p->BntYesClick();
    });
    _btnYes = yes.Handle<UI::XButton>();
    auto& no = Parts::Button(panel, "BtnNo", {-kButtonX, kButtonY}, kButtonSize, Parts::kGrey);
    no.AddOnClicked([self](UI::XButton&) {
        if (PopupNotification* p = self.Get())
            p->BntCloseClick();
    });
    _btnNo = no.Handle<UI::XButton>();
}

void PopupNotification::OnCustomShow(const std::vector<std::any>& data) {
    // Missing entries fall back one by one: an empty list gives a closable notice with a lone OK
    // button and no actions.
    isCanClose = Parts::DataAt<bool>(data, 0, true);
    const std::string titleKey = Parts::TextAt(data, 1);
    const std::string textKey = Parts::TextAt(data, 2);
    const bool showNo = Parts::DataAt<bool>(data, 3, false);
    // The key is its own fallback, so a caller may pass ready text instead of a key and it is
    // shown as it stands.
    txtTitle->SetText(Parts::Localised(titleKey, titleKey));
    txtContext->SetText(Parts::Localised(textKey, textKey));
    _btnNo->Object().SetActive(showNo);
    _btnNo->SetText(Parts::Localised(Parts::TextAt(data, 4), "Cancel"));
    _btnYes->SetText(Parts::Localised(Parts::TextAt(data, 5), "OK"));
    // Yes moves to the middle when No is hidden. The position is set on every showing because the
    // previous one may have used the other arrangement.
    _btnYes->Object().Transform().SetAnchoredPosition({showNo ? kButtonX : 0.0f, kButtonY});
    // The entry must hold exactly a std::function<void()>. A bare lambda put into the std::any has
    // its own type, does not match, and counts as no action.
    YesAction = Parts::DataAt<std::function<void()>>(data, 6, nullptr);
    NoAction = Parts::DataAt<std::function<void()>>(data, 7, nullptr);
    FadeIn(kFadeInSeconds);
}

void PopupNotification::OnCustomHide() {
    Object().SetActive(false);
}

void PopupNotification::BntYesClick() {
    Answer(YesAction);
}

void PopupNotification::BntCloseClick() {
    Answer(NoAction);
}

void PopupNotification::Answer(std::function<void()> action) {
    // Taken by value: the action may show a new notice, which refills this instance's actions.
    // Closed at once rather than faded: the manager refuses to show a kind whose closing fade
    // still runs, and the action may want this very notice again.
    if (isCanClose) {
        if (PopupManager* manager = PopupManager::Instance()) {
            // The fade is switched off only around this one call and restored after it, so a hide
            // that starts elsewhere still fades.
            AnimDissapear = TypeAnim::None;
            (void)manager->HidePopup(PopupType::Popup_Notifcation, true);
            AnimDissapear = TypeAnim::FadeOut;
        }
    }
    // An empty std::function throws when called, so a missing action is skipped and the button
    // just closes the notice.
    if (action)
        action();
}

std::string PopupNotification::Title() const {
    const engine::Text* t = txtTitle.Get();
    return t ? t->GetText() : std::string();
}

std::string PopupNotification::Context() const {
    const engine::Text* t = txtContext.Get();
    return t ? t->GetText() : std::string();
}

}  // namespace Morvik::Spider::Popup
