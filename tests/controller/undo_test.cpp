// Undo of every kind of step, played through the headless views: each must give back the board
// and the score exactly as they were.
#include "controller_fixture.h"

namespace controller_test {
namespace {

// The # marks a card that lies face down. Dragging 5S onto 6H uncovers 8D, which turns up and
// earns AmountAddScorePlay, so the undo has three things to reverse: the card's place, the face of
// 8D and the points. The move and undo counters stay as a record of what was done.
TEST_F(ControllerTest, UndoOfAMoveThatTurnedACardUpTurnsItDownAndTakesThePointsBack) {
    Install(MakeBoard({"#2H #8D 5S", "6H"}));
    const std::string before = BoardJsonWithoutLastPile();
    ASSERT_TRUE(view->DragCardToPile(CardAt(0, -1), 1));
    Settle();
    ASSERT_EQ(Model().MyResult.PlayScore, Settings().AmountAddScorePlay);
    view->PressUndo();
    Settle();
    EXPECT_EQ(BoardJsonWithoutLastPile(), before);
    EXPECT_EQ(Model().MyResult.PlayScore, 0);
    EXPECT_EQ(Model().MyResult.Moves, 1) << "undo never lowers the move counter";
    EXPECT_EQ(Model().MyResult.Undo, 1);
    EXPECT_TRUE(Model().gameState.moveHistory.empty());
    EXPECT_TRUE(Controller().IsCanHint() && Controller().IsCanRedo());
    EXPECT_TRUE(view->IsGameStarted());
}

// Here 8S and 7S move together and 9H was already open, so nothing turns up. The undo must bring
// back both cards in order and must not turn 9H down, as it would if it treated every source pile
// alike.
TEST_F(ControllerTest, UndoOfAMoveOntoAnEmptyPileLeavesTheSourceAsItWas) {
    Install(MakeBoard({"9H 8S 7S", ""}));
    const std::string before = BoardJsonWithoutLastPile();
    ASSERT_TRUE(view->DragCardToPile(CardAt(0, 1), 1));
    Settle();
    view->PressUndo();
    Settle();
    EXPECT_EQ(BoardJsonWithoutLastPile(), before);
}

// Twenty stock cards make two deals of ten, one card for each pile. Dealing again after the undo
// must give the same board as before, which fails if the undo puts the ten cards back in reverse.
TEST_F(ControllerTest, UndoOfADealReturnsTheCardsInOrderAndTheSameDealFollows) {
    std::vector<std::string> stock;
    for (const char* card : {"AH", "2H", "3H", "4H", "5H", "6H", "7H", "8H", "9H", "TH",
                             "JD", "QD", "KD", "AD", "2D", "3D", "4D", "5D", "6D", "7D"})
        stock.emplace_back(card);
    Install(MakeBoard({"KS", "KS", "KS", "KS", "KS", "KS", "KS", "KS", "KS", "KS"}, stock));
    const std::string before = BoardJson();
    ASSERT_TRUE(view->TapStock());
    Settle();
    const std::string dealt = BoardJson();
    view->PressUndo();
    Settle();
    EXPECT_EQ(BoardJson(), before) << "the exact board, pile fields of the stock cards included";
    EXPECT_EQ(Model().TotalStockDeck, 2);
    EXPECT_EQ(view->stockViews, 2);
    EXPECT_TRUE(Controller().IsCanHint());
    ASSERT_TRUE(view->TapStock());
    Settle();
    EXPECT_EQ(BoardJson(), dealt);
}

// The Ace completes the run on pile 0, so the history gets a move step and a run step. Undoing
// only the run would leave thirteen cards in sequence on the pile, a state play never rests in, so
// one press takes back both.
TEST_F(ControllerTest, UndoOfARunBringsItBackAndTakesBackTheMoveThatCompletedIt) {
    Install(MakeBoard({"#4D KS QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S", "#9H AS"}));
    const std::string before = BoardJsonWithoutLastPile();
    ASSERT_TRUE(view->DragCardToPile(CardAt(1, -1), 0));
    Settle();
    // The run has left and only 4D remains in the pile.
    ASSERT_EQ(Model().GetPileDataOnDeck(0)->Count(), 1);
    // The run pays AmountScorePack once. AmountAddScorePlay comes twice: for 9H, uncovered by the
    // move, and for 4D, uncovered when the run leaves.
    ASSERT_EQ(Model().MyResult.PlayScore,
              Settings().AmountScorePack + 2 * Settings().AmountAddScorePlay);
    view->PressUndo();
    Settle();
    EXPECT_EQ(BoardJsonWithoutLastPile(), before);
    EXPECT_EQ(Model().MyResult.PlayScore, 0);
    EXPECT_EQ(Model().MyResult.Undo, 1) << "one press, two steps";
    EXPECT_TRUE(Model().gameState.moveHistory.empty());
    EXPECT_TRUE(Model().DeckData.ListFoundation[0].IsEmpty());
    // The sound plays once for each step taken back, while the Undo counter above rises once for
    // each press.
    EXPECT_EQ(std::count(view->sounds.begin(), view->sounds.end(), "undo"), 2);
}

// The first stock card goes to pile 0, so AS lands on 2S and completes the run in the middle of
// the deal. One undo must return the run, then all ten cards, and count the stock deal as
// available again.
TEST_F(ControllerTest, ARunCompletedByADealIsUndoneTogetherWithTheDeal) {
    Install(MakeBoard({"#5D KS QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S", "KH", "KH", "KH", "KH", "KH",
                       "KH", "KH", "KH", "KH"},
                      {"AS", "AH", "AH", "AH", "AH", "AH", "AH", "AH", "AH", "AH"}));
    const std::string before = BoardJsonWithoutLastPile();
    ASSERT_TRUE(view->TapStock());
    Settle();
    view->PressUndo();
    Settle();
    EXPECT_EQ(BoardJsonWithoutLastPile(), before);
    EXPECT_EQ(Model().MyResult.PlayScore, 0);
    EXPECT_EQ(Model().TotalStockDeck, 1);
}

TEST_F(ControllerTest, UndoWithAnEmptyHistoryShowsANoticeAndCostsNothing) {
    Install(MakeBoard({"KS"}));
    // A score above zero makes any charge for the useless press visible.
    Model().MyResult.PlayScore = 50;
    const std::string before = BoardJson();
    view->PressUndo();
    Settle();
    EXPECT_EQ(view->notices, (std::vector<std::string>{"No more move!"}));
    EXPECT_EQ(BoardJson(), before);
    EXPECT_EQ(Model().MyResult.PlayScore, 50);
    EXPECT_TRUE(Controller().IsCanHint());
}

// There is no Settle between the drag and the press, so the press arrives while the card is in
// flight. It is dropped rather than queued: after settling, the move still stands and its history
// step is still there.
TEST_F(ControllerTest, UndoIsIgnoredWhileAnActionIsStillAnimating) {
    Install(MakeBoard({"9H 8S", "9S"}));
    ASSERT_TRUE(view->DragCardToPile(CardAt(0, -1), 1));
    view->PressUndo();  // the glide has not ended
    Settle();
    EXPECT_EQ(Model().GetPileDataOnDeck(1)->Count(), 2);
    EXPECT_EQ(Model().gameState.moveHistory.size(), 1u);
}

TEST_F(ControllerTest, ADamagedHistoryStepIsLoggedAndPlayGoesOn) {
    Install(MakeBoard({"9H 8S", "9S"}));
    // Two steps that play could not have recorded here: one names card 77, which this board does
    // not hold, the other claims a finished run while no foundation has one.
    Model().gameState.moveHistory.push_back({77, 1, false, Data::CardStatus::Open});
    Model().gameState.moveHistory.push_back({12, 0, true, Data::CardStatus::Open});
    const std::string before = BoardJson();
    engine::LogCapture capture;
    view->PressUndo();
    Settle();
    view->PressUndo();
    Settle();
    EXPECT_EQ(BoardJson(), before);
    // A failed step must still release the input flags, or hint and redo would stay blocked for
    // the rest of the deal.
    EXPECT_TRUE(Controller().IsCanHint() && Controller().IsCanRedo());
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "undo step of card 77"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "no run to bring back"));
}

