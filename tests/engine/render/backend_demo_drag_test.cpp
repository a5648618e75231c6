// The engine demo played headless through the engine's frame loop with scripted pointer input:
// real scene objects, layouts, tweens, input routing and drawing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/audio.h"
#include "engine/backend/headless/headless_platform.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/scene_object.h"
#include "engine/widgets.h"
#include "tools/engine_demo/demo_card.h"
#include "tools/engine_demo/demo_table.h"

namespace demo {
namespace {

// The safe area spans the whole screen, so no inset shifts the layout. Drawing is switched on
// because the picture test needs a Screenshot.
engine::backend::HeadlessOptions Options(int width, int height) {
    engine::backend::HeadlessOptions options;
    options.screen = {width, height, {0, 0, width, height}, 160};
    options.draw = true;
    return options;
}

// A fresh platform, engine and table for each test. Input is scripted on the platform by frame
// number, and RunUntil then plays it through the engine.
class DemoDrag : public ::testing::Test {
  protected:
    // The callback captures this before quit_ has been initialised, which works because it runs
    // later, on a Back key. A call during BuildDemoTable would be overwritten by the initialiser
    // of quit_.
    explicit DemoDrag(int width = 540, int height = 960)
        : platform_(Options(width, height)),
          engine_(platform_),
          table_(BuildDemoTable(engine_.GetScene(), [this] { quit_ = true; })) {}

    // The argument is an absolute frame number, not a count, and that frame itself has not run on
    // return. RunUntil(12) from the start plays frames 0 to 11, and a number already reached runs
    // nothing.
    void RunUntil(int frame) {
        while (platform_.Frame() < frame) {
            engine_.RunFrame();
            platform_.WaitForNextFrame();
        }
    }
    engine::Vec2 Centre(int card) const { return table_.ScreenCentre(table_.Card(card).Object()); }

