/*
 * Builds a small overlay panel and turns presses on its buttons into changes of the game model or
 * the board. Build creates the canvas, the panel, the level input and the buttons once; a click
 * then runs one of the methods, which hands the work to GameModel or ToolsGameplay. Showing and
 * hiding both go through ShowCheat, a toggle that also refreshes what the panel displays. One
 * static reference remembers the current instance, so other code can reach the panel without
 * holding it.
 */
#include "app/cheat_ui.h"

#include "app/popup_tools_admin.h"
#include "app/tools_gameplay.h"
#include "engine/canvas.h"
#include "engine/graphics.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/text_field.h"
#include "model/game_model.h"
#include "ui/popup_manager.h"
#include "ui/popups/popup_parts.h"
#include "ui/x_button.h"

namespace Morvik::Spider::Tools {

namespace Parts = Popup::Parts;

namespace {
// Above the popups: the panel is a developer's overlay over whatever is shown.
constexpr int kCanvasSortingOrder = Popup::PopupManager::kCanvasSortingOrder + 10;
// The four buttons are placed 120 units apart (100, -20, -140, -260), so a button height of 100
// leaves a gap of 20. A taller button or a fifth one needs new positions and perhaps a taller
// panel.
constexpr engine::Vec2 kPanelSize{560, 760};
constexpr engine::Vec2 kButtonSize{480, 100};

// A static inside the function is created on first use, so it does not depend on the order in
// which other files set up their globals.
engine::Ref<CheatUI>& Current() {
    static engine::Ref<CheatUI> current;
    return current;
}
}  // namespace

CheatUI& CheatUI::Build(engine::SceneObject& object) {
    engine::Scene& scene = object.GetScene();
    object.AddComponent<engine::Canvas>().SetSortingOrder(kCanvasSortingOrder);
    auto& scaler = object.AddComponent<engine::CanvasScaler>();
    scaler.SetReferenceResolution(Popup::PopupManager::kPortraitReference);
    scaler.SetMatchWidthOrHeight(0.5f);
    auto& cheat = object.AddComponent<CheatUI>();

    // The panel sits at the top left, clear of the stock and the HUD's buttons.
    engine::SceneObject& panel = scene.CreateObject("CheatPanel", &object);
    // Anchor and pivot are both the top left corner, so the position is measured from there: the
    // panel starts 20 units in and 200 down whatever the canvas size.
    panel.Transform().SetAnchors({0, 1}, {0, 1});
    panel.Transform().SetPivot({0, 1});
    panel.Transform().SetAnchoredPosition({20, -200});
    panel.Transform().SetSizeDelta(kPanelSize);
    Parts::Plate(panel, {0.12f, 0.12f, 0.14f, 0.92f});
    panel.AddComponent<UI::XButton>();
    // root is the panel, not the object that carries this component. Hiding it leaves the
    // component in place, so Instance still finds it and can show the panel again.
    cheat.root = panel.Handle();
    Parts::Label(panel, "TxtTitle", {0, 320}, {500, 70}, 40, engine::Color::White())
        .SetText("Cheats");

    engine::SceneObject& box = Parts::Box(panel, "TxtCurrentLevel", {0, 220}, {480, 90});
    Parts::Plate(box, engine::Color::White());
    engine::Text& text = Parts::Label(box, "Text", {0, 0}, {440, 80}, 42, Parts::kInk);
    text.SetWrap(false);
    auto& field = box.AddComponent<engine::TextField>();
    field.SetLabel(text);
    field.SetPlaceholder("Level");
    // Six characters keep a typed number at 999999 or less, well within an int.
    field.SetMaxLength(6);
    cheat.txtCurrentLevel = field.Handle<engine::TextField>();

    // The click handlers keep this reference instead of a plain one and look it up at each press,
    // so a press after the component is gone does nothing.
    engine::Ref<CheatUI> self = cheat.Handle<CheatUI>();
    auto button = [&](const char* name, float y, const char* label, auto action) {
        auto& b = Parts::Button(panel, name, {0, y}, kButtonSize, Parts::kBlue);
        // The caption is only stored here. ShowCheat writes it to the button, so a button left out
        // of labels_ would never get its text.
        cheat.labels_.emplace_back(b.Handle<UI::XButton>(), label);
        b.AddOnClicked([self, action](UI::XButton&) {
            if (CheatUI* c = self.Get())
                action(*c);
        });
        return b.Handle<UI::XButton>();
    };
    cheat.btnSetLevel_ = button("BtnSetLevel", 100, "Set level",
                                [](CheatUI& c) { c.Cheat1Level(c.txtCurrentLevel->Value()); });
    cheat.btnAddLevel_ =
        button("BtnAddLevel", -20, "+1 level", [](CheatUI& c) { c.InCrease1level(); });
    cheat.btnTrophy_ = button("BtnTrophy", -140, "+1 trophy", [](CheatUI& c) { c.CheatTrophy(); });
    cheat.btnWin_ = button("BtnWin", -260, "One move to win", [](CheatUI& c) { c.CheatWin(); });
    // Created hidden.
    panel.SetActive(false);
    return cheat;
}

CheatUI* CheatUI::Instance() {
    return Current().Get();
}

void CheatUI::OnCreated() {
    Current() = Handle<CheatUI>();
}

void CheatUI::OnDestroyed() {
    // Clears the reference only when it still names this object. If a second panel was created
    // before the first is destroyed, the second one stays registered.
    if (Current().Is(this))
        Current().Reset();
}

// Reads the panel's own active flag; a panel that no longer exists counts as hidden.
bool CheatUI::IsShown() const {
    const engine::SceneObject* panel = root.Get();
    return panel != nullptr && panel->ActiveSelf();
}

// Captions and level are written on each call, before the toggle, so the panel appears with
// current values. Text typed but not submitted is replaced by the model's level.
void CheatUI::ShowCheat() {
    for (auto& [button, label] : labels_)
        if (UI::XButton* b = button.Get())
            b->SetText(label);
    if (engine::TextField* field = txtCurrentLevel.Get())
        field->SetValue(std::to_string(MVC::GameModel::Instance().LevelUser));
    if (engine::SceneObject* panel = root.Get())
        panel->SetActive(!panel->ActiveSelf());
}

// The panel is toggled whether or not the board was installed. Pressed from the open panel, this
// closes it and uncovers the board.
void CheatUI::CheatWin() {
    if (ToolsGameplay* tools = ToolsGameplay::Instance())
        (void)tools->CheatOnlyOneMoreStep();
    ShowCheat();
}

// Text that does not parse leaves the level, the panel and the typed text as they were, so the
// entry can be corrected and submitted again. A parsed level goes to the model, and the toggle
// then closes the open panel.
void CheatUI::Cheat1Level(const std::string& txt) {
    const std::optional<int> level = PopupToolsAdmin::ParseWhole(txt);
    if (!level) {
        engine::Log::Warning("Tools: the level \"" + txt + "\" is not a whole number");
        return;
    }
    MVC::GameModel::Instance().CheatLevel(*level);
    ShowCheat();
}

// Does not call ShowCheat, so the panel stays open for repeated presses and the number in the
// input is not rewritten until the next toggle.
void CheatUI::InCrease1level() {
    // Exactly one level, whatever amount a caller might think of.
    MVC::GameModel::Instance().AddLevelUserForCheat(1);
}

void CheatUI::CheatTrophy() {
    MVC::GameModel::Instance().CheatTrophy(1);
}

}  // namespace Morvik::Spider::Tools
