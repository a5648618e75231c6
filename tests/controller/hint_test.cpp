// The hint searches, the hint request's phases and advice, and tap-to-move.
#include "controller/hint_finder.h"
#include "controller_fixture.h"

namespace controller_test {
namespace {

using MVC::HintFinder;

// The view keeps one list per press that showed hints, so this answers the latest, or an empty
// list if nothing has been shown.
std::vector<Data::HintData> LastHints(const MVC::HeadlessBoardPresentation& view) {
    return view.shownHints.empty() ? std::vector<Data::HintData>{} : view.shownHints.back();
}

// Nine piles of Kings of hearts fill a board without adding any move.
std::vector<std::string> WithKingFillers(std::vector<std::string> piles) {
    // Only a string that is exactly "*" is replaced. A King goes on no other card, and nothing but
    // a Queen could go on it, so the fillers stay neutral as long as no Queen is exposed.
    for (auto& pile : piles) {
        if (pile == "*")
            pile = "KH";
    }
    return piles;
}

TEST(HintFinderTest, RunLengthsCountTheSameSuitDescentUnderACard) {
    const Data::DeckData deck = MakeBoard({"#TS 9H 8S 7S 6S", "", "4D"});
    const Data::PileData& pile = deck.ListPile[0];
    // Index 4 is the Six; the Seven and Eight of spades above it give 2. The card itself is not
    // counted here.
    EXPECT_EQ(HintFinder::GetTotalRelativeCardParent(4, pile), 2);
    EXPECT_EQ(HintFinder::GetTotalRelativeCardParent(2, pile), 0) << "the Nine is of another suit";
    EXPECT_EQ(HintFinder::GetTotalRelativeCardParent(0, pile), 0);
    // This count includes the exposed card, so the same Six, Seven and Eight give 3. An empty pile
    // gives 0 and a single card 1.
    EXPECT_EQ(HintFinder::GetTotalRelativeParentLastCardInPile(pile), 3);
    EXPECT_EQ(HintFinder::GetTotalRelativeParentLastCardInPile(deck.ListPile[1]), 0);
    EXPECT_EQ(HintFinder::GetTotalRelativeParentLastCardInPile(deck.ListPile[2]), 1);
    // The scan starts just right of the given pile, wraps round after the last one and leaves out
    // the pile itself.
    EXPECT_EQ(HintFinder::ScanOrder(5, 10), (std::vector<int>{6, 7, 8, 9, 0, 1, 2, 3, 4}));
}

TEST(HintFinderTest, GroupPackIndexMatchesFromTheExposedCardDown) {
    // The segment Three-Two-Ace of spades with a stray card between: matching steps over it.
    const Data::DeckData deck = MakeBoard({"3S 9H 2S AS", "AS"});
    // The match begins at the exposed Ace, steps to the Two, passes over the Nine of hearts and
    // ends at the Three, index 0, which fits under a Four.
    EXPECT_EQ(HintFinder::GetIndexCardToGroupPack(ParseNumberId("4S"), deck.ListPile[0]), 0);
    // With just an Ace in the pile the chain never reaches the Three that a Four needs, hence -1.
    EXPECT_EQ(HintFinder::GetIndexCardToGroupPack(ParseNumberId("4S"), deck.ListPile[1]), -1);
    EXPECT_EQ(HintFinder::GetIndexCardToGroupPack(ParseNumberId("2S"), deck.ListPile[1]), 0);
    // Nothing ranks below an Ace, so no segment can be packed onto it.
    EXPECT_EQ(HintFinder::GetIndexCardToGroupPack(ParseNumberId("AS"), deck.ListPile[0]), -1);
}

TEST(HintFinderTest, ASameSuitRunOnItsNaturalParentIsNoBestMove) {
    const Data::DeckData onTen = MakeBoard({"TS 9S 8S 7S", "TS"});
    for (const Data::StepData& step : HintFinder::FindCardToMoveBest(onTen))
        EXPECT_NE(onTen.ListPile[0].IndexOfCard(step.IdCard), 1);
    // The Nine already lies on an open Ten of its suit, so moving it to the other Ten gains
    // nothing.
    EXPECT_TRUE(HintFinder::FindCardToMoveBest(onTen).empty());

    // The same run on a face-down Ten is worth moving, since that uncovers the hidden card.
    const Data::DeckData onFaceDown = MakeBoard({"#TS 9S 8S 7S", "TS"});
    const auto steps = HintFinder::FindCardToMoveBest(onFaceDown);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].IdCard, onFaceDown.ListPile[0].ListCardInPile[1]->ID);
    EXPECT_EQ(steps[0].IndexCardOnPile, 1);
    EXPECT_EQ(steps[0].IdPile, 0);
    EXPECT_EQ(steps[0].ListPileCanMove, (std::vector<int>{1}));
}

