// The idle outline: after the idle time a pulsing outline picks out a card that can move, and
// any touch of the board takes it away.
#include "board/board_fixture.h"
#include "board/idle_hint_view.h"
#include "controller/controller_fixture.h"

namespace board_test {
namespace {

using controller_test::MakeBoard;

class IdleHintTest : public BoardTest {
  protected:
    UI::IdleHintView& Idle() { return *Hud().Object().GetComponent<UI::IdleHintView>(); }
    // The game clock (and with it the idle timer) runs once the player has played.
    void StartPlaying(Data::DeckData deck) {
        Resume(std::move(deck));
        Hud().IsGameStarted = true;
        Controller().ResetTimeInteractGame();
    }
    void WaitIdle() {
        RunSeconds(Config::ConfigManager::Instance().SettingConfig.TimeInteractGame + 0.5);
    }
    engine::Rect FrameBounds() {
        engine::SceneObject* frame = Hud().DragHolderTrans().Find("IdleHint");
        return frame ? frame->Transform().WorldBounds() : engine::Rect{};
    }
};

TEST_F(IdleHintTest, AppearsOnlyAfterTheIdleTimeAndFramesTheMovableCardWithItsStack) {
    // 5S-4S on pile 0 can go onto the 6S of pile 1: the outline covers both cards.
    StartPlaying(MakeBoard({"KH 5S 4S", "6S", "KH", "KH", "KH", "KH", "KH", "KH", "KH", "KH"}));
    RunSeconds(Config::ConfigManager::Instance().SettingConfig.TimeInteractGame - 1);
    EXPECT_FALSE(Idle().IsShown()) << "not before the idle time";
    RunSeconds(1.5);
    ASSERT_TRUE(Idle().IsShown());
    const int five = CardAt(0, 1);
    EXPECT_EQ(Idle().CardId(), five);

    const engine::Rect frame = FrameBounds();
    const engine::Rect top = View(five)->Object().Transform().WorldBounds();
    const engine::Rect last = View(CardAt(0, 2))->Object().Transform().WorldBounds();
    EXPECT_LE(frame.x, top.x);
    EXPECT_GE(frame.x + frame.width, top.x + top.width);
    EXPECT_GE(frame.y + frame.height, top.y + top.height) << "above the Five's top edge";
    EXPECT_LE(frame.y, last.y) << "below the Four's bottom edge";
    EXPECT_EQ(Model().MyResult.Moves, 0) << "the outline moves nothing";
    EXPECT_EQ(sound.Count("hint"), 0) << "and is silent";
}

TEST_F(IdleHintTest, ATouchTakesItAwayAndItReturnsAfterTheNextIdleSpell) {
    StartPlaying(MakeBoard({"KH 5S 4S", "6S", "KH", "KH", "KH", "KH", "KH", "KH", "KH", "KH"}));
    WaitIdle();
    ASSERT_TRUE(Idle().IsShown());
    // Pressing a card that cannot move still counts as touching the board.
    Tap(CardPoint(CardAt(2, 0)));
    RunFrames(2);
    EXPECT_FALSE(Idle().IsShown());
    WaitIdle();
    EXPECT_TRUE(Idle().IsShown());
}

TEST_F(IdleHintTest, ABoardWithNoMoveShowsNothing) {
    StartPlaying(MakeBoard({"KH", "KH", "KH", "KH", "KH", "KH", "KH", "KH", "KH", "KH"}));
    WaitIdle();
    EXPECT_FALSE(Idle().IsShown());
    EXPECT_EQ(Idle().CardId(), -1);
}

TEST_F(IdleHintTest, AMoveBeyondTheIdleTimeEndsTheOutlineAndTheCardStillMoves) {
    StartPlaying(MakeBoard({"KH 5S 4S", "6S", "KH", "KH", "KH", "KH", "KH", "KH", "KH", "KH"}));
    WaitIdle();
    ASSERT_TRUE(Idle().IsShown());
    DragCard(CardAt(0, 1), PileDropPoint(1));
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(Idle().IsShown());
    EXPECT_EQ(Model().GetPileDataOnDeck(1)->Count(), 3) << "the outline never gets in the way";
}

}  // namespace
}  // namespace board_test