TEST_F(ControllerTest, UndoOfARunTakesBackItsOwnFoundationEvenWithGaps) {
    Data::DeckData deck = MakeBoard({"#4D KH QH JH TH 9H 8H 7H 6H 5H 4H 3H 2H", "#9D AH"}, {}, 2);
    // MakeBoard fills slots 0 and 1. The swap leaves slot 1 empty between two full ones, so the
    // new run lands there and not after the last full slot. An undo that simply emptied the last
    // full foundation would take the run in slot 2 instead.
    deck.ListFoundation[2].ListCard.swap(deck.ListFoundation[1].ListCard);  // slots 0 and 2
    Install(std::move(deck));
    ASSERT_TRUE(view->DragCardToPile(CardAt(1, -1), 0));
    Settle();
    ASSERT_EQ(Model().DeckData.ListFoundation[1].ListCard.size(), 13u) << "the first empty slot";
    view->PressUndo();
    Settle();
    EXPECT_TRUE(Model().DeckData.ListFoundation[1].IsEmpty());
    EXPECT_EQ(Model().DeckData.ListFoundation[2].ListCard.size(), 13u);
    EXPECT_EQ(Model().GetPileDataOnDeck(1)->GetLastCardRealTime()->NumberID, ParseNumberId("AH"));
}

}  // namespace
}  // namespace controller_test