TEST(HintFinderTest, OtherSuitTargetsAreOnlyForCardsWhoseParentIsNotOneHigher) {
    const Data::DeckData free = MakeBoard({"#2D 5S", "6H", "6D"});
    // Neither Six is a spade, so the same-suit search must find nothing; this shows that the two
    // targets below come from the other-suit search alone.
    ASSERT_TRUE(HintFinder::FindCardToMoveBest(free).empty());
    const auto steps = HintFinder::FindCardWithDifferentTypeCard(free);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].ListPileCanMove, (std::vector<int>{1, 2}));
    // A parent one rank higher, even face down and of another suit, keeps the card put.
    EXPECT_TRUE(HintFinder::FindCardWithDifferentTypeCard(MakeBoard({"#6D 5S", "6H"})).empty());
}

TEST(HintFinderTest, LongerRunSearchesWantARunLongerByTwo) {
    // The Eight leaves a run of two (Nine-Eight) for one of three or four.
    const Data::DeckData deck = MakeBoard({"9S 8S", "JS TS 9S", "TS 9S", "QS JS TS 9S"});
    const auto all = HintFinder::FindForHighestPack(deck);
    const int eight = deck.ListPile[0].ListCardInPile[1]->ID;
    // The card is looked up by ID, as the result may list steps for other cards too.
    const auto forEight = std::find_if(all.begin(), all.end(),
                                       [&](const Data::StepData& s) { return s.IdCard == eight; });
    ASSERT_NE(forEight, all.end());
    // The Eight now sits in a run of 2. Pile 1 would make it 3 + 1 = 4 and pile 3 would make it 4
    // + 1 = 5, both at least two longer; pile 2 would make it 2 + 1 = 3, which is one longer and
    // left out.
    EXPECT_EQ(forEight->ListPileCanMove, (std::vector<int>{1, 3})) << "T=2 is not longer by two";
    const auto one = HintFinder::FindForHighestPackOneOption(deck);
    const auto best = std::find_if(one.begin(), one.end(),
                                   [&](const Data::StepData& s) { return s.IdCard == eight; });
    ASSERT_NE(best, one.end());
    // The one-option search keeps the target with the longest run, so pile 3 with four cards beats
    // pile 1 with three.
    EXPECT_EQ(best->ListPileCanMove, (std::vector<int>{3}));
}

TEST_F(ControllerTest, HintCompletingARunComesFirst) {
    Install(MakeBoard(WithKingFillers({"KS QS JS TS 9S 8S 7S", "#4H 6S 5S 4S 3S 2S AS", "*", "*",
                                       "*", "*", "*", "*", "*", "*"})));
    view->PressHint();
    const auto hints = LastHints(*view);
    ASSERT_FALSE(hints.empty());
    // Pile 0 holds King to Seven, 7 cards, and the run from index 1 of pile 1 holds Six to Ace, 6
    // cards: together the full 13.
    EXPECT_EQ(hints[0], (Data::HintData{CardAt(1, 1), 0}));
    EXPECT_EQ(Model().MyResult.Hint, 1);
    EXPECT_EQ(view->notices[0], "Move 1 of " + std::to_string(hints.size()));
}

TEST_F(ControllerTest, SevenOneTargetCandidatesGiveSevenHintsInTheFirstRound) {
    Install(MakeBoard({"2S", "3S", "4S", "5S", "6S", "7S", "8S", "9S", "KH", "KH"}));
    view->PressHint();
    const auto hints = LastHints(*view);
    ASSERT_EQ(hints.size(), 7u);
    // Each card goes on the next pile, from the Two on the Three up to the Eight on the Nine. The
    // Nine finds no Ten, so eight spades give seven hints.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(hints[static_cast<std::size_t>(i)], (Data::HintData{CardAt(i, 0), i + 1}));
    // Seven hints produce just six notices, because the last one stands for the moves that are not
    // announced singly.
    EXPECT_EQ(view->notices.size(), 6u);
    EXPECT_EQ(view->notices.back(), "Additional moves not shown");
    view->PressHint();
    EXPECT_EQ(LastHints(*view), hints) << "the same board gives the same hints";
}

