// Playing through the views with the pointer: drags, drops, taps, the stock and its undo, runs
// flying home and coming back.
#include "board/board_fixture.h"
#include "controller/controller_fixture.h"

namespace board_test {
namespace {

using controller_test::MakeBoard;

// Linear interpolation: t = 0 gives a, t = 1 gives b, and a t above 0.5 gives a point nearer to b.
engine::Vec2 Between(engine::Vec2 a, engine::Vec2 b, float t) {
    return a + (b - a) * t;
}

// A picture without a sprite yields an empty name, so a comparison with a card's NumberID fails as
// an ordinary expectation instead of dereferencing null.
std::string SpriteName(UI::CardView* card) {
    const auto& sprite = card->Picture().GetSprite();
    return sprite ? sprite->name : "";
}

// One drop scenario. The fields list pile 2 before pile 1, the reverse of the board order, so take
// care when adding a case. An expectedPile of 0 means refused because pile 0 is where the run
// starts.
struct DropCase {
    const char* name;
    const char* nearPile;  // pile 2
    const char* farPile;   // pile 1
    int expectedPile;      // where the run ends (0: refused)
};

class DropTest : public BoardTest, public ::testing::WithParamInterface<DropCase> {};

// The run 9S 8S of pile 0 is dropped between piles 1 and 2, nearer to pile 2.
TEST_P(DropTest, ARunDroppedOverTwoPilesTriesTheNearerFirst) {
    const DropCase& c = GetParam();
    // A leading # deals the card face down. The 5H under the run is hidden so that a successful
    // move has a card to turn over.
    Resume(
        MakeBoard({"#5H 9S 8S", c.farPile, c.nearPile, "KD", "KD", "KD", "KD", "KD", "KD", "KD"}));
    const int nine = CardAt(0, 1);
    const int scoreBefore = Model().MyResult.PlayScore;
    // At 0.65 of the way from pile 1 to pile 2, the drop is 35% of the gap from pile 2 and 65%
    // from pile 1. That makes pile 2 the nearer one while pile 1 remains a fallback, which the
    // NearRefuses case relies on.
    const engine::Vec2 drop = Between(PileDropPoint(1), PileDropPoint(2), 0.65f);
    HoldCardAt(nine, drop);
    // Checked while the pointer is still down: the run's own card is only made transparent, and
    // the end of the test requires its alpha to be 1 again and the list of copies to be empty.
    EXPECT_EQ(View(nine)->Picture().GetColor().a, 0) << "the real run hides while its copy moves";
    Release();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Model().FindCard(nine)->CurrentPileStay, c.expectedPile);
    if (c.expectedPile != 0) {
        EXPECT_EQ(Model().MyResult.Moves, 1);
        // Once the run has left, index 0 of pile 0 is the 5H that lay face down. Both its model
        // status and its sprite are checked, since the model could open the card while the view
        // still showed its back.
        const int under = CardAt(0, 0);
        EXPECT_EQ(Model().FindCard(under)->Status, Data::CardStatus::Open);
        EXPECT_EQ(SpriteName(View(under)), std::to_string(Model().FindCard(under)->NumberID))
            << "the card underneath turns over";
        // The expected gain is read from the configuration, so tuning the score does not break the
        // test.
        EXPECT_EQ(Model().MyResult.PlayScore,
                  scoreBefore + Config::ConfigManager::Instance().SettingConfig.AmountAddScorePlay);
        // A card's view is a child of the view of the card it lies on. The target pile held a
        // single card, so index 0 is the ten that must now carry the nine.
        EXPECT_EQ(View(nine)->Object().Parent(), &View(CardAt(c.expectedPile, 0))->Object());
    } else {
        EXPECT_EQ(Model().MyResult.Moves, 0);
        EXPECT_EQ(View(nine)->Object().Parent(), &View(CardAt(0, 0))->Object());
        EXPECT_EQ(sound.Count("wrong_card"), 0) << "a refused drop makes no sound";
    }
    EXPECT_EQ(View(nine)->Picture().GetColor().a, 1);
    EXPECT_TRUE(Pool().ListCardViewFake().empty());
}

// A run headed by a nine needs a ten. BothTake offers TH and TD, so the nearer pile 2 wins;
// NearRefuses puts JH on pile 2, so the run falls through to TD on pile 1; NoneTakes offers JH and
// 2C, so the run returns to pile 0.
INSTANTIATE_TEST_SUITE_P(Piles, DropTest,
                         ::testing::Values(DropCase{"BothTake", "TH", "TD", 2},
                                           DropCase{"NearRefuses", "JH", "TD", 1},
                                           DropCase{"NoneTakes", "JH", "2C", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoardTest, ARefusedDropFliesBackInATenthOfASecond) {
    Resume(MakeBoard({"#5H 9S", "2C", "KD", "KD", "KD", "KD", "KD", "KD", "KD", "KD"}));
    const int nine = CardAt(0, 1);
    const engine::Vec3 home = View(nine)->Object().Transform().Position();
    HoldCardAt(nine, PileDropPoint(1));
    Release();
    // At 60 frames a second, three frames are 0.05 s, half of the flight. The five that follow
    // bring the total to about 0.13 s, just past the 0.1 s limit, so a slower return fails here.
    RunFrames(3);
    ASSERT_FALSE(Pool().ListCardViewFake().empty()) << "the copy is still on its way back";
    RunFrames(5);
    EXPECT_TRUE(Pool().ListCardViewFake().empty()) << "back and restored after 0.1 s";
    // Compared exactly, not within a tolerance: the card must be put back on its place, because a
    // small leftover offset would add up over repeated refusals.
    EXPECT_EQ(View(nine)->Object().Transform().Position().x, home.x);
    EXPECT_EQ(View(nine)->Picture().GetColor().a, 1);
    EXPECT_TRUE(IsIdle());
}

TEST_F(BoardTest, ARunDroppedOnEmptyTableReturnsSilently) {
    // The TC on pile 1 would accept the nine, so the refusal can only come from where the run is
    // dropped, not from the ranks.
    Resume(MakeBoard({"#5H 9S", "TC", "KD", "KD", "KD", "KD", "KD", "KD", "KD", "KD"}));
    const int nine = CardAt(0, 1);
    HoldCardAt(nine, ScreenOf({0, -700, 0}));
    Release();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Model().FindCard(nine)->CurrentPileStay, 0);
    EXPECT_TRUE(sound.played.empty());
}

// ---- taps ----

TEST_F(BoardTest, ATapMovesTheCardWhereTapToMoveSays) {
    // TD on pile 2 is the one card that can take the nine. The 2C and the kings cannot, so the
    // destination is unambiguous.
    Resume(MakeBoard({"#5H 9S", "2C", "TD", "KD", "KD", "KD", "KD", "KD", "KD", "KD"}));
    const int nine = CardAt(0, 1);
    Tap(CardPoint(nine));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Model().FindCard(nine)->CurrentPileStay, 2);
    EXPECT_EQ(Model().MyResult.Moves, 1);
    EXPECT_EQ(sound.Count("tap_card"), 1);
    EXPECT_TRUE(Hud().IsGameStarted) << "the clock runs from the first move";
}

TEST_F(BoardTest, ATapWithNowhereToGoShakesWithTheWrongCardSound) {
    // Same layout as the successful tap but with JD in place of TD, which leaves no ten on the
    // table and so no legal move.
    Resume(MakeBoard({"#5H 9S", "2C", "JD", "KD", "KD", "KD", "KD", "KD", "KD", "KD"}));
    const int nine = CardAt(0, 1);
    const float homeX = View(nine)->Object().Transform().Position().x;
    Tap(CardPoint(nine));
    EXPECT_EQ(sound.Count("wrong_card"), 1);
    float widest = 0;
    // The offset is sampled on each of 20 frames, a third of a second, and the largest is kept,
    // because a single sample could fall where the shake crosses its centre.
    for (int i = 0; i < 20; ++i) {
        RunFrame();
        widest = std::max(widest, std::abs(View(nine)->Object().Transform().Position().x - homeX));
    }
    EXPECT_GT(widest, 5.0f) << "the card shakes sideways";
    // The extra half unit is tolerance for rounding around the 18-unit limit.
    EXPECT_LE(widest, 18.5f) << "by at most 18 units";
    ASSERT_TRUE(Settle());
    EXPECT_EQ(View(nine)->Object().Transform().Position().x, homeX);
    EXPECT_EQ(Model().MyResult.Moves, 0);
    EXPECT_TRUE(Hud().GetPileView(0)->Object().GetComponent<engine::OpacityGroup>()->BlocksInput());
}

TEST_F(BoardTest, TappingAStuckCardTogglesItsPilesCompressedSpacing) {
    // Twelve face-up cards that cannot move, with a movable pair on top.
    Resume(MakeBoard({"KH QS JH TS 9H 8S 7H 6S 5H 4S 3H 2S 9D 8D", "KD", "KD", "KD", "KD", "KD",
                      "KD", "KD", "KD", "KD"}));
    // Index 2 is the JH, locked because the cards above it alternate suits. A negative index
    // counts from the top of the pile, so -2 is the 9D that heads the movable pair.
    const int stuck = CardAt(0, 2);
    const int top = CardAt(0, -2);
    // Lets the spacing settle before it is read as the baseline. The same wait follows each tap,
    // so the three readings are comparable.
    RunSeconds(0.5);
    const int normal = View(stuck)->Padding();
    const int movable = View(top)->Padding();
    Tap(CardPoint(stuck));
    RunSeconds(0.5);
    EXPECT_TRUE(Hud().GetPileView(0)->IsScaled);
    EXPECT_LT(View(stuck)->Padding(), normal);
    EXPECT_EQ(View(top)->Padding(), movable) << "the movable run keeps its spacing";
    Tap(CardPoint(stuck));
    RunSeconds(0.5);
    EXPECT_FALSE(Hud().GetPileView(0)->IsScaled);
    EXPECT_EQ(View(stuck)->Padding(), normal);
    EXPECT_EQ(Model().MyResult.Moves, 0);
}

TEST_F(BoardTest, TappingAFaceDownCardDoesNothing) {
    // The 9S could legally go to the TD on pile 1. If the tap on the hidden 5H were passed on to
    // the open card of its pile, a move would be counted and the test would fail.
    Resume(MakeBoard({"#5H #6H 9S", "TD", "KD", "KD", "KD", "KD", "KD", "KD", "KD", "KD"}));
    Tap(CardPoint(CardAt(0, 0)));
    RunSeconds(0.5);
    EXPECT_EQ(Model().MyResult.Moves, 0);
    EXPECT_TRUE(sound.played.empty());
    EXPECT_TRUE(IsIdle());
}

// ---- the stock ----

TEST_F(BoardTest, AStockDealKeepsTheBoardShutUntilEveryCardHasLandedAndUndoTakesItBack) {
    Resume(MakeBoard({"KD", "KD", "KD", "KD", "KD", "KD", "KD", "KD", "KD", "KD"},
                     {"5S", "5S", "5S", "5S", "5S", "5S", "5S", "5S", "5S", "5S"}));
    // The ten stock cards are one deal, shown by a single pack view rather than one view per card.
    ASSERT_EQ(Pool().ListCardStockView().size(), 1u);
    TapStock();
    EXPECT_EQ(sound.Count("card_to_Stockpile"), 1);
    // The first card has landed by 0.35 s; the last one is still on its way.
    RunSeconds(0.35);
    EXPECT_TRUE(Hud().IsInputDisabled());
    // Hints must be locked as well as input, since a hint computed now would describe a board that
    // is still changing.
    EXPECT_FALSE(Model().IsCanHint);
    ASSERT_TRUE(Settle());
    for (int p = 0; p < 10; ++p) {
        ASSERT_EQ(Model().GetPileDataOnDeck(p)->Count(), 2);
        const int dealt = CardAt(p, 1);
        EXPECT_EQ(SpriteName(View(dealt)), std::to_string(Model().FindCard(dealt)->NumberID)) << p;
        // A dealt card has to hang from the king it landed on, or it would not follow when the
        // king's run is dragged.
        EXPECT_EQ(View(dealt)->Object().Parent(), &View(CardAt(p, 0))->Object());
    }
    EXPECT_TRUE(Pool().ListCardStockView().empty());
    EXPECT_EQ(Model().MyResult.Moves, 1);

    // Button 2 is undo, as the Undo counter checked at the end confirms. One press takes back all
    // ten dealt cards, because a deal is a single move.
    PressButton(2);
    ASSERT_TRUE(Settle());
    for (int p = 0; p < 10; ++p)
        EXPECT_EQ(Model().GetPileDataOnDeck(p)->Count(), 1);
    EXPECT_EQ(Model().GetStockData().Count(), 10);
    EXPECT_EQ(Pool().ListCardStockView().size(), 1u) << "the pack is back on the stock";
    // Ten views remain, one for each king. A count of 20 would mean that the dealt cards had left
    // the model but not the screen.
    EXPECT_EQ(Pool().ListCardView().size(), 10u) << "the dealt cards' views went back to the pool";
    EXPECT_EQ(Model().MyResult.Undo, 1);
}

TEST_F(BoardTest, DealingWithAnEmptyPileIsRefusedWhenEveryPileMustHoldACard) {
    // With this setting true, an empty pile blocks the deal, as the expectations below show. Go by
    // that effect rather than by the setter's name.
    Model().ChangeUnrestrictedDeal(true);
    Resume(MakeBoard({"KD", "", "KD", "KD", "KD", "KD", "KD", "KD", "KD", "KD"},
                     {"5S", "5S", "5S", "5S", "5S", "5S", "5S", "5S", "5S"}));
    TapStock();
    RunSeconds(0.5);
    EXPECT_EQ(Hud().TextInfo().Text(), "Fill all Empty Card spots before dealing");
    EXPECT_EQ(Model().GetStockData().Count(), 9);
    ASSERT_NE(Pool().GetStockCardSpawned(), nullptr);
    // The refusal must leave the stock card usable, so that the player can fill the gap and tap it
    // again.
    EXPECT_TRUE(Pool().GetStockCardSpawned()->IsCanClick());
}

// ---- runs ----

TEST_F(BoardTest, ACompletedRunFliesToItsSlotAndUndoBringsItBack) {
    Resume(MakeBoard({"KS QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S", "#5H AS", "KD", "KD", "KD", "KD", "KD",
                      "KD", "KD", "KD"}));
    const int ace = CardAt(1, 1);
    const int king = CardAt(0, 0);
    // The Ace is the thirteenth card of the spade run on pile 0, so this one drop both makes a
    // move and completes the run.
    HoldCardAt(ace, PileDropPoint(0));
    Release();
    // The Ace flies first and is on its slot while the King is still on its way.
    bool aceHomeBeforeKing = false;
    engine::SceneObject* slot = Hud().ListFoundationTrans()[0];
    // Watches for 90 frames, 1.5 s, without stopping early. The flag latches because the wanted
    // state, Ace on the slot and King not yet there, lasts only part of the flight.
    for (int i = 0; i < 90; ++i) {
        RunFrame();
        UI::CardView* a = View(ace);
        if (a && a->Object().Parent() == slot && View(king)->Object().Parent() != slot)
            aceHomeBeforeKing = true;
    }
    EXPECT_TRUE(aceHomeBeforeKing);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Model().DeckData.ListFoundation[0].ListCard.size(), 13u);
    EXPECT_EQ(View(king)->Object().Parent(), slot);
    EXPECT_TRUE(View(king)->Object().ActiveSelf());
    // All thirteen cards of the run are in the foundation in the model, yet only one view may be
    // active in the hierarchy.
    int shown = 0;
    for (UI::CardView* card : Pool().ListCardView())
        shown += card->CardData()->Location == Data::CardLocation::InFoundation &&
                         card->Object().ActiveInHierarchy()
                     ? 1
                     : 0;
    EXPECT_EQ(shown, 1) << "only the King shows on the slot";
    EXPECT_EQ(Model().FindCard(CardAt(1, 0))->Status, Data::CardStatus::Open);
    EXPECT_EQ(sound.Count("card_to_foundation"), 1);

