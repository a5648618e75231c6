// Moves, flips, deals, runs to the foundations and the win, played through the headless views.
#include "controller_fixture.h"

namespace controller_test {
namespace {

// One row of the rank rule table: what the target pile holds and whether a Five of Spades may go
// there.
struct RankCase {
    // Becomes the suffix of the generated test's name, so it must be unique and use only letters,
    // digits or underscores; googletest rejects spaces and punctuation.
    const char* name;
    const char* target;  // the target pile's text ("" for an empty pile)
    bool allowed;
};

// Joins the controller fixture with googletest's parameter interface, which gives the test both
// the board helpers and GetParam().
class RankRuleTest : public ControllerTest, public ::testing::WithParamInterface<RankCase> {};

// A card goes onto a card one rank higher of either colour, or onto an empty pile. A refused move
// must leave both the board and the history untouched.
TEST_P(RankRuleTest, MoveFollowsRankNotSuit) {
    Install(MakeBoard({"#KD 5S", GetParam().target}));
    const std::string before = BoardJson();
    // Index -1 takes the last card of the pile. The ID is read before the move, because afterwards
    // the card is no longer at this position.
    const int five = CardAt(0, -1);
    // The callbacks must agree with the return value: an allowed move runs only the first, a
    // refused one only the second.
    bool completed = false, failed = false;
    const bool moved = Controller().RequestMoveCardToNewPile(
        five, 1, false, [&] { completed = true; }, [&] { failed = true; });
    EXPECT_EQ(moved, GetParam().allowed);
    EXPECT_EQ(completed, GetParam().allowed);
    EXPECT_EQ(failed, !GetParam().allowed);
    if (!GetParam().allowed) {
        EXPECT_EQ(BoardJson(), before);
        EXPECT_TRUE(Model().gameState.moveHistory.empty());
    } else {
        EXPECT_EQ(Model().GetPileDataOnDeck(1)->GetLastCardRealTime()->ID, five);
        EXPECT_EQ(Model().MyResult.Moves, 0) << "the request itself counts no move";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RankRuleTest,
                         ::testing::Values(RankCase{"SixOfOtherSuit", "6H", true},
                                           RankCase{"SixOfSameSuit", "6S", true},
                                           RankCase{"Seven", "7H", false},
                                           RankCase{"Four", "4S", false},
                                           RankCase{"EmptyPile", "", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Picks up the Eight at index 2, with the Seven and Six lying on it. The target grows from one
// card to four, and the face-down Two and the Nine stay behind.
TEST_F(ControllerTest, MovingTheMiddleOfARunCarriesTheCardsAboveInOrder) {
    Install(MakeBoard({"#2H 9S 8S 7S 6S", "9D"}));
    const int eight = CardAt(0, 2), seven = CardAt(0, 3), six = CardAt(0, 4);
    ASSERT_TRUE(Controller().RequestMoveCardToNewPile(eight, 1, false, nullptr, nullptr));
    const Data::PileData& target = *Model().GetPileDataOnDeck(1);
    ASSERT_EQ(target.Count(), 4);
    EXPECT_EQ(target.ListCardInPile[1]->ID, eight);
    EXPECT_EQ(target.ListCardInPile[2]->ID, seven);
    EXPECT_EQ(target.ListCardInPile[3]->ID, six);
    EXPECT_EQ(Model().GetPileDataOnDeck(0)->Count(), 2);
    // Ranks count from 0 for the Ace, so 8 is the Nine.
    EXPECT_EQ(Model().GetPileDataOnDeck(0)->GetLastCardRealTime()->GetRank(), 8);
    // The three cards make a single step, which names the lowest card moved and the pile it came
    // from. One undo can then take the whole run back.
    ASSERT_EQ(Model().gameState.moveHistory.size(), 1u);
    EXPECT_EQ(Model().gameState.moveHistory[0],
              (Data::StepUserMove{eight, 0, false, Data::CardStatus::Open}))
        << "the Nine under the run was face up";
}

// The first move uncovers a face-down Two, so its step stores Close. The second lifts the Six
// together with the Five now lying on it, which empties pile 1; with no card left to uncover, the
// step stores Open.
TEST_F(ControllerTest, TheStepRecordsTheExposedCardsStatusAndOpenForAnEmptiedPile) {
    Install(MakeBoard({"#2H 5S", "6H", "7D"}));
    ASSERT_TRUE(Controller().RequestMoveCardToNewPile(CardAt(0, -1), 1, false, nullptr, nullptr));
    ASSERT_TRUE(Controller().RequestMoveCardToNewPile(CardAt(1, 0), 2, false, nullptr, nullptr));
    ASSERT_EQ(Model().gameState.moveHistory.size(), 2u);
    EXPECT_EQ(Model().gameState.moveHistory[0].ParentStatus, Data::CardStatus::Close);
    EXPECT_EQ(Model().gameState.moveHistory[1].ParentStatus, Data::CardStatus::Open);
}

TEST_F(ControllerTest, TurningUpAFaceDownCardScoresOnce) {
    Install(MakeBoard({"#2H 5S", "6H"}));
    std::vector<std::tuple<int, Data::CardStatus, bool>> statusEvents;
    Controller().OnStatusCardChange.Subscribe([&](int id, Data::CardStatus status, bool flipped) {
        statusEvents.emplace_back(id, status, flipped);
    });
    // Goes through the view, unlike the direct requests above, so the move is also counted and the
    // uncovered card is turned up.
    ASSERT_TRUE(view->DragCardToPile(CardAt(0, -1), 1));
    Settle();
    EXPECT_EQ(Model().MyResult.PlayScore, Settings().AmountAddScorePlay);
    EXPECT_EQ(Model().MyResult.Moves, 1);
    EXPECT_TRUE(Model().GetPileDataOnDeck(0)->GetLastCardRealTime()->IsOpen());
    // The card is already face up. The second check still sends a status event, but with the
    // flipped flag false and without adding to the score.
    Controller().RecheckToOpenLastCardInPile(0, true);
    EXPECT_EQ(Model().MyResult.PlayScore, Settings().AmountAddScorePlay);
    ASSERT_EQ(statusEvents.size(), 2u);
    EXPECT_TRUE(std::get<2>(statusEvents[0]));
    EXPECT_FALSE(std::get<2>(statusEvents[1]));
    EXPECT_TRUE(Controller().IsCanHint()) << "the move's last continuation unlocks the buttons";
}

TEST_F(ControllerTest, ADealGivesOneCardToEachPileInOrderAndCountsOneMove) {
    // Every pile holds a card, so none is empty when dealing. Six stock cards are fewer than a
    // full row of ten but still count as one deal.
    Install(MakeBoard({"KS", "KS", "KS", "KS", "KS", "KS", "KS", "KS", "KS", "KS"},
                      {"AH", "2H", "3H", "4H", "5H", "6H"}));
    ASSERT_EQ(Model().TotalStockDeck, 1);
    std::vector<int> dealtTo;
    ASSERT_TRUE(view->TapStock());
    // Counted before Settle, so this shows the cards already in their piles in the model when the
    // tap returns.
    for (int p = 0; p < 10; ++p)
        dealtTo.push_back(Model().GetPileDataOnDeck(p)->Count());
    EXPECT_EQ(dealtTo, (std::vector<int>{2, 2, 2, 2, 2, 2, 1, 1, 1, 1}));
    // The stock is dealt in the order listed: the Ace goes to pile 0 and the Six, as the sixth
    // card, to pile 5.
    EXPECT_EQ(Model().GetPileDataOnDeck(5)->GetLastCardRealTime()->NumberID, ParseNumberId("6H"));
    EXPECT_EQ(Model().MyResult.Moves, 1);
    // In a deal's step the second number is how many piles got a card, 6 here, whereas a card move
    // stores the source pile there. Undo has to take back exactly that many cards.
    EXPECT_EQ(Model().gameState.moveHistory.back(),
              (Data::StepUserMove{-99, 6, false, Data::CardStatus::Open}))
        << "a short deal records the piles it reached";
    Settle();
    EXPECT_TRUE(Controller().IsCanHint());
    EXPECT_FALSE(view->TapStock()) << "no deals left";
    view->PressUndo();
    Settle();
    for (int p = 0; p < 10; ++p)
        EXPECT_EQ(Model().GetPileDataOnDeck(p)->Count(), 1) << "pile " << p;
    EXPECT_EQ(Model().GetStockData().Count(), 6);
}

TEST_F(ControllerTest, RestrictedDealingRefusesWithAnEmptyPile) {
    Model().ChangeUnrestrictedDeal(true);
    // Only two of the ten piles are filled, so the other eight are the empty spots that block the
    // deal.
    Install(MakeBoard({"KS", "KS"}, {"AH", "2H"}));
    const std::string before = BoardJson();
    bool failed = false;
    Controller().RequestClickOnStockCard(
        nullptr, [&] { failed = true; }, true);
    EXPECT_TRUE(failed);
    EXPECT_EQ(BoardJson(), before);
    EXPECT_EQ(Model().TotalStockDeck, 1);
    ASSERT_EQ(view->notices.size(), 1u);
    EXPECT_EQ(view->notices[0], "Fill all Empty Card spots before dealing");
    // A refusal must unlock the buttons again, or the player could not go on after the message.
    EXPECT_TRUE(Controller().IsCanHint());
}

// With no stock left the request runs neither callback, so a caller must not count on either one
// to finish its own work. The buttons still end up unlocked.
TEST_F(ControllerTest, DealingWithNoDealsLeftChangesNothing) {
    Install(MakeBoard({"KS"}));
    bool failed = false;
    int completed = 0;
    Controller().RequestClickOnStockCard([&](auto) { ++completed; }, [&] { failed = true; }, false);
    EXPECT_FALSE(failed);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(Model().gameState.moveHistory.empty());
    EXPECT_TRUE(Controller().IsCanHint());
}

// Pile 0 holds a face-down Five and a run from King to Two; the dealt Ace of Spades completes it.
// The Aces of Hearts land on Kings and complete nothing.
TEST_F(ControllerTest, ARunCompletedByADealLeavesAtOnceAndTheDealStaysCounted) {
    Install(MakeBoard({"#5D KS QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S", "KH", "KH", "KH", "KH", "KH",
                       "KH", "KH", "KH", "KH"},
                      {"AS", "AH", "AH", "AH", "AH", "AH", "AH", "AH", "AH", "AH"}));
    ASSERT_TRUE(view->TapStock());
    Settle();
    // The pile had 13 cards and the deal made it 14; the 13 of the run leave and the Five remains,
    // turned up.
    EXPECT_EQ(Model().GetPileDataOnDeck(0)->Count(), 1);
    EXPECT_TRUE(Model().GetPileDataOnDeck(0)->GetLastCardRealTime()->IsOpen());
    EXPECT_EQ(Model().DeckData.ListFoundation[0].ListCard.size(), 13u);
    // Only the deal counts as a move; the run going home adds a step to the history but no move.
    EXPECT_EQ(Model().MyResult.Moves, 1);
    // Two awards add up: one for the completed run and one for turning up the Five under it.
    EXPECT_EQ(Model().MyResult.PlayScore,
              Settings().AmountScorePack + Settings().AmountAddScorePlay);
    ASSERT_EQ(Model().gameState.moveHistory.size(), 2u);
    EXPECT_TRUE(Model().gameState.moveHistory[1].IsPack);
    // The step keeps the Five's status from before it was turned up, which an undo needs to put it
    // face down again.
    EXPECT_EQ(Model().gameState.moveHistory[1].ParentStatus, Data::CardStatus::Close);
    EXPECT_TRUE(Controller().IsCanRedo());
}

TEST_F(ControllerTest, TheLastRunWinsOnceFillsFoundationsInOrderAndOpensTheResult) {
    // The last argument fills seven foundations, so slots 0 to 6 are taken and the Ace from pile 1
    // completes the eighth and last run.
    Install(MakeBoard({"KS QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S", "AS"}, {}, 7));
    Model().MyResult.Time = 1234;
    Model().MyResult.PlayScore = 0;
    Model().MyResult.Moves = 86;
    Model().gameState.TrackingGameMode = "random";
    Model().gameState.Winrate = "9.2";
    Model().HighestResult = {500, 100, 40, 0, 0};
    int blocked = 0;
    // Counts only requests to block, so a later release does not change the number.
    Controller().OnBlockPannel.Subscribe([&](bool block) { blocked += block ? 1 : 0; });
    ASSERT_TRUE(view->DragCardToPile(CardAt(1, 0), 0));
    Settle();
    // Anything arriving late must not win a second time.
    Controller().RequestCheckCompletedGame();
    Settle();

    EXPECT_TRUE(Model().IsWinGame());
    EXPECT_EQ(view->foundationSlots, (std::vector<int>{7}));
    // The run goes home from its top card down, so the Ace, rank 0, comes first and the King, rank
    // 12, last.
    EXPECT_EQ(Model().DeckData.ListFoundation[7].ListCard.front()->GetRank(), 0);
    EXPECT_EQ(Model().DeckData.ListFoundation[7].ListCard.back()->GetRank(), 12);
    EXPECT_EQ(Model().TotalDealWin(), 1);
    EXPECT_EQ(Model().TotalDealWinSession, 1);
    EXPECT_EQ(Model().TotalWinningStreak, 1);
    EXPECT_EQ(blocked, 1);
    EXPECT_FALSE(Controller().IsCanRedo()) << "a won game cannot be undone";
    EXPECT_EQ(view->fxWinningCount, 1);
    EXPECT_EQ(view->cinematicCount, 1);
    EXPECT_EQ(std::count(view->sounds.begin(), view->sounds.end(), "cinematic_win"), 1);

    // Counted over all events, since finding one win event would not show whether a second had
    // been sent.
    int wins = 0;
    for (const auto& event : analytics->events)
        wins += event.name == "gamplay_win" ? 1 : 0;
    ASSERT_EQ(wins, 1);
    ASSERT_EQ(popups->shown.size(), 1u);
    EXPECT_EQ(popups->shown[0].type, Popup::PopupType::Popup_Result);
    const auto best = std::any_cast<Data::ResultData>(popups->shown[0].data[1]);
    EXPECT_EQ(best.PlayScore, 500) << "the best result from before this game";
    EXPECT_FALSE(std::any_cast<bool>(popups->shown[0].data[2]));
    EXPECT_EQ(Model().TimeDealInDay(), 1);
}

TEST_F(ControllerTest, WinAnalyticsRoundTheResultDown) {
    // The fields are score, time, moves, undos and hints, in that order, while the event sends
    // time before score.
    Install(MakeBoard({"KS QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S AS"}, {}, 7));
    Model().MyResult = {1999, 1234, 87, 2, 3};
    Model().gameState.TrackingGameMode = "replay";
    Model().gameState.Winrate = "-1";
    // The final score is computed at the win; a zero bonus keeps the play score readable.
    Controller().DoComplete(true);
    // Completes the game directly, with no move or animation, so the hand-set time, moves and
    // counts reach the event.
    const auto* event = FindEvent("gamplay_win");
    ASSERT_NE(event, nullptr);
    std::vector<std::string> names;
    for (const auto& [name, value] : event->parameters)
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"data_time", "data_score", "data_move", "theme",
                                               "suit", "mode", "unrestricted_deal", "winrate",
                                               "undo_use", "hint_use"}));
    EXPECT_EQ(event->parameters[0].second, "1230");
    // The win computes the score anew, so the expected value is taken from the model afterwards.
    // Integer division drops the last two digits: 1999 / 100 * 100 gives 1900.
    EXPECT_EQ(event->parameters[1].second, std::to_string(Model().MyResult.PlayScore / 100 * 100));
    EXPECT_EQ(event->parameters[2].second, "80");
    EXPECT_EQ(event->parameters[5].second, "replay");
    EXPECT_EQ(event->parameters[7].second, "-1");
    EXPECT_EQ(event->parameters[8].second, "2");
    EXPECT_EQ(event->parameters[9].second, "3");
}

// Each attempt must return false, run the failure callback exactly once and leave no trace in the
// board or the history.
TEST_F(ControllerTest, MovesFromNowhereOrOntoTheirOwnPileAreRefusedAndChangeNothing) {
    Install(MakeBoard({"9H 8S", "9S"}, {"AH"}, 1));
    const std::string before = BoardJson();
    const int stockCard = Model().GetStockData().ListCardInStock[0]->ID;
    const int inFoundation = Model().DeckData.ListFoundation[0].ListCard[0]->ID;
    struct Attempt {
        int card, pile;
    };
    // In order: a card onto its own pile, a stock card, a card already in a foundation, pile 10
    // when piles run from 0 to 9, and a card ID not read from the board.
    for (const Attempt attempt :
         {Attempt{CardAt(0, 1), 0}, Attempt{stockCard, 1}, Attempt{inFoundation, 1},
          Attempt{CardAt(0, 1), 10}, Attempt{555, 1}}) {
        int failed = 0;
        EXPECT_FALSE(Controller().RequestMoveCardToNewPile(attempt.card, attempt.pile, false,
                                                           nullptr, [&] { ++failed; }))
            << attempt.card << " to " << attempt.pile;
        EXPECT_EQ(failed, 1);
    }
    EXPECT_EQ(BoardJson(), before);
    EXPECT_TRUE(Model().gameState.moveHistory.empty());
}

// The third argument marks a move out of the stock. The rank rule does not apply then, so an Ace
// of Hearts may land on a Nine of Spades.
TEST_F(ControllerTest, AStockCardMovedFromTheStockLeavesIt) {
    Install(MakeBoard({"9H", "9S"}, {"AH"}));
    const int stockCard = Model().GetStockData().ListCardInStock[0]->ID;
    ASSERT_TRUE(Controller().RequestMoveCardToNewPile(stockCard, 1, true, nullptr, nullptr));
    EXPECT_EQ(Model().GetStockData().Count(), 0);
    EXPECT_EQ(Model().GetPileDataOnDeck(1)->GetLastCardRealTime()->ID, stockCard);
    EXPECT_TRUE(Model().gameState.moveHistory.empty()) << "the deal's own step covers it";
    // The same call again returns true and adds no second copy. Without the stock flag, a move
    // onto the card's own pile is refused.
    EXPECT_TRUE(Controller().RequestMoveCardToNewPile(stockCard, 1, true, nullptr, nullptr))
        << "settling on the pile it was dealt to is a no-op";
    EXPECT_EQ(Model().GetPileDataOnDeck(1)->Count(), 2);
}

TEST_F(ControllerTest, OnlyALongPileTogglesItsCompressedSpacing) {
    Install(MakeBoard({"#KD #QD #JD #TD #9D #8D #7D #6D #5D #4D #3D 2S", "#KD 9S"}));
    // The threshold comes from the settings. If it rose above twelve, the test would stop here
    // instead of failing further down for an unclear reason.
    ASSERT_GE(Model().GetPileDataOnDeck(0)->Count(), Settings().TotalCardCanScale);
    std::vector<std::tuple<int, bool, int>> scaled;
    Controller().OnScaleCardChange.Subscribe(
        [&](int id, bool on, int open) { scaled.emplace_back(id, on, open); });
    Controller().RequestChangePaddingPile(0);
    ASSERT_EQ(scaled.size(), 12u) << "every card of the pile";
    EXPECT_TRUE(std::get<1>(scaled[0]));
    // The third value matches the pile's single face-up card; the other eleven are face down.
    EXPECT_EQ(std::get<2>(scaled[0]), 1);
    EXPECT_TRUE(view->IsPileScaled(0));
    EXPECT_EQ(Model().ListPileUsing.back().Index, 0);
    EXPECT_TRUE(Model().ListPileUsing.back().IsScaled);
    // The second request on the same pile switches the compressed spacing off again.
    Controller().RequestChangePaddingPile(0);
    EXPECT_FALSE(view->IsPileScaled(0));
    // Drops the events from pile 0, which would otherwise make the empty check for the short pile
    // fail.
    scaled.clear();
    Controller().RequestChangePaddingPile(1);
    EXPECT_TRUE(scaled.empty()) << "a short pile keeps its spacing";
    EXPECT_FALSE(view->IsPileScaled(1));
}

}  // namespace
}  // namespace controller_test