TEST_F(ControllerTest, HintRoundsTakeEveryCandidatesFirstTargetBeforeAnySecond) {
    Install(
        MakeBoard(WithKingFillers({"#2D 5S", "#2D 5S", "6S", "6S", "*", "*", "*", "*", "*", "*"})));
    view->PressHint();
    const int a = CardAt(0, 1), b = CardAt(1, 1);
    // Both Fives can go on both Sixes. The first round gives each Five its target in pile 2, and
    // the second round gives each its target in pile 3.
    EXPECT_EQ(LastHints(*view), (std::vector<Data::HintData>{{a, 2}, {b, 2}, {a, 3}, {b, 3}}));
}

TEST_F(ControllerTest, OtherSuitMovesAreHintedOnlyAfterSameSuitOnes) {
    Install(
        MakeBoard(WithKingFillers({"#2D 5S", "6H", "#3D 8S", "9S", "*", "*", "*", "*", "*", "*"})));
    view->PressHint();
    const auto hints = LastHints(*view);
    ASSERT_EQ(hints.size(), 2u);
    // The Eight in pile 2 comes before the Five in pile 0, so the kind of match outranks the
    // position of the pile.
    EXPECT_EQ(hints[0], (Data::HintData{CardAt(2, 1), 3}));
    EXPECT_EQ(hints[1], (Data::HintData{CardAt(0, 1), 1}));
}

// A board with no ordinary hint and the advice expected for it. The two counts tell whether the
// view pointed at piles or at the stock.
struct AdviceCase {
    const char* name;
    std::vector<std::string> piles;
    std::vector<std::string> stock;
    bool restricted;
    std::string notice;  // "" when none
    int flashedPiles;
    int stockFlashes;
};

class HintAdviceTest : public ControllerTest, public ::testing::WithParamInterface<AdviceCase> {};

TEST_P(HintAdviceTest, AdvisesWhenNoMoveIsFound) {
    const AdviceCase& c = GetParam();
    // Only the restricted case makes this call; the others keep the setting of the fresh model
    // that SetUp creates for every test.
    if (c.restricted)
        Model().ChangeUnrestrictedDeal(true);
    Install(MakeBoard(WithKingFillers(c.piles), c.stock));
    view->PressHint();
    EXPECT_TRUE(view->shownHints.empty());
    // No notice at all is compared as an empty string, which is how the cases write it.
    EXPECT_EQ(view->notices.empty() ? "" : view->notices[0], c.notice);
    EXPECT_EQ(static_cast<int>(view->flashedPiles.size()), c.flashedPiles);
    EXPECT_EQ(view->stockFlashCount, c.stockFlashes);
}