    // A single undo has to reverse both the flight home and the drop that caused it: pile 0
    // returns to 12 cards and pile 1 to 2.
    PressButton(2);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Model().DeckData.ListFoundation[0].ListCard.empty());
    EXPECT_EQ(Model().GetPileDataOnDeck(0)->Count(), 12);
    EXPECT_EQ(Model().GetPileDataOnDeck(1)->Count(), 2) << "the move that completed it goes too";
    // The King is the bottom card, so its parent is the pile's layout object and not another card.
    EXPECT_EQ(View(king)->Object().Parent(), &Hud().GetPileView(0)->LayoutParent());
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(View(CardAt(0, i))->Object().ActiveInHierarchy()) << i;
    EXPECT_TRUE(IsIdle());
}

TEST_F(BoardTest, TwoRunsCompletedByOneDealFillTwoSlots) {
    // The stock's first two cards, AS and AH, land on piles 0 and 1 and complete both runs in the
    // same deal. Each run must take its own slot.
    Resume(MakeBoard({"KS QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S", "KH QH JH TH 9H 8H 7H 6H 5H 4H 3H 2H",
                      "KD", "KD", "KD", "KD", "KD", "KD", "KD", "KD"},
                     {"AS", "AH", "5C", "5C", "5C", "5C", "5C", "5C", "5C", "5C"}));
    TapStock();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Model().DeckData.ListFoundation[0].ListCard.size(), 13u);
    EXPECT_EQ(Model().DeckData.ListFoundation[1].ListCard.size(), 13u);
    const auto slots = Hud().ListFoundationTrans();
    int kingsOnSlots = 0;
    for (int s = 0; s < 2; ++s) {
        // Counts only direct children of a slot. Two in total over both slots means that the other
        // cards of each run do not lie beside their King.
        for (const auto& child : slots[static_cast<std::size_t>(s)]->Children())
            kingsOnSlots += child->GetComponent<UI::CardView>() ? 1 : 0;
    }
    EXPECT_EQ(kingsOnSlots, 2);
    EXPECT_TRUE(IsIdle());
}

