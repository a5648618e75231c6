// Hints on the board: the move-by-move notices, the copies they fly, and the cleanup when the
// player touches the board.
#include "board/board_fixture.h"
#include "controller/controller_fixture.h"

namespace board_test {
namespace {

using controller_test::MakeBoard;

// Seven one-target moves: 2 on 3, 3 on 4, ... 8 on 9.
Data::DeckData SevenHintBoard() {
    // The count stops at seven because the 9S finds no Ten and the Kings find no empty pile.
    // Adding a Ten or an empty string here would change the "of 7" the tests expect.
    return MakeBoard({"2S", "3S", "4S", "5S", "6S", "7S", "8S", "9S", "KH", "KH"});
}

// Runs frames and collects every notice text shown, in order, without repeats.
std::vector<std::string> WatchNotices(BoardTest& test, UI::BoardTextInfo& info, double seconds,
                                      const std::function<void()>& step) {
    // The text is sampled once after each step, and a step is meant to run one frame, so 8 seconds
    // make 480 samples. Only the last entry is compared: a notice that stays up is stored once,
    // but one that returns after another is stored again.
    std::vector<std::string> seen;
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
        step();
        if (info.Alpha() > 0 && (seen.empty() || seen.back() != info.Text()))
            seen.push_back(info.Text());
    }
    (void)test;
    return seen;
}

TEST_F(BoardTest, SevenHintsShowFiveMovesThenSayTheRestAreNotShown) {
    Resume(SevenHintBoard());
    PressButton(0);
    EXPECT_EQ(sound.Count("hint"), 1);
    EXPECT_EQ(Model().MyResult.Hint, 1);
    const std::vector<std::string> seen =
        WatchNotices(*this, Hud().TextInfo(), 8, [this] { RunFrame(); });
    // Five of the seven moves are shown, yet each notice still gives the full total. The closing
    // line stands in for moves 6 and 7.
    EXPECT_EQ(seen,
              (std::vector<std::string>{"Move 1 of 7", "Move 2 of 7", "Move 3 of 7", "Move 4 of 7",
                                        "Move 5 of 7", "Additional moves not shown"}));
    EXPECT_TRUE(Pool().ListCardViewFake().empty()) << "every hint copy went back";
    EXPECT_EQ(Pool().SpawnedCount("FxHint"), 0);
    EXPECT_EQ(Model().MyResult.Moves, 0) << "a hint moves nothing";
}

TEST_F(BoardTest, ATapDuringAHintEndsItAtOnceWithNothingLeftBehind) {
    Resume(SevenHintBoard());
    PressButton(0);
    RunSeconds(0.3);
    ASSERT_FALSE(Pool().ListCardViewFake().empty()) << "a copy is flying";
    // The point is near the corner of the screen and not aimed at a card, so it is the touch
    // itself that has to end the hint.
    Tap({5, 5});
    RunFrames(2);
    EXPECT_TRUE(Pool().ListCardViewFake().empty());
    EXPECT_EQ(Pool().SpawnedCount("FxHint"), 0);
    EXPECT_EQ(Pool().SpawnedCount("CardFakeView"), 0);
    EXPECT_FALSE(Pool().isHint);
    // The copies must be gone within two frames, but the notice is given half a second to fade.
    RunSeconds(0.5);
    EXPECT_EQ(Hud().TextInfo().Alpha(), 0) << "the notice closes";
}

TEST_F(BoardTest, AnyNumberOfHintAndTapCyclesLeavesEveryPoolAtItsBaseline) {
    Resume(SevenHintBoard());
    // The baseline is taken after the board is laid out and before the first hint, so any view a
    // cycle leaves out of its pool shows up as a higher count.
    const int cards = Pool().SpawnedCount("CardObj");
    for (int cycle = 0; cycle < 6; ++cycle) {
        PressButton(0);
        // The waits are 10, 17, 24, 31, 38 and 45 frames, so each tap cuts the hint off at a
        // different point of its flight.
        RunFrames(10 + cycle * 7);
        Tap(CardPoint(CardAt(cycle % 8, -1)));
        ASSERT_TRUE(Settle());
        PressButton(2);  // undo whatever the tap did
        ASSERT_TRUE(Settle());
    }
    EXPECT_EQ(Pool().SpawnedCount("CardObj"), cards);
    EXPECT_EQ(Pool().SpawnedCount("CardFakeView"), 0);
    EXPECT_EQ(Pool().SpawnedCount("FxHint"), 0);
    EXPECT_EQ(static_cast<int>(Pool().ListCardView().size()), cards);
    for (UI::CardView* card : Pool().ListCardView())
        EXPECT_FALSE(card->IsFake()) << "hint copies are never listed with the real cards";
}

TEST_F(BoardTest, TouchRipplesGoBackToTheirPoolWhenTheyHaveFaded) {
    Resume(SevenHintBoard());
    Tap({300, 1500});
    Tap({600, 1500});
    // Both ripples must be out together, so the second tap may not take over the first one's view.
    EXPECT_EQ(Pool().SpawnedCount("FxTouchPanel"), 2);
    RunSeconds(1);
    EXPECT_EQ(Pool().SpawnedCount("FxTouchPanel"), 0);
}

TEST_F(BoardTest, TheOnlyMoveBeingADealFlashesTheStock) {
    // Nothing moves on the board, but the stock still deals.
    Resume(MakeBoard({"KS", "KH", "KD", "KC", "KS", "KH", "KD", "KC", "KS", "KH"},
                     {"5S", "5S", "5S", "5S", "5S", "5S", "5S", "5S", "5S", "5S"}));
    // Ten Kings and no empty pile leave no move on the board. The second list gives the stock one
    // card for each pile, so dealing is the one thing left to suggest.
    PressButton(0);
    RunSeconds(0.5);
    EXPECT_EQ(Hud().TextInfo().Text(), "Deal another set of cards");
    EXPECT_EQ(Pool().SpawnedCount("FxHint"), 1);
    RunSeconds(2.5);
    // About 3 s after the press the flash must be back in its pool.
    EXPECT_EQ(Pool().SpawnedCount("FxHint"), 0);
}

TEST_F(BoardTest, AnEmptyPileHintFlashesThePile) {
    Resume(MakeBoard({"KS", "", "KD", "KC", "KS", "KH", "KD", "KC", "KS", "KH"}));
    PressButton(0);
    RunSeconds(0.3);
    // Pile 1 is the empty one, and any King may go there. The value is read 0.3 s into the flash,
    // while it is still bright; after the longer wait it must be back to exactly 0.
    float brightest = Hud().GetPileView(1)->HintAlpha();
    EXPECT_GT(brightest, 0.5f);
    RunSeconds(2.5);
    EXPECT_EQ(Hud().GetPileView(1)->HintAlpha(), 0);
}

}  // namespace
}  // namespace board_test
