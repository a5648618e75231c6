/*
 * Builds the demo scene and carries out what its controls ask. BuildDemoTable creates the canvas,
 * pages, slots, cards and button and leaves pointers to them in the DemoTable component. After
 * that, drops, deals and page turns arrive as calls that reparent cards or recolour dots, start
 * tweens, play sounds and set the status line. The lists are tied by index: slots_[i] is the home
 * of cards_[i] and points into slotObjects_, so they must stay in step. OnFrame refits the cells
 * when the viewport changes size.
 */
#include "tools/engine_demo/demo_table.h"

#include <algorithm>
#include <cmath>

#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/graphics.h"
#include "engine/layout.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/tween.h"
#include "engine/widgets.h"
#include "tools/engine_demo/demo_card.h"

namespace demo {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;

constexpr const char* kRanks[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
// The order matters: BuildDemoTable draws indices 1 and 2 in red.
constexpr const char* kSuits[] = {"\xE2\x99\xA0", "\xE2\x99\xA5", "\xE2\x99\xA6", "\xE2\x99\xA3"};
constexpr Color kTable{0.04f, 0.27f, 0.13f, 1};
constexpr Color kDotOn = Color::White();
constexpr Color kDotOff{1, 1, 1, 0.35f};

SceneObject& Child(engine::Scene& scene, SceneObject& parent, const char* name) {
    return scene.CreateObject(name, &parent);
}

// A rectangle anchored to fractions of its parent, with pixel insets (left, bottom, right, top).
void Anchor(SceneObject& object, Vec2 min, Vec2 max, float l = 0, float b = 0, float r = 0,
            float t = 0) {
    object.Transform().SetAnchors(min, max);
    object.Transform().SetOffsetMin({l, b});
    // Right and top insets are negated because a positive max offset would push the edge outwards.
    // The header's bottom inset of -260 works the other way: its anchors lie on the parent's top
    // edge, so the strip hangs 260 units below it.
    object.Transform().SetOffsetMax({-r, -t});
}

engine::Text& AddText(SceneObject& object, const std::string& text, float size, Color color,
                      engine::TextAlignH align) {
    auto& label = object.AddComponent<engine::Text>(text);
    label.SetFontSize(size);
    label.SetColor(color);
    label.Style().color = color;
    label.SetAlignment(align, engine::TextAlignV::Middle);
    // Text lets the pointer through, so a press on a label reaches the card or button behind it.
    label.SetHitTestable(false);
    return label;
}

engine::UiImage& AddImage(SceneObject& object, Color color, bool hitTestable = true) {
    auto& image = object.AddComponent<engine::UiImage>();
    image.SetColor(color);
    image.SetHitTestable(hitTestable);
    return image;
}

}  // namespace

DemoTable& BuildDemoTable(engine::Scene& scene, std::function<void()> quit) {
    SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& scaler = canvas.AddComponent<engine::CanvasScaler>();
    scaler.SetReferenceResolution({1080, 1920});
    scaler.SetMatchWidthOrHeight(0.5f);
    // Created before the rest of the tree, so the steps below can store their objects in it as
    // they go.
    DemoTable& table = canvas.AddComponent<DemoTable>(std::move(quit));

    SceneObject& background = Child(scene, canvas, "Background");
    background.Transform().StretchToParent();
    AddImage(background, kTable, false);

    SceneObject& header = Child(scene, canvas, "Header");
    Anchor(header, {0, 1}, {1, 1}, 0, -260, 0, 0);
    AddImage(header, {0, 0, 0, 0.25f}, false);
    SceneObject& title = Child(scene, header, "Title");
    Anchor(title, {0, 0.45f}, {1, 1});
    AddText(title, "Engine demo \xE2\x80\x94 k\xC3\xA9o v\xC3\xA0 th\xE1\xBA\xA3", 64,
            Color::White(), engine::TextAlignH::Center);
    SceneObject& status = Child(scene, header, "Status");
    Anchor(status, {0, 0}, {1, 0.45f});
    table.status_ = &AddText(status, "Drag a card onto another", 40, {1, 1, 1, 0.85f},
                             engine::TextAlignH::Center);

    // The pages slide inside a clipped viewport that also catches the swipes.
    SceneObject& viewport = Child(scene, canvas, "Viewport");
    // The lowest fifth of the canvas stays free for the dots and the button; the top inset of 270
    // leaves 10 units under the 260-unit header.
    Anchor(viewport, {0, 0.2f}, {1, 1}, 0, 0, 0, 270);
    viewport.AddComponent<engine::RectMask>();
    AddImage(viewport, {0, 0, 0, 0.08f});
    table.viewport_ = &viewport;
    SceneObject& content = Child(scene, viewport, "Content");
    for (int p = 0; p < DemoTable::kPages; ++p) {
        SceneObject& page = Child(scene, content, "Page");
        SceneObject& grid = Child(scene, page, "Grid");
        grid.Transform().StretchToParent();
        auto& layout = grid.AddComponent<engine::GridLayout>();
        layout.SetConstraint(engine::GridConstraint::FixedColumnCount, DemoTable::kColumns);
        layout.SetChildAlignment(engine::Alignment::MiddleCenter);
        table.grids_[p] = &layout;
        // Holds the grid, not the page object, because the slots are created as the grid's
        // children.
        table.pages_[p] = &grid;
        // Dropped cards rest here, over the grid, so they draw above their neighbours.
        SceneObject& stacks = Child(scene, page, "Stacks");
        stacks.Transform().StretchToParent();
    }
    auto& pager = viewport.AddComponent<engine::PagedScroller>();
    pager.SetContent(content);
    pager.SetSettleDuration(0.3f);
    pager.OnPageSettled.Subscribe([&table](int page) { table.PageSettled(page); });
    table.pager_ = &pager;

    // Fixed slots fill the grids; a card lives in a slot, so picking one up leaves a gap
    // instead of sliding its neighbours along.
    for (int i = 0; i < DemoTable::kPages * DemoTable::kCardsPerPage; ++i) {
        // Slots 0 to 19 go to the first page and 20 to 39 to the second, which is the numbering
        // slots_ uses.
        table.slotObjects_.push_back(
            &Child(scene, *table.pages_[i / DemoTable::kCardsPerPage], "Slot"));
    }
    for (int i = 0; i < DemoTable::kPages * DemoTable::kCardsPerPage; ++i) {
        // Ranks repeat after 13 cards and suits after 4, so a pair would first recur at card 52
        // and the 40 cards all differ. Card 17 gets rank 51 % 13 = 12 and suit 1, a red K.
        const int rank = (i * 3) % 13, suit = i % 4;
        const std::string name = std::string(kRanks[rank]) + kSuits[suit];
        const bool red = suit == 1 || suit == 2;
        SceneObject& card = Child(scene, *table.slotObjects_[i], "Card");
        // This image alone takes the pointer; the face, pip and label on top are not hit-testable,
        // so a press lands on the object that carries DemoCard. The face is inset by 4 units,
        // which leaves this grey visible as a border.
        AddImage(card, {0.3f, 0.3f, 0.3f, 1});
        SceneObject& face = Child(scene, card, "Face");
        Anchor(face, {0, 0}, {1, 1}, 4, 4, 4, 4);
        AddImage(face, {0.98f, 0.97f, 0.93f, 1}, false);
        SceneObject& pip = Child(scene, card, "Pip");
        Anchor(pip, {0.2f, 0.15f}, {0.8f, 0.55f});
        AddImage(pip, red ? Color{0.95f, 0.8f, 0.8f, 1} : Color{0.85f, 0.87f, 0.92f, 1}, false);
        // FitCells looks this child up by the name "Label" to resize its text, so the two must
        // change together.
        SceneObject& label = Child(scene, card, "Label");
        Anchor(label, {0.08f, 0.6f}, {1, 1});
        AddText(label, name, 48, red ? Color{0.8f, 0.1f, 0.1f, 1} : Color{0.1f, 0.1f, 0.12f, 1},
                engine::TextAlignH::Left);
        // Both lists grow in the same pass, so card i starts in slot i; GlideHome depends on the
        // shared index.
        table.cards_.push_back(&card.AddComponent<DemoCard>(table, name));
        table.slots_.push_back(i);
    }

    SceneObject& dots = Child(scene, canvas, "Dots");
    dots.Transform().SetAnchors({0.5f, 0.16f}, {0.5f, 0.16f});
    dots.Transform().SetSizeDelta({90, 30});
    auto& row = dots.AddComponent<engine::HorizontalLayout>();
    row.SetSpacing(30);
    for (int p = 0; p < DemoTable::kPages; ++p) {
        SceneObject& dot = Child(scene, dots, "Dot");
        dot.Transform().SetSizeDelta({30, 30});
        table.dots_[p] = &AddImage(dot, p == 0 ? kDotOn : kDotOff, false);
    }

    SceneObject& button = Child(scene, canvas, "Button");
    button.Transform().SetAnchors({0.5f, 0.08f}, {0.5f, 0.08f});
    button.Transform().SetSizeDelta({440, 130});
    constexpr Color kAmber{0.95f, 0.7f, 0.15f, 1};
    constexpr Color kAmberPressed{0.76f, 0.56f, 0.12f, 1};
    engine::UiImage& face = AddImage(button, kAmber);
    auto& clickable = button.AddComponent<engine::Clickable>();
    clickable.OnDown.Subscribe(
        [&face](const engine::PointerData&) { face.SetColor(kAmberPressed); });
    clickable.OnUp.Subscribe([&face](const engine::PointerData&) { face.SetColor(kAmber); });
    clickable.OnClick.Subscribe([&table](const engine::PointerData&) { table.Deal(); });
    SceneObject& caption = Child(scene, button, "Caption");
    caption.Transform().StretchToParent();
    AddText(caption, "Deal again", 54, {0.2f, 0.1f, 0, 1}, engine::TextAlignH::Center);
    table.button_ = &button;

    // Added after the other canvas children, so a card moved here comes later in sibling order
    // than the pages, dots and button.
    SceneObject& dragLayer = Child(scene, canvas, "DragLayer");
    dragLayer.Transform().StretchToParent();
    table.dragLayer_ = &dragLayer;
    // The canvas scaler sizes the canvas in the layout phase and the cells follow the canvas,
    // so lay out, fit the cells to the result and lay out again: right from the first frame.
    engine::RunLayouts(scene);
    table.FitCells();
    pager.SetContent(content);  // places the pages for the viewport's real width
    engine::RunLayouts(scene);
    return table;
}

void DemoTable::OnFrame() {
    // An empty quit_ is allowed and leaves Back without effect; calling it unchecked would throw.
    if (GetScene().GetInput().BackPressed() && quit_)
        quit_();
    FitCells();
}

// Cards are 5:7 and as large as the viewport allows: four rows of five on a tall viewport, two
// rows of ten on a wide one.
void DemoTable::FitCells() {
    const Vec2 size = viewport_->Transform().Size();
    // Makes the call from OnFrame cheap: the work below runs just when the viewport size changes.
    // fittedFor_ starts at -1, -1, so the first real size gets through.
    if (size == fittedFor_)
        return;
    fittedFor_ = size;
    // A wide viewport gets 10 columns and 20 / 10 = 2 rows, any other 5 columns and 4 rows.
    // kCardsPerPage must stay divisible by both column counts, or the integer division loses a
    // row.
    const bool wide = size.x > size.y * 1.5f;
    const int columns = wide ? 2 * kColumns : kColumns;
    const int rows = kCardsPerPage / columns;
    const float gap = std::round(std::min(size.x, size.y) * 0.02f);
    // Takes the smaller of the width that fits the columns and the width whose 5:7 height fits the
    // rows, counting a gap on both outer sides. For a 1080 x 1266 viewport the gap is 22, the
    // columns allow 948 / 5 = 189.6 and the rows 289 * 5 / 7 = 206.4, so the cell becomes 189 x
    // 264.
    const float width = std::floor(std::min((size.x - gap * (columns + 1)) / columns,
                                            (size.y - gap * (rows + 1)) / rows * 5 / 7));
    const Vec2 cell{width, std::floor(width * 7 / 5)};
    for (engine::GridLayout* grid : grids_) {
        grid->SetConstraint(engine::GridConstraint::FixedColumnCount, columns);
        grid->SetCellSize(cell);
        grid->SetSpacing({gap, gap});
    }
    for (DemoCard* card : cards_) {
        if (auto* label = card->Object().Find("Label")->GetComponent<engine::Text>()) {
            label->SetFontSize(std::round(width * 0.3f));
        }
        // Cards keep the cell's size wherever they are (slot, stack layer, drag layer).
        card->Transform().SetSizeDelta(cell);
    }
    // Stacks were placed for the old size: every card goes back to its slot.
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        // A held card gets the new size but stays with the pointer.
        if (cards_[i]->IsHeld())
            continue;
        // The tween is stopped before the card is reparented; a glide still running would carry it
        // away from the slot it was just reset to.
        GetScene().Tweens().KillTweensOf(cards_[i]->Object());
        cards_[i]->SetStackedOn(nullptr);
        cards_[i]->Object().SetParent(slotObjects_[slots_[i]], engine::ParentMode::ResetLocal);
    }
}