// The first two cases have the same board and stock and differ only in the restriction, which
// moves the advice from the stock to the empty pile. In the third a King lies on a hidden card and
// both empty piles flash. The fourth has neither stock nor an empty pile, so only the text is
// left.
INSTANTIATE_TEST_SUITE_P(
    Cases, HintAdviceTest,
    ::testing::Values(AdviceCase{"SortedBoardWithStockPointsAtTheStock",
                                 {"KS", "*", "*", "*", "*", "*", "*", "*", "*", ""},
                                 {"AH"},
                                 false,
                                 "",
                                 0,
                                 1},
                      AdviceCase{"RestrictedDealingPointsAtTheEmptyPile",
                                 {"KS", "*", "*", "*", "*", "*", "*", "*", "*", ""},
                                 {"AH"},
                                 true,
                                 "Move a card to an empty stack",
                                 1,
                                 0},
                      AdviceCase{"UnsortedBoardPointsAtTheEmptyPiles",
                                 {"#2D KS", "*", "*", "*", "*", "*", "*", "*", "", ""},
                                 {"AH"},
                                 false,
                                 "Move a card to an empty stack",
                                 2,
                                 0},
                      AdviceCase{"NothingAtAllSaysSo",
                                 {"*", "*", "*", "*", "*", "*", "*", "*", "*", "*"},
                                 {},
                                 false,
                                 "No hint available",
                                 0,
                                 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControllerTest, WithNothingElseTheLongerRunSearchIsHinted) {
    Install(
        MakeBoard(WithKingFillers({"9S 8S", "JS TS 9S", "*", "*", "*", "*", "*", "*", "*", "*"})));
    view->PressHint();
    // The Eight already lies on its Nine, so the ordinary searches pass it by. Moving it would
    // turn a run of 2 into one of 3 + 1 = 4, which is enough for the longer-run search.
    EXPECT_EQ(LastHints(*view), (std::vector<Data::HintData>{{CardAt(0, 1), 1}}));
}

TEST_F(ControllerTest, HintIsIgnoredWhileTheButtonsAreLocked) {
    Install(MakeBoard({"2S", "3S"}));
    // The lock has to come after `Install`, which enables the buttons again.
    Controller().SetCanUseItem(false);
    view->PressHint();
    EXPECT_TRUE(view->shownHints.empty());
    EXPECT_TRUE(view->sounds.empty());
    EXPECT_EQ(Model().MyResult.Hint, 1) << "the HUD has counted the press anyway";
}

// ---- Tap-to-move ----

int Tap(int cardId) {
    // -2 can be told apart from the controller's own -1 for "no pile", so it would reveal a
    // callback that was never called. The callback must run before the request returns.
    int answer = -2;
    MVC::GameController::Instance().RequestAutoMoveToPile(cardId, [&](int pile) { answer = pile; });
    return answer;
}

TEST_F(ControllerTest, TapPrefersTheMoveThatCompletesARun) {
    Install(MakeBoard(WithKingFillers({"KS QS JS TS 9S 8S 7S", "*", "*", "*", "*",
                                       "#4H 6S 5S 4S 3S 2S AS", "7S", "*", "*", "*"})));
    // Pile 6 also ends in a Seven of spades and is met first in the scan from pile 5, but pile 0
    // completes the 13 cards and wins.
    EXPECT_EQ(Tap(CardAt(5, 1)), 0);
}

TEST_F(ControllerTest, TapScansToTheRightUnlessALongerRunIsBetter) {
    Install(MakeBoard(WithKingFillers({"*", "*", "*", "6S", "*", "#9D 5S", "*", "6S", "*", "*"})));
    // Piles 3 and 7 both offer a Six of spades with runs of one; the scan goes 6, 7 and so on, so
    // pile 7 is met first.
    EXPECT_EQ(Tap(CardAt(5, 1)), 7);
    Install(MakeBoard(
        WithKingFillers({"*", "*", "*", "8S 7S 6S", "*", "#9D 5S", "*", "6S", "*", "*"})));
    // Pile 3 now ends in a run of three against one in pile 7, which outweighs the scan order.
    EXPECT_EQ(Tap(CardAt(5, 1)), 3);
}

TEST_F(ControllerTest, TapFallsBackToOtherSuitsThenToTheLastEmptyPileMet) {
    Install(MakeBoard(WithKingFillers({"*", "*", "", "*", "6H", "#9D 5S", "*", "*", "", "*"})));
    // The Six of hearts in pile 4 is chosen although piles 2 and 8 are empty, so a card of another
    // suit still ranks above an empty pile.
    EXPECT_EQ(Tap(CardAt(5, 1)), 4);
    Install(MakeBoard(WithKingFillers({"*", "*", "", "*", "*", "#9D 5S", "*", "*", "", "*"})));
    EXPECT_EQ(Tap(CardAt(5, 1)), 2) << "empty piles met: 8, then 2";
    Install(MakeBoard(WithKingFillers({"*", "*", "*", "*", "*", "5S", "*", "*", "", "*"})));
    EXPECT_EQ(Tap(CardAt(5, 0)), 8) << "a lone bottom card may go to an empty pile";
}

TEST_F(ControllerTest, TapOnACardThatCannotMoveShakesIt) {
    Install(MakeBoard(WithKingFillers({"#6S 5S 9H", "6S", "*", "*", "*", "*", "*", "*", "*", ""})));
    EXPECT_EQ(Tap(CardAt(0, 0)), -1) << "face down";
    // A free Six of spades waits in pile 1, so the Nine lying on the Five is all that stops this
    // move.
    EXPECT_EQ(Tap(CardAt(0, 1)), -1) << "blocked by the Nine";
    EXPECT_FALSE(view->TapCard(CardAt(0, 1)));
    // Three taps have failed by now but there is one shake: the two sent straight to the
    // controller only answered -1, and the shake came with the tap through the view.
    EXPECT_EQ(view->shakeCount, 1);
    EXPECT_EQ(view->sounds.back(), "wrong_card");
    ASSERT_TRUE(view->TapCard(CardAt(0, 2)));
    // The scheduled work has to finish before the pile and the move count are read. Pile 9 is the
    // only empty one and no Ten is exposed, so the Nine lands there.
    Settle();
    EXPECT_EQ(Model().GetPileDataOnDeck(9)->Count(), 1);
    // Refused taps are not counted as moves.
    EXPECT_EQ(Model().MyResult.Moves, 1);
}

}  // namespace
}  // namespace controller_test