TEST_F(BoardTest, AResumedGameShowsTwoCompletedRunsAtOnce) {
    // The empty list leaves the stock without cards, and the 2 asks for two runs already
    // completed.
    Resume(MakeBoard({"KD", "KD", "KD", "KD", "KD", "KD", "KD", "KD", "KD", "KD"}, {}, 2));
    const auto slots = Hud().ListFoundationTrans();
    for (int s = 0; s < 8; ++s) {
        int visible = 0;
        for (const auto& child : slots[static_cast<std::size_t>(s)]->Children()) {
            if (child->GetComponent<UI::CardView>() && child->ActiveSelf())
                ++visible;
        }
        EXPECT_EQ(visible, s < 2 ? 1 : 0) << s;
    }
    // This is the index of the next free slot, not the number of free ones: with slots 0 and 1 of
    // eight taken it is 2, not 6.
    EXPECT_EQ(Hud().GetEmptyFoundation(), 2);
}

}  // namespace
}  // namespace board_test

namespace board_test {
namespace {

TEST_F(BoardTest, AViewHandedBackTwiceIsRefusedTheSecondTime) {
    Resume(MakeBoard({"KS QS", "KD", "KD", "KD", "KD", "KD", "KD", "KD", "KD", "KD"}));
    UI::CardView* king = View(CardAt(0, 0));
    const int before = Pool().SpawnedCount("CardObj");
    engine::LogCapture log;
    // The Queen's view is a child of the King's, so returning the King returns both, and the
    // spawned count drops by two.
    ASSERT_TRUE(Pool().DespawnCard(king));
    EXPECT_EQ(Pool().SpawnedCount("CardObj"), before - 2) << "the Queen on it went back first";
    // The repeated call must fail with a warning and leave the count alone. Otherwise the pool
    // could hand the same view to two cards.
    EXPECT_FALSE(Pool().DespawnCard(king));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "not on the board"));
    EXPECT_EQ(Pool().SpawnedCount("CardObj"), before - 2);
    EXPECT_EQ(Pool().GetCardSpawned(CardAt(0, 0)), nullptr);
}

TEST_F(BoardTest, ACardIsNeverPutUnderItselfOrACardOnIt) {
    Resume(MakeBoard({"KS QS JS", "KD", "KD", "KD", "KD", "KD", "KD", "KD", "KD", "KD"}));
    UI::CardView* king = View(CardAt(0, 0));
    UI::CardView* jack = View(CardAt(0, 2));
    engine::LogCapture log;
    EXPECT_FALSE(king->SetParent(&king->Object()));
    // The Jack hangs from the Queen, which hangs from the King, so the check has to follow the
    // whole chain of parents and not just the direct one. Accepting this would close a loop in the
    // scene tree.
    EXPECT_FALSE(king->SetParent(&jack->Object()));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot be put under itself"));
    EXPECT_EQ(king->Object().Parent(), &Hud().GetPileView(0)->LayoutParent());
}

}  // namespace
}  // namespace board_test