    // Declaration order matters: the engine is built on the platform and the table in the engine's
    // scene, so destruction takes them down in reverse.
    engine::backend::HeadlessPlatform platform_;
    engine::Engine engine_;
    DemoTable& table_;
    bool quit_ = false;
};

TEST_F(DemoDrag, ACardDroppedOnAnotherSettlesOnItWithASound) {
    const engine::Vec2 target = Centre(6);
    // The press falls on frame 2, the ten moves on frames 3 to 12 and the release on 13. Stopping
    // before frame 12 therefore catches the card still held, one move short of the target, hence
    // the tolerance of 40.
    platform_.Drag(2, Centre(0), target, 10);
    RunUntil(12);
    EXPECT_TRUE(table_.Card(0).IsHeld());
    EXPECT_NEAR(Centre(0).x, target.x, 40) << "the held card follows the pointer";
    (void)platform_.AudioDevice().TakePeak();
    RunUntil(15);
    EXPECT_EQ(table_.Card(0).StackedOn(), &table_.Card(6));
    // The peak was emptied just before frame 12, so this reading covers frames 12 to 14, which
    // include the release on 13.
    EXPECT_GT(platform_.AudioDevice().TakePeak(), 1000) << "the drop is heard";
    RunUntil(45);
    EXPECT_TRUE(table_.IsSettled());
    EXPECT_GT(Centre(0).y, target.y + 10) << "it rests a little below the card it is on";
    EXPECT_NEAR(Centre(0).x, target.x, 0.5f);
    EXPECT_EQ(table_.Status(), "Dropped A\xE2\x99\xA0 on 6\xE2\x99\xA6");
}

TEST_F(DemoDrag, NeighboursKeepTheirPlacesWhileACardIsHeld) {
    const engine::Vec2 before = Centre(1);
    // No release is scripted, so the card is still held when its neighbour is measured. A layout
    // that closed the gap at once would move card 1.
    platform_.AtFrame(1, engine::PointerEvent{engine::PointerEvent::Kind::Down, Centre(0)});
    platform_.AtFrame(2, engine::PointerEvent{engine::PointerEvent::Kind::Move, {100, 850}});
    RunUntil(10);
    ASSERT_TRUE(table_.Card(0).IsHeld());
    EXPECT_EQ(Centre(1), before);
}

TEST_F(DemoDrag, ACardDroppedOnTheTableGoesBackToItsSlot) {
    const engine::Vec2 home = Centre(3);
    platform_.Drag(1, home, {270, 800}, 6);
    RunUntil(40);
    EXPECT_EQ(table_.Card(3).StackedOn(), nullptr);
    // Position alone could match by chance; the parent's name shows that the card was put back
    // into the slot hierarchy.
    EXPECT_EQ(table_.Card(3).Object().Parent()->Name(), "Slot");
    EXPECT_NEAR(Centre(3).x, home.x, 0.5f);
    EXPECT_NEAR(Centre(3).y, home.y, 0.5f);
}

TEST_F(DemoDrag, ASwipeTurnsThePageAndAShortOneSnapsBack) {
    const float y = Centre(15).y + 2;           // between two rows of cards: on the table itself
    // 60 px over 30 moves is 2 px a frame, and a fifth of the 540 px page is 108 px, so neither
    // speed nor distance should turn the page.
    platform_.Drag(1, {530, y}, {470, y}, 30);  // slow, and less than a fifth of the width
    RunUntil(60);
    EXPECT_EQ(table_.Pager().CurrentPage(), 0);
    const float before = Centre(0).x;
    // Frame 60 is the next one to run, so the press is not missed. This swipe covers 430 px in
    // four moves.
    platform_.Drag(60, {530, y}, {100, y}, 4);
    RunUntil(100);
    EXPECT_EQ(table_.Pager().CurrentPage(), 1);
    EXPECT_EQ(table_.Status(), "Page 2 of 2");
    EXPECT_NEAR(Centre(0).x, before - 540, 1) << "page one has slid off by one page width";
}

TEST_F(DemoDrag, TheButtonDealsOnlyWhenReleasedOnIt) {
    const engine::Vec2 button = table_.ScreenCentre(table_.Button());
    // Stacks card 0 first, released on frame 5, so that the later deal has something to undo. The
    // second drag starts on frame 10, after this one has ended.
    platform_.Drag(1, Centre(0), Centre(1), 3);
    platform_.Drag(10, button, {button.x, 300}, 3);  // slides off before the release
    RunUntil(30);
    EXPECT_EQ(table_.Deals(), 0);
    EXPECT_EQ(table_.Card(0).StackedOn(), &table_.Card(1));
    platform_.Tap(30, button);
    RunUntil(80);
    EXPECT_EQ(table_.Deals(), 1);
    EXPECT_EQ(table_.Card(0).StackedOn(), nullptr) << "a new deal lays every card out again";
    EXPECT_TRUE(table_.IsSettled());
}

TEST_F(DemoDrag, LosingFocusMidDragDropsTheCardWhereItIs) {
    platform_.AtFrame(1, engine::PointerEvent{engine::PointerEvent::Kind::Down, Centre(0)});
    platform_.AtFrame(2, engine::PointerEvent{engine::PointerEvent::Kind::Move, Centre(1)});
    // Frames 0 to 2 have run, so the move onto card 1 has been delivered. With no release
    // scripted, the focus loss is what ends the drag.
    RunUntil(3);
    platform_.SetFocused(false);
    RunUntil(30);
    EXPECT_FALSE(table_.Card(0).IsHeld());
    EXPECT_EQ(table_.Card(0).StackedOn(), &table_.Card(1));
}

TEST_F(DemoDrag, TurningTheScreenRefitsTheCardsAndUnstacksThem) {
    platform_.Drag(1, Centre(0), Centre(1), 3);
    RunUntil(25);
    ASSERT_EQ(table_.Card(0).StackedOn(), &table_.Card(1));
    // Passing false asks for landscape, turning 540x960 into 960x540. The stack is asserted
    // beforehand, as otherwise the null check below would prove nothing.
    platform_.Rotate(false);
    RunUntil(30);
    EXPECT_EQ(table_.Card(0).StackedOn(), nullptr);
    const engine::Rect viewport = table_.Viewport().Transform().WorldBounds();
    for (int card : {0, 4, 15, 19}) {
        const engine::Rect bounds = table_.Card(card).Object().Transform().WorldBounds();
        EXPECT_GE(bounds.x, viewport.x) << card;
        EXPECT_LE(bounds.x + bounds.width, viewport.x + viewport.width) << card;
        EXPECT_GE(bounds.y, viewport.y) << card;
        EXPECT_LE(bounds.y + bounds.height, viewport.y + viewport.height) << card;
    }
}

TEST_F(DemoDrag, BackQuits) {
    // RunUntil(5) plays frame 3, where the key arrives, and one more. The flag is set by the
    // callback handed to BuildDemoTable.
    platform_.PressKey(3, engine::Key::Back);
    RunUntil(5);
    EXPECT_TRUE(quit_);
}

// A small picture of the demo after a drop, compared with a committed reference that was
// checked by eye. SPIDER_UPDATE_REFERENCE=1 writes a new one after an intended change.
class DemoPicture : public DemoDrag {
  protected:
    // Half the width and height of the other tests, so positions here must come from Centre; fixed
    // coordinates such as {270, 800} would lie off this screen.
    DemoPicture() : DemoDrag(270, 480) {}
};

TEST_F(DemoPicture, MatchesTheReferenceAfterADrop) {
    platform_.Drag(2, Centre(0), Centre(6), 6);
    RunUntil(40);
    std::optional<engine::ImageData> shot = platform_.Screenshot();
    ASSERT_TRUE(shot);
    const std::string reference = std::string(SPIDER_RENDER_REFERENCE_DIR) + "/demo_table.png";
    // Any value counts, even an empty one, since just the variable's presence is tested. After
    // writing, the test goes on to load and compare the file, so an update run also checks the PNG
    // round trip.
    if (std::getenv("SPIDER_UPDATE_REFERENCE") != nullptr) {
        ASSERT_TRUE(engine::Image::SavePng(reference, *shot));
    }
    std::optional<engine::ImageData> expected = engine::Image::LoadFile(reference);
    ASSERT_TRUE(expected) << "missing " << reference;
    // Bytes are compared exactly, without tolerance: one changed channel of one pixel fails the
    // test.
    if (expected->rgba != shot->rgba) {
        const std::string written = std::filesystem::absolute("demo_table_actual.png").string();
        (void)engine::Image::SavePng(written, *shot);
        FAIL() << "the demo differs from " << reference << "; this run's picture is " << written;
    }
}

}  // namespace
}  // namespace demo
