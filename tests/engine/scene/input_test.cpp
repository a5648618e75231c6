/*
 * Plays scripted pointer, key and window events through a running engine and checks which objects
 * hear of them and in what order. Events given to the platform take effect in the next
 * engine->RunFrame(), so events sent before the same call are handled in one frame. Tap and Drag
 * are checked straight after they return, with no further frame. Buttons and the small handler
 * components append to one shared log, so a single comparison covers what arrived, the order and
 * what did not arrive.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/canvas.h"
#include "engine/overlap.h"
#include "engine/scene/engine_fixture.h"
#include "engine/screen.h"
#include "engine/time.h"

namespace engine {
namespace {

using Log = std::vector<std::string>;

class InputTest : public ::testing::Test, public testing::EngineFixture {};

// The buttons cover x 150 to 250 and 170 to 270. A tap at 210 is inside both, and one at 155 is
// inside the first alone.
TEST_F(InputTest, TheLaterSiblingIsOnTopAndTakesTheClick) {
    Button("under", {200, 200}, {100, 100});
    Button("over", {220, 200}, {100, 100});
    Tap({210, 200});
    EXPECT_EQ(log, (Log{"over down", "over up", "over click"}));
    log.clear();
    Tap({155, 200});  // only the lower one is there
    EXPECT_EQ(log, (Log{"under down", "under up", "under click"}));
}

// The board is created after the popup, so tree order alone would give the tap to "card". The
// sorting orders 10 and 0 have to turn that round.
TEST_F(InputTest, AHigherCanvasSortingOrderWinsOverTreeOrder) {
    SceneObject& popup = scene().CreateObject("PopupCanvas");
    popup.AddComponent<Canvas>().SetSortingOrder(10);
    SceneObject& board = scene().CreateObject("BoardCanvas");
    board.AddComponent<Canvas>().SetSortingOrder(0);
    Button("popup button", {200, 200}, {100, 100}, &popup);
    Button("card", {200, 200}, {100, 100}, &board);
    engine->RunFrame();
    Tap({200, 200});
    EXPECT_EQ(log.front(), "popup button down");
}

TEST_F(InputTest, AClickNeedsTheUpOnTheObjectThatGotTheDown) {
    Button("a", {100, 200}, {80, 80});
    Button("b", {300, 200}, {80, 80});
    scene().GetInput().SetDragThreshold(1000);  // no drag handler anyway; keep moves plain
    platform.Down({100, 200});
    engine->RunFrame();
    platform.Move({300, 200});
    // The move and the up fall into the same frame, so the release is already over "b" when the
    // press on "a" ends.
    platform.Up({300, 200});
    engine->RunFrame();
    EXPECT_EQ(log, (Log{"a down", "a up"})) << "b gets nothing; a gets its up but no click";
}

// The pressed object is remembered from the down, so its up doesn't depend on a new hit test. The
// click does need the card under the pointer at the release, and it is no longer there.
TEST_F(InputTest, TheUpReachesThePressedObjectAfterItsHitTestWasTurnedOff) {
    Clickable& card = Button("card", {200, 200}, {80, 80});
    platform.Down({200, 200});
    engine->RunFrame();
    card.Object().GetComponent<UiImage>()->SetHitTestable(false);
    card.Object().Transform().SetPosition({150, 0, 0});
    platform.Up({200, 200});
    engine->RunFrame();
    EXPECT_EQ(log, (Log{"card down", "card up"}));
}

// One combination of the switches that decide whether a hit lands on the upper button, falls
// through it or is swallowed. An empty expected log means that neither button hears anything.
struct GateCase {
    const char* name;
    bool blocksInput;
    bool interactable;
    bool hitTestable;
    Log expected;
    // GoogleTest calls this to print the parameter, so a failure shows the case name instead of
    // raw bytes.
    friend void PrintTo(const GateCase& c, std::ostream* os) { *os << c.name; }
};

class OpacityGroupGating : public InputTest, public ::testing::WithParamInterface<GateCase> {};

// Both buttons cover the same square, and the overlay comes later in the tree, so "top" would take
// the tap if nothing else interfered. Which name appears in the log shows where the hit went.
TEST_P(OpacityGroupGating, WhatReachesTheButtonBelow) {
    const GateCase& c = GetParam();
    Button("below", {200, 200}, {100, 100});
    SceneObject& overlay = scene().CreateObject("Overlay");
    auto& group = overlay.AddComponent<OpacityGroup>();
    group.SetBlocksInput(c.blocksInput);
    group.SetInteractable(c.interactable);
    Clickable& top = Button("top", {200, 200}, {100, 100}, &overlay);
    top.Object().GetComponent<UiImage>()->SetHitTestable(c.hitTestable);
    Tap({200, 200});
    EXPECT_EQ(log, c.expected);
}

// Letting input through and refusing it are different things. With blocksInput off the hit passes
// on to "below"; with interactable off the hit still stops at "top", which then stays silent, so
// nobody gets it. Turning off the image's own hit test has the same effect as the first, without
// touching the group.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpacityGroupGating,
    ::testing::Values(
        GateCase{"OpenGroup", true, true, true, {"top down", "top up", "top click"}},
        GateCase{"PassThroughGroup", false, true, true, {"below down", "below up", "below click"}},
        GateCase{"NonInteractableGroupSwallows", true, false, true, {}},
        GateCase{"HitTestOff", true, true, false, {"below down", "below up", "below click"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, AnEventGoesToTheNearestAncestorWithAHandler) {
    Clickable& button = Button("button", {200, 200}, {200, 100});
    // The icon lies on top of its parent and takes the hit, but it can't handle it, so the search
    // climbs to the button.
    Box("icon", {200, 200}, {40, 40}, &button.Object());  // an image with no handler
    Tap({200, 200});
    EXPECT_EQ(log, (Log{"button down", "button up", "button click"}));
}

TEST_F(InputTest, APressedObjectDestroyedBeforeTheUpGetsNothingAndNothingBreaks) {
    Clickable& card = Button("card", {200, 200}, {80, 80});
    // Moved behind the card, because as the later sibling it would lie on top and take the press
    // itself.
    Button("below", {200, 200}, {200, 200}).Object().SetAsFirstSibling();
    platform.Down({200, 200});
    engine->RunFrame();
    // Destroyed between the down and the up, while the input system still counts it as the pressed
    // object.
    scene().Destroy(card.Object());
    platform.Up({200, 200});
    engine->RunFrame();
    EXPECT_EQ(log, (Log{"card down"})) << "no up, and no click for what is now under the pointer";
    // The release must end the hold even though there is no object left to tell.
    EXPECT_FALSE(scene().GetInput().PointerHeld());
}

TEST_F(InputTest, PauseAndFocusLossReleaseThePointerWithoutAClick) {
    Button("card", {200, 200}, {80, 80});
    platform.Down({200, 200});
    engine->RunFrame();
    // Pausing ends the press as if the pointer had been lifted, so the card doesn't stay pressed,
    // but it doesn't count as a click even though the pointer is over the card.
    platform.next.paused = true;
    engine->RunFrame();
    EXPECT_EQ(log, (Log{"card down", "card up"}));
    platform.next.paused = false;
    // The press already ended with the pause, so this up has nothing to belong to.
    platform.Up({200, 200});
    engine->RunFrame();
    EXPECT_EQ(log.size(), 2u) << "the late up is not delivered again";

    log.clear();
    platform.Down({200, 200});
    engine->RunFrame();
    // Losing focus goes through the same sequence. The press before it is a new one, and the log
    // was cleared, so the result doesn't lean on the pause part.
    platform.next.focused = false;
    engine->RunFrame();
    EXPECT_EQ(log, (Log{"card down", "card up"}));
}

TEST_F(InputTest, EnterAndExitFollowThePointer) {
    Clickable& a = Button("a", {100, 200}, {80, 80});
    a.OnEnter.Subscribe([this](const PointerData&) { log.push_back("a enter"); });
    a.OnExit.Subscribe([this](const PointerData&) { log.push_back("a exit"); });
    // No button is held here: enter and exit depend on where the pointer is, not on a press.
    platform.Move({100, 200});
    engine->RunFrame();
    platform.Move({300, 300});
    engine->RunFrame();
    EXPECT_EQ(log, (Log{"a enter", "a exit"}));
}

TEST_F(InputTest, KeysAreSeenForOneFrame) {
    // Set from inside OnFrame, which shows that components can see the key during the frame itself
    // and not just afterwards.
    bool backSeenByScript = false;
    class BackWatcher : public Component {
      public:
        explicit BackWatcher(bool& seen) : seen_(seen) {}
        void OnFrame() override {
            if (GetScene().GetInput().BackPressed())
                seen_ = true;
        }
        bool& seen_;
    };
    scene().CreateObject("Watcher").AddComponent<BackWatcher>(backSeenByScript);
    engine->RunFrame();
    platform.next.keys.push_back({Key::Back, true});
    engine->RunFrame();
    EXPECT_TRUE(backSeenByScript);
    // The key state lasts after RunFrame returns and is cleared by the next one, which is why this
    // still holds here and BackPressed fails one frame later.
    EXPECT_TRUE(scene().GetInput().AnyKeyDown());
    engine->RunFrame();
    EXPECT_FALSE(scene().GetInput().BackPressed());
}

// A card that follows the pointer while dragged and, when dropped, asks the overlap query for
// the nearest pile under it.
class DraggableCard : public Component,
                      public IBeginDragHandler,
                      public IDragHandler,
                      public IEndDragHandler {
  public:
    // Written at each release; null means that no pile lay under the card.
    SceneObject* droppedOn = nullptr;
    void OnBeginDrag(const PointerData& d) override {
        grab_ = Transform().Position() - d.world;
        // Let the pointer see what lies under the card while it is carried.
        Object().GetComponent<OpacityGroup>()->SetBlocksInput(false);
    }
    void OnDrag(const PointerData& d) override { Transform().SetPosition(d.world + grab_); }
    void OnEndDrag(const PointerData&) override {
        Object().GetComponent<OpacityGroup>()->SetBlocksInput(true);
        const auto piles = Overlap::Of(Object(), {0xFFFFFFFFu, "Pile"});
        droppedOn = piles.empty() ? nullptr : piles.front();
        // With no pile underneath, the card stays where it was let go.
        if (droppedOn)
            Transform().SetPosition(droppedOn->Transform().Position());
    }

  private:
    Vec3 grab_;
};

class DropLog : public Component, public IDropHandler {
  public:
    // Holds a reference, so the log passed in must outlive the component's use of it.
    explicit DropLog(std::vector<std::string>& log) : log_(log) {}
    void OnDrop(const PointerData&) override { log_.push_back(Object().Name() + " drop"); }
    std::vector<std::string>& log_;
};

TEST_F(InputTest, AScriptedDragCarriesACardOntoTheNearestPile) {
    auto pile = [&](const char* name, Vec2 at) -> SceneObject& {
        SceneObject& p = Box(name, at, {90, 120});
        p.SetTag("Pile");
        p.AddComponent<OverlapBox>();
        p.AddComponent<DropLog>(log);
        return p;
    };
    pile("pile0", {80, 300});
    SceneObject& target = pile("pile1", {200, 300});
    pile("pile2", {320, 300});
    SceneObject& card = Box("card", {80, 100}, {80, 110});
    card.AddComponent<OpacityGroup>();
    card.AddComponent<OverlapBox>();
    auto& drag = card.AddComponent<DraggableCard>();
    engine->RunFrame();

    // Grab the card off-centre and let go a little right of the middle pile's centre.
    Drag({90, 110}, {230, 300}, 12);
    EXPECT_EQ(drag.droppedOn, &target);
    // Exact equality works because the card copies the pile's position instead of ending near it.
    EXPECT_EQ(card.Transform().Position(), target.Transform().Position());
    EXPECT_EQ(log, (Log{"pile1 drop"})) << "the drop event reaches the pile under the pointer";
    EXPECT_FALSE(scene().GetInput().PointerHeld());
}

// The button under the pointer gets the down first. Once the movement counts as a drag, the
// panel's handler claims it, so the button gets its up before the panel's begin and never a click.
TEST_F(InputTest, ADragThatBelongsToAParentTakesThePressAwayFromAButton) {
    class DragLog : public Component, public IDragHandler, public IBeginDragHandler {
      public:
        explicit DragLog(Log& log) : log_(log) {}
        void OnBeginDrag(const PointerData&) override { log_.push_back("panel begin drag"); }
        void OnDrag(const PointerData&) override {}
        Log& log_;
    };
    SceneObject& panel = Box("panel", {200, 200}, {400, 400});
    panel.AddComponent<DragLog>(log);
    Button("item", {200, 200}, {100, 100}, &panel);
    Drag({200, 200}, {200, 300}, 5);
    EXPECT_EQ(log, (Log{"item down", "item up", "panel begin drag"}));
}

TEST_F(InputTest, ScreenChangesAreAnnouncedAndOrientationTurnsTheWindow) {
    int changes = 0;
    scene().GetScreen().OnChanged.Subscribe([&](const ScreenInfo&) { ++changes; });
    platform.screen = {400, 300, {0, 0, 400, 300}, 160};
    // The platform's own size and the change reported to the engine are set together so that they
    // describe the same window.
    platform.next.screenChanged = platform.screen;
    engine->RunFrame();
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(scene().GetScreen().IsPortrait());
    // Turning the window swaps 400 x 300 to 300 x 400. The swap arrives as another change, so it
    // is counted after one more frame.
    scene().GetScreen().SetOrientation(Orientation::Portrait);
    engine->RunFrame();
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(scene().GetScreen().IsPortrait());
    EXPECT_EQ(scene().GetScreen().Width(), 300);
}

}  // namespace
}  // namespace engine
