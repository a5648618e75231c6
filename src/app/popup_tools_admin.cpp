/*
 * Builds the admin panel in code and turns its inputs into calls on the cloud database, the game
 * controller and the cinematic manager. The template adds the component and runs Build, which
 * makes the fields and buttons and keeps references to them. OnCustomShow later writes the button
 * captions, and the click handlers read the fields at the moment of the click. Numbers go through
 * ParseWhole first, so a handler has either a whole number or a warning to log before it returns.
 */
#include "app/popup_tools_admin.h"

#include <algorithm>
#include <charconv>

#include "cinematic/cinematic_manager.h"
#include "controller/game_controller.h"
#include "engine/graphics.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/text_field.h"
#include "persistence/cloud/cloud_database_manager.h"
#include "ui/popup_manager.h"
#include "ui/popups/popup_parts.h"
#include "ui/x_button.h"

namespace Morvik::Spider::Tools {

namespace Parts = Popup::Parts;

namespace {
constexpr engine::Vec2 kPanelSize{900, 1240};
constexpr engine::Vec2 kFieldSize{760, 100};
constexpr engine::Vec2 kButtonSize{760, 110};
constexpr engine::Color kField{1, 1, 1, 1};

// A one-line text field with a caption above it saying what it takes.
engine::TextField& Field(engine::SceneObject& panel, const char* name, const char* caption,
                         const char* placeholder, float y) {
    Parts::Label(panel, (std::string(name) + "Caption").c_str(), {0, y + 78}, {760, 50}, 36,
                 Parts::kGrey)
        .SetText(caption);
    engine::SceneObject& box = Parts::Box(panel, name, {0, y}, kFieldSize);
    Parts::Plate(box, kField);
    engine::Text& text = Parts::Label(box, "Text", {0, 0}, {720, 90}, 44, Parts::kInk);
    text.SetWrap(false);
    auto& field = box.AddComponent<engine::TextField>();
    field.SetLabel(text);
    field.SetPlaceholder(placeholder);
    return field;
}
}  // namespace

engine::Template PopupToolsAdmin::MakeTemplate() {
    return {"ToolsAdmin", [](engine::SceneObject& root) {
                root.Transform().StretchToParent();
                root.AddComponent<engine::OpacityGroup>();
                auto& popup = root.AddComponent<PopupToolsAdmin>();
                popup.popupType = Popup::PopupType::ToolsAdmin;
                popup.AnimDissapear = Popup::TypeAnim::None;
                // Build runs while the object is being made, not when it is shown, because
                // OnCustomShow uses the button and panel references without testing them.
                popup.Build();
            }};
}

void PopupToolsAdmin::Build() {
    engine::SceneObject& root = Object();
    engine::Ref<PopupToolsAdmin> self = Handle<PopupToolsAdmin>();
    // Turns a member function into a click callback. It captures a Ref instead of this, so a click
    // that arrives after the popup is gone finds null and does nothing.
    auto on = [self](void (PopupToolsAdmin::*handler)()) {
        return [self, handler](UI::XButton&) {
            if (PopupToolsAdmin* p = self.Get())
                (p->*handler)();
        };
    };
    Parts::Backdrop(root);
    engine::SceneObject& panel = Parts::Box(root, "Panel", {0, 0}, kPanelSize);
    Parts::Plate(panel, Parts::kPanel);
    panel.AddComponent<UI::XButton>();
    panel_ = panel.Handle();
    Parts::Label(panel, "TxtTitle", {0, 540}, {800, 100}, 56, Parts::kInk).SetText("Admin tools");

    _inputIndexCinematic = Field(panel, "InputIndexCinematic", "Cinematic index", "0 to 9", 400)
                               .Handle<engine::TextField>();
    _inputTypeCard =
        Field(panel, "InputTypeCard", "Suits", "1, 2 or 4", 230).Handle<engine::TextField>();
    _inputNameMap =
        Field(panel, "InputNameMap", "Deal name", "Map_1_0", 60).Handle<engine::TextField>();

    // The buttons are 110 high and their y values lie 120 apart, which leaves a gap of 10 between
    // neighbours. This helper captures Build's locals by reference and must stay inside Build; the
    // callback it registers holds its own copies.
    auto button = [&](const char* name, float y, engine::Color color,
                      void (PopupToolsAdmin::*handler)()) {
        auto& b = Parts::Button(panel, name, {0, y}, kButtonSize, color);
        b.AddOnClicked(on(handler));
        return b.Handle<UI::XButton>();
    };
    // Below the inputs, the two actions that use them, the delete, and close.
    _btnChangeCinematic =
        button("BtnChangeCinematic", -130, Parts::kBlue, &PopupToolsAdmin::OnChangeCinematicClick);
    _btnLoadMap = button("BtnLoadMap", -250, Parts::kBlue, &PopupToolsAdmin::OnLoadMapClick);
    _btnDeleteUser = button("BtnDeleteUser", -370, engine::Color{0.72f, 0.25f, 0.22f, 1},
                            &PopupToolsAdmin::OnDeleteUserClick);
    _btnClose = button("BtnClose", -490, Parts::kGreen, &PopupToolsAdmin::OnCloseClick);
}

void PopupToolsAdmin::OnCustomShow(const std::vector<std::any>& /*data*/) {
    // A developer's panel: its texts are not in the localisation table.
    _btnChangeCinematic->SetText("Change cinematic");
    _btnLoadMap->SetText("Load map");
    _btnDeleteUser->SetText("Delete user");
    _btnClose->SetText("Close");
    // Sets the scale before the fade begins, so the panel does not appear at the wrong size first.
    OnCustomUpdate();
    FadeIn(kFadeInSeconds);
}

// Hiding is immediate, in step with the TypeAnim::None that the template sets for disappearing.
void PopupToolsAdmin::OnCustomHide() {
    Object().SetActive(false);
}

void PopupToolsAdmin::OnCustomUpdate() {
    // The landscape canvas is about 890 high: the panel shrinks to fit.
    const float scale = GetScene().GetScreen().IsPortrait() ? 1.0f : 0.62f;
    // In landscape the height becomes 1240 * 0.62 = 768.8, which fits into 890; portrait keeps the
    // full 1240.
    panel_->Transform().SetLocalScale({scale, scale, 1});
}

// MapPath(2, "Map_1_0") gives "Data/Type2/Map_1_0", and a count of 3 ends in the Type4 folder. The
// name is appended unchanged.
std::string PopupToolsAdmin::MapPath(int suits, const std::string& name) {
    const char* folder = suits == 1 ? "Data/Type1/" : suits == 2 ? "Data/Type2/" : "Data/Type4/";
    return folder + name;
}

// from_chars stops at the first character it cannot use, so the test against end is what rejects
// trailing text. "12" gives 12 and "-3" gives -3, while "12a", " 12", "+12", an empty text and a
// number too large for an int all give nothing.
std::optional<int> PopupToolsAdmin::ParseWhole(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || at != end)
        return std::nullopt;
    return value;
}