engine::Vec2 DemoTable::ScreenCentre(const SceneObject& object) const {
    return GetScene().MainCamera().WorldToScreen(object.Transform().Position());
}

const std::string& DemoTable::Status() const {
    return status_->GetText();
}

void DemoTable::SetStatus(const std::string& text) {
    status_->SetText(text);
}

bool DemoTable::IsSettled() const {
    if (pager_->IsSettling())
        return false;
    return std::none_of(cards_.begin(), cards_.end(), [&](DemoCard* card) {
        return card->IsHeld() || GetScene().Tweens().IsMoving(card->Object());
    });
}

void DemoTable::CardPicked(DemoCard& card) {
    engine::Audio::Effects().PlayOneShot(sounds_.pick);
    SetStatus("Holding " + card.Name());
}

// A null target means the card was released over no other card, so it glides home; otherwise it is
// moved to the target page's stack layer and settles on the target.
void DemoTable::CardDropped(DemoCard& card, DemoCard* target) {
    if (target == nullptr) {
        GlideHome(card);
        SetStatus(card.Name() + " went back");
        return;
    }
    card.SetStackedOn(target);
    // Dropped cards rest on the page's stack layer; a target that is itself stacked is there
    // already, a target in its slot is one level deeper (page / grid / slot / card).
    SceneObject* holder = target->Object().Parent();
    // The test compares with the object name given in BuildDemoTable. From a slot the path climbs
    // slot, grid, page and then finds the page's "Stacks" child; renaming either object breaks the
    // lookup.
    SceneObject* stacks =
        holder->Name() == "Slot" ? holder->Parent()->Parent()->Find("Stacks") : holder;
    // KeepWorld leaves the card where it was released, so the glide starts there without a jump.
    // Making it the last sibling puts it above cards already resting on this layer.
    card.Object().SetParent(stacks, engine::ParentMode::KeepWorld);
    card.Object().SetAsLastSibling();
    // A quarter of the target's height, multiplied by its overall scale to match the world
    // position below: a 264-unit card at scale 1 gives 66.
    const float drop = target->Transform().Size().y * 0.25f * target->Transform().LossyScale().y;
    const engine::Vec3 onTop = target->Transform().Position() - engine::Vec3{0, drop, 0};
    // In the stack layer's own units, so the card keeps its place if the page slides meanwhile.
    engine::Tween::LocalMove(card.Object(), stacks->Transform().InverseTransformPoint(onTop), 0.25f)
        .Start();
    // The pulse grows the target to 1.12 in 0.12 s and returns it to 1.0 in 0.18 s. SetTarget ties
    // the whole timeline to the target's object.
    engine::Tween::Timeline()
        .Append(engine::Tween::Scale(target->Object(), 1.12f, 0.12f))
        .Append(engine::Tween::Scale(target->Object(), 1.0f, 0.18f))
        .SetTarget(target->Object())
        .Start();
    engine::Audio::Effects().PlayOneShot(sounds_.drop);
    SetStatus("Dropped " + card.Name() + " on " + target->Name());
}

