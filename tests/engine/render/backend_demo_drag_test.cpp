// The engine demo played headless with scripted pointer input, through the same frame function
// the window uses.
#include <gtest/gtest.h>

#include "engine/audio.h"
#include "engine/backend/headless/headless_platform.h"
#include "tools/engine_demo/demo_board.h"
#include "tools/engine_demo/demo_frame.h"

namespace demo {
namespace {

class DemoDrag : public ::testing::Test {
  protected:
    DemoDrag() : platform_(Options()), board_(platform_.Screen()) {}

    static engine::backend::HeadlessOptions Options() {
        engine::backend::HeadlessOptions options;
        options.screen = {540, 960, {0, 0, 540, 960}, 160};
        options.draw = true;
        return options;
    }
    // Runs frames until `frame` (exclusive) has been reached.
    void RunUntil(int frame) {
        while (platform_.Frame() < frame) {
            ASSERT_EQ(RunDemoFrame(platform_, board_), FrameResult::Continue);
            platform_.WaitForNextFrame();
        }
    }
    engine::backend::HeadlessPlatform platform_;
    DemoBoard board_;
};

TEST_F(DemoDrag, ACardDroppedOnAnotherSettlesOnItWithASound) {
    platform_.AudioDevice().SetRecording(true);
    const engine::Vec2 target = board_.CardCentre(6);
    platform_.Drag(2, board_.CardCentre(0), target, 10);
    RunUntil(12);
    EXPECT_EQ(board_.StackedOn(0), -1) << "still held";
    (void)platform_.AudioDevice().TakePeak();
    RunUntil(14);
    EXPECT_EQ(board_.StackedOn(0), 6);
    EXPECT_GT(platform_.AudioDevice().TakePeak(), 1000) << "the drop is heard";
    RunUntil(40);
    EXPECT_TRUE(board_.IsSettled(platform_.Now()));
    EXPECT_GT(board_.CardCentre(0).y, target.y) << "it rests a little below the card it is on";
    EXPECT_NEAR(board_.CardCentre(0).x, target.x, 0.5f);
    EXPECT_EQ(board_.Status(), "Dropped A\xE2\x99\xA0 on 6\xE2\x99\xA6");
}

TEST_F(DemoDrag, ACardDroppedOnTheTableGoesHome) {
    const engine::Vec2 home = board_.CardCentre(3);
    platform_.Drag(1, home, {270, 780}, 6);
    RunUntil(40);
    EXPECT_EQ(board_.StackedOn(3), -1);
    EXPECT_NEAR(board_.CardCentre(3).x, home.x, 0.5f);
    EXPECT_NEAR(board_.CardCentre(3).y, home.y, 0.5f);
}

TEST_F(DemoDrag, ASwipeTurnsThePageAndAShortOneSnapsBack) {
    platform_.Drag(1, {500, 740}, {400, 740}, 4);  // less than a fifth of the width
    RunUntil(30);
    EXPECT_EQ(board_.Page(), 0);
    platform_.Drag(30, {500, 740}, {100, 740}, 4);
    RunUntil(60);
    EXPECT_EQ(board_.Page(), 1);
    EXPECT_LT(board_.CardCentre(0).x, 0) << "page one has slid off to the left";
}

TEST_F(DemoDrag, TheButtonDealsOnlyWhenReleasedOnIt) {
    platform_.Drag(1, board_.CardCentre(0), board_.CardCentre(1), 3);
    platform_.Drag(10, board_.ButtonCentre(), {board_.ButtonCentre().x, 100}, 3);  // slides off
    RunUntil(30);
    EXPECT_EQ(board_.StackedOn(0), 1);
    platform_.Tap(30, board_.ButtonCentre());
    RunUntil(80);
    EXPECT_EQ(board_.StackedOn(0), -1) << "a new deal lays every card out again";
    EXPECT_EQ(board_.Status(), "Dealt again (1)");
}

TEST_F(DemoDrag, LosingFocusMidDragDropsTheCard) {
    platform_.AtFrame(1,
                      engine::PointerEvent{engine::PointerEvent::Kind::Down, board_.CardCentre(0)});
    platform_.AtFrame(2,
                      engine::PointerEvent{engine::PointerEvent::Kind::Move, board_.CardCentre(1)});
    RunUntil(3);
    platform_.SetFocused(false);
    RunUntil(30);
    EXPECT_EQ(board_.StackedOn(0), 1);
    EXPECT_TRUE(board_.IsSettled(platform_.Now()));
}

}  // namespace
}  // namespace demo