void PopupToolsAdmin::OnDeleteUserClick() {
    Persistence::CloudDatabaseManager::Instance().DeleteUserProfile();
}

void PopupToolsAdmin::OnLoadMapClick() {
    const std::string typeText = _inputTypeCard->Value();
    const std::optional<int> suits = ParseWhole(typeText);
    if (!suits) {
        engine::Log::Warning("Tools: the suit count \"" + typeText + "\" is not a whole number");
        return;
    }
    const std::string path = MapPath(*suits, _inputNameMap->Value());
    engine::Log::Info("Path get: " + path);
    // Both fields have been read into locals by now, so the load below does not depend on the
    // popup still being there.
    OnCloseClick();
    engine::Log::Info("Load path: " + path);
    // A deal that cannot be read shows the loader's notice on the board (the HUD listens).
    MVC::GameController::Instance().InitGamePlaySceneWithNameForToolCheat(path);
}

void PopupToolsAdmin::OnChangeCinematicClick() {
    const std::string text = _inputIndexCinematic->Value();
    const std::optional<int> index = ParseWhole(text);
    if (!index) {
        engine::Log::Warning("Tools: the cinematic index \"" + text + "\" is not a whole number");
        return;
    }
    // An input of 12 becomes 9, and 4 stays 4. Unlike loading a map, this leaves the popup open.
    if (Cinematic::CinematicManager* cinematics = Cinematic::CinematicManager::Instance())
        cinematics->SetTestIndex(std::min(*index, kMaxCinematicIndex));
    MVC::GameController::Instance().RequestShowBoardTextInfo(kChangedNotice, kNoticeSeconds);
}

void PopupToolsAdmin::OnCloseClick() {
    // The popup asks the manager to hide it instead of deactivating itself, because the manager
    // keeps the stack that PopupClockGuard counts.
    if (Popup::PopupManager* popups = Popup::PopupManager::Instance())
        (void)popups->HidePopup(Popup::PopupType::ToolsAdmin, true);
}

}  // namespace Morvik::Spider::Tools