void DemoTable::GlideHome(DemoCard& card) {
    // The card must be one of cards_; for any other, the search ends at size() and the index below
    // would be out of range.
    const auto index =
        static_cast<std::size_t>(std::find(cards_.begin(), cards_.end(), &card) - cards_.begin());
    // The parent changes at once while the world position is kept, so the tween to local zero is
    // what visibly brings the card home.
    card.Object().SetParent(slotObjects_[slots_[index]], engine::ParentMode::KeepWorld);
    engine::Tween::LocalMove(card.Object(), {0, 0, 0}, 0.25f).Start();
}

void DemoTable::Deal() {
    ++deals_;
    // A fixed permutation per deal, so runs repeat: slot = (i * 11 + 7 * deals) mod count.
    const int count = CardCount();
    for (int i = 0; i < count; ++i) {
        // 11 shares no factor with the 40 cards, so each slot gets exactly one card. On the first
        // deal card 0 goes to slot 7, card 1 to 18 and card 3 to 40 % 40 = 0. A card count
        // divisible by 11 would put several cards in one slot.
        slots_[i] = (i * 11 + 7 * deals_) % count;
        GetScene().Tweens().KillTweensOf(cards_[i]->Object());
        cards_[i]->SetStackedOn(nullptr);
        cards_[i]->Object().SetParent(slotObjects_[slots_[i]], engine::ParentMode::KeepWorld);
        // Durations run from 0.35 to 0.39 s by i % kColumns, so the cards do not all land at the
        // same moment.
        engine::Tween::LocalMove(cards_[i]->Object(), {0, 0, 0}, 0.35f + 0.01f * (i % kColumns))
            .Start();
    }
    engine::Audio::Effects().PlayOneShot(sounds_.swish);
    SetStatus("Dealt again (" + std::to_string(deals_) + ")");
}

void DemoTable::PageSettled(int page) {
    for (int p = 0; p < kPages; ++p)
        dots_[p]->SetColor(p == page ? kDotOn : kDotOff);
    engine::Audio::Effects().PlayOneShot(sounds_.tap);
    // Pages count from 0 inside and from 1 on screen.
    SetStatus("Page " + std::to_string(page + 1) + " of " + std::to_string(kPages));
}

}  // namespace demo
