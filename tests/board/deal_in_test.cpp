// A new board: the deal-in's rows, its flips and the input it keeps out meanwhile.
#include "board/board_fixture.h"

namespace board_test {
namespace {

// Gives an empty name when the card has no sprite, so a comparison with a face or back name can
// fail without dereferencing nothing.
std::string SpriteName(UI::CardView* card) {
    const auto& sprite = card->Picture().GetSprite();
    return sprite ? sprite->name : "";
}

std::string DealText() {
    return *engine::Resources::LoadText("Data/Type1/Map_1_0");
}

TEST_F(BoardTest, AColdStartDealsInAndIgnoresInputUntilTheFlipsEnd) {
    // With false the deal-in is still to run when the call returns, so the steps below can stop
    // inside it. The other test leaves the argument out and reads the finished piles at once.
    StartDeal(DealText(), false);
    EXPECT_TRUE(Hud().IsInputDisabled());
    RunFrames(4);
    ASSERT_EQ(Pool().ListCardView().size(), 54u);
    // Every card starts hidden; rows arrive 0.2 s apart.
    RunSeconds(0.1);
    int shown = 0;
    for (UI::CardView* card : Pool().ListCardView())
        shown += card->Picture().GetColor().a > 0 ? 1 : 0;
    EXPECT_EQ(shown, 0);
    // A tap on a card while the deal-in runs does nothing.
    RunSeconds(1.35);
    // About 1.5 s have passed by now, the first four frames included. That is after the stock is
    // laid out at 1.2 s and before the top cards turn at 1.7 s, so one stop serves both checks.
    const int top0 = CardAt(0, -1);
    Tap(CardPoint(top0));
    EXPECT_EQ(Model().MyResult.Moves, 0);
    EXPECT_EQ(SpriteName(View(top0)), pictures.GetSpriteCardBack()->name)
        << "the top cards show their backs until 1.7 s";
    EXPECT_TRUE(Hud().IsInputDisabled());
    EXPECT_EQ(Pool().ListCardStockView().size(), 5u) << "the stock is laid out at 1.2 s";
    RunSeconds(0.45);  // about 2.0 s
    // A face sprite is named after the card's NumberID, so the name alone tells a turned card from
    // one still showing its back.
    EXPECT_EQ(SpriteName(View(top0)), std::to_string(Model().FindCard(top0)->NumberID))
        << "the left pile turns over first";
    EXPECT_TRUE(Hud().IsInputDisabled()) << "the board stays shut until every flip has ended";
    EXPECT_FALSE(Model().IsCanHint) << "hint and undo stay locked until the flips end";
    RunSeconds(0.6);
    EXPECT_FALSE(Hud().IsInputDisabled());
    EXPECT_TRUE(Model().IsCanHint);
    for (int p = 0; p < 10; ++p) {
        const int top = CardAt(p, -1);
        EXPECT_EQ(SpriteName(View(top)), std::to_string(Model().FindCard(top)->NumberID)) << p;
        EXPECT_EQ(View(top)->Picture().GetColor().a, 1.0f);
    }
    EXPECT_TRUE(Pool().ListCardViewFake().empty()) << "every flight copy went back";
    EXPECT_EQ(Pool().SpawnedCount("CardFakeView"), 0);
    EXPECT_EQ(sound.Count("deal_card"), 1);
}

TEST_F(BoardTest, ANewBoardLaysEachPileOutAsAChainUnderItsPileView) {
    StartDeal(DealText());
    for (int p = 0; p < 10; ++p) {
        UI::PileView* pile = Hud().GetPileView(p);
        ASSERT_NE(pile, nullptr);
        int count = 0;
        // A start value above any real position lets the first card pass. After that each top edge
        // must be smaller than the last, since y grows upwards.
        float lastTop = 1e9f;
        for (UI::CardView* c = pile->FirstCard(); c; c = c->NextCard()) {
            const float top = c->Object().Transform().WorldBounds().Max().y;
            EXPECT_LT(top, lastTop) << "each card lies lower than the one under it";
            lastTop = top;
            ++count;
        }
        // The count catches a chain that breaks off early, which the position check alone would
        // not notice.
        EXPECT_EQ(count, Model().GetPileDataOnDeck(p)->Count());
    }
}

}  // namespace
}  // namespace board_test
