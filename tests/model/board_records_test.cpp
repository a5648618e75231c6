// The board records: complete runs, movable sequences, pile and stock bookkeeping, foundations
// and copies.
#include <gtest/gtest.h>

#include "model/deck_data.h"
#include "model_test_support.h"

using namespace model_test;
using Morvik::Spider::Data::CardLocation;
using Morvik::Spider::Data::CardStatus;
using Morvik::Spider::Data::DeckData;
using Morvik::Spider::Data::PileData;

// A pile and whether its top thirteen cards should count as a complete run.
struct PackCase {
    const char* name;
    std::vector<CardDesc> cards;  // bottom first
    bool isPack;
    friend void PrintTo(const PackCase& c, std::ostream* out) { *out << c.name; }
};

class IsPackListTest : public ::testing::TestWithParam<PackCase> {};

TEST_P(IsPackListTest, AnswersWhetherThePileEndsInACompleteRun) {
    EXPECT_EQ(Pile(0, GetParam().cards).IsPackList(), GetParam().isPack) << GetParam().name;
}

// Puts the second list on top of the first. As piles are listed bottom first, that means
// appending; below is taken by value, so the caller's list is untouched.
std::vector<CardDesc> With(std::vector<CardDesc> below, const std::vector<CardDesc>& above) {
    below.insert(below.end(), above.begin(), above.end());
    return below;
}

std::vector<CardDesc> KingFaceDown() {
    auto run = RunDownFrom13(1, 2);
    // The run starts with its highest card, so index 0 is the King.
    run[0].faceUp = false;
    return run;
}

std::vector<CardDesc> OneCardOfAnotherSuit() {
    auto run = RunDownFrom13(1, 0);
    // Index 6 is rank 13 - 6 = 7, in the middle of the run, so checking just the two ends would
    // miss it.
    run[6].suit = 1;
    return run;
}

// Cards beneath the run do not matter, be they seven mixed ones or a face-down King. Length alone
// is not enough: "King to Two" has thirteen cards of one suit, but its Ace lies at the bottom.
INSTANTIATE_TEST_SUITE_P(
    Runs, IsPackListTest,
    ::testing::Values(
        PackCase{"exactly thirteen, King to Ace", RunDownFrom13(1, 0), true},
        PackCase{"the King face down", KingFaceDown(), false},
        PackCase{"twenty cards ending in a run",
                 With({{5, 1, false}, {9, 3, false}, {2, 2}, {7, 0}, {13, 1}, {4, 2}, {12, 3}},
                      RunDownFrom13(1, 3)),
                 true},
        PackCase{"a card of another suit inside", OneCardOfAnotherSuit(), false},
        PackCase{"King to Two", With({{1, 0}}, RunDownFrom13(2, 0)), false},
        PackCase{"twelve cards Queen to Ace",
                 [] {
                     auto run = RunDownFrom13(1, 0);
                     // Drops the King and leaves twelve cards, one short of a run.
                     run.erase(run.begin());
                     return run;
                 }(),
                 false},
        PackCase{"a run with a face-down card under the King",
                 With({{13, 0, false}}, RunDownFrom13(1, 0)), true}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(PileDataTest, MovableSequenceNeedsOneSuitAndFallingRanks) {
    // Bottom: face-down Ten, Seven of spades, Six of spades, exposed Five of hearts.
    PileData pile = Pile(3, {{10, 0, false}, {7, 0}, {6, 0}, {5, 1}});
    EXPECT_FALSE(pile.IsCanMoveAt(0)) << "a face-down card";
    EXPECT_FALSE(pile.IsCanMoveAt(1)) << "the Seven under a Five of another suit";
    EXPECT_FALSE(pile.IsCanMoveAt(2)) << "the Six under a Five of another suit";
    EXPECT_TRUE(pile.IsCanMoveAt(3)) << "the exposed card";
    EXPECT_FALSE(pile.IsCanMoveAt(99)) << "a card that is not here";

    PileData run = Pile(0, {{9, 2}, {8, 2}, {7, 2}});
    EXPECT_TRUE(run.IsCanMoveAt(0));
    // One suit and falling ranks, but 9 to 7 skips the Eight.
    PileData gap = Pile(0, {{9, 2}, {7, 2}});
    EXPECT_FALSE(gap.IsCanMoveAt(0)) << "ranks must fall by exactly one";
}

TEST(PileDataTest, AddingACardMarksItInThePileAndShiftsItsPileFields) {
    PileData first(2);
    PileData second(7);
    auto card = Card(40, 5, 1, CardStatus::Close);
    card->Location = CardLocation::InStock;
    first.AddCard(card);
    EXPECT_EQ(card->Location, CardLocation::InPile);
    EXPECT_EQ(card->CurrentPileStay, 2);
    // AddCard() moves the old current pile into the last one; a new card has been in none, so -1
    // is carried over.
    EXPECT_EQ(card->LastPileStay, -1);
    first.RemoveCard(card);
    second.AddCard(card);
    EXPECT_EQ(card->CurrentPileStay, 7);
    // The pile the card left is still known when it joins the next: 2 becomes the last pile as 7
    // becomes the current one.
    EXPECT_EQ(card->LastPileStay, 2);
    EXPECT_EQ(card->Status, CardStatus::Close) << "adding does not turn the card";
    EXPECT_TRUE(first.IsEmpty());
}

TEST(PileDataTest, LookupsAtTheTopOfThePile) {
    PileData empty(0);
    EXPECT_EQ(empty.GetLastCardRealTime(), nullptr);
    EXPECT_EQ(empty.GetLastCardStock(), nullptr);
    PileData one = Pile(0, {{4, 0}});
    EXPECT_EQ(one.GetLastCardRealTime()->ID, 0);
    // This lookup returns the card beneath the top one, so a single card gives null. In the
    // fourteen-card pile below, the top has ID 13 and the result is 12.
    EXPECT_EQ(one.GetLastCardStock(), nullptr);
    PileData pile = Pile(0, With({{3, 3, false}}, RunDownFrom13(1, 0)));
    // The face-down card has ID 0, so the King of the run above it has ID 1.
    EXPECT_EQ(pile.GetCardKData()->ID, 1);
    EXPECT_EQ(pile.GetLastCardStock()->ID, 12);
    EXPECT_EQ(pile.GetTotalCardOpen(), 13);
    // Removes by ID, taking the count from 14 to 13. An ID that is not in the pile, such as 500,
    // changes nothing.
    pile.RemoveCard(5);
    EXPECT_EQ(pile.Count(), 13);
    pile.RemoveCard(500);
    EXPECT_EQ(pile.Count(), 13);
}

TEST(StockDataTest, InsertedCardIsDealtFirstAndFaceUpInTheModel) {
    Morvik::Spider::Data::StockData stock;
    stock.AddCard(Card(60, 3, 0, CardStatus::Close));
    stock.AddCard(Card(61, 4, 0));
    auto back = Card(55, 9, 1, CardStatus::Close);
    back->Location = CardLocation::InPile;
    // Goes to the front of the list, ahead of the two cards added before it.
    stock.InsertCardToStock(back);
    ASSERT_EQ(stock.Count(), 3);
    EXPECT_EQ(stock.ListCardInStock.front(), back);
    // Both ways into the stock must turn a card face up and mark its location, even for one that
    // came face down from a pile.
    for (const auto& card : stock.ListCardInStock) {
        EXPECT_EQ(card->Status, CardStatus::Open);
        EXPECT_EQ(card->Location, CardLocation::InStock);
    }
}

TEST(DeckDataTest, FoundationsFillInOrderAndEmptyByCard) {
    DeckData deck;
    ASSERT_EQ(deck.ListFoundation.size(), 8u);
    std::vector<std::vector<Morvik::Spider::Data::CardRef>> runs;
    // Nine runs for eight foundations, so the last finds no room. Run n holds the IDs from n * 13
    // to n * 13 + 12.
    for (int run = 0; run < 9; ++run) {
        std::vector<Morvik::Spider::Data::CardRef> cards;
        for (int rank = 1; rank <= 13; ++rank)
            cards.push_back(Card(run * 13 + rank - 1, rank, 0));
        runs.push_back(cards);
    }
    for (int run = 0; run < 8; ++run)
        deck.AddCardPackToFoundation(runs[run]);
    for (int slot = 0; slot < 8; ++slot)
        EXPECT_EQ(deck.ListFoundation[slot].ListCard[0]->ID, slot * 13);
    {
        engine::LogCapture log;
        // With all slots taken the call logs an error and returns normally.
        deck.AddCardPackToFoundation(runs[8]);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no empty foundation"));
    }
    ASSERT_NE(deck.GetListCardPackInFoundation(30), nullptr);
    // ID 30 is 2 * 13 + 4, so it belongs to run 2. The result points at the foundation's own list,
    // not at a copy.
    EXPECT_EQ(deck.GetListCardPackInFoundation(30), &deck.ListFoundation[2].ListCard);
    // Naming one card, here ID 31, clears the whole foundation, so the lookup of ID 30 then gives
    // null.
    deck.RemoveCardFromFoundation(*runs[2][5]);
    EXPECT_TRUE(deck.ListFoundation[2].IsEmpty());
    EXPECT_EQ(deck.GetListCardPackInFoundation(30), nullptr);
    // The emptied slot is the first empty one again.
    deck.AddCardPackToFoundation(runs[8]);
    // The ninth run begins at 8 * 13 = 104, and it lands in slot 2 rather than at the end.
    EXPECT_EQ(deck.ListFoundation[2].ListCard[0]->ID, 104);
}

TEST(DeckDataTest, CopyIsIndependentAndStartsWithEmptyFoundations) {
    DeckData deck;
    deck.ListPile.push_back(Pile(0, {{4, 0, false}, {3, 0}}));
    deck.CardStock.AddCard(Card(90, 1, 1));
    std::vector<Morvik::Spider::Data::CardRef> run;
    for (int rank = 1; rank <= 13; ++rank)
        run.push_back(Card(20 + rank, rank, 2));
    deck.AddCardPackToFoundation(run);

    DeckData copy(deck);
    // The source has a filled foundation, yet the copy gets eight empty ones: completed runs are
    // not carried over.
    EXPECT_EQ(copy.ListFoundation.size(), 8u);
    for (const auto& foundation : copy.ListFoundation)
        EXPECT_TRUE(foundation.IsEmpty());
    ASSERT_EQ(copy.ListPile.size(), 1u);
    // Cards are held by pointer, so the copy must create new card objects. Sharing them would let
    // the changes below reach the original deck.
    EXPECT_NE(copy.ListPile[0].ListCardInPile[0], deck.ListPile[0].ListCardInPile[0]);
    copy.ListPile[0].ListCardInPile[0]->Status = CardStatus::Open;
    copy.CardStock.ListCardInStock[0]->NumberID = 7;
    EXPECT_EQ(deck.ListPile[0].ListCardInPile[0]->Status, CardStatus::Close);
    // Rank 1 of suit 1 has the face value (1 - 1) * 4 + 1 = 1, which must outlast the 7 written to
    // the copy.
    EXPECT_EQ(deck.CardStock.ListCardInStock[0]->NumberID, 1);
}

TEST(DeckDataTest, BoardQueries) {
    DeckData deck;
    // Drawing is refused when some pile is empty; with no piles there is no such pile, so the
    // answer is true.
    EXPECT_TRUE(deck.IsCanDrawCard()) << "no piles at all";
    EXPECT_TRUE(deck.IsNoneCard());
    deck.ListPile.push_back(Pile(0, {{4, 0}}));
    deck.ListPile.emplace_back(1);
    EXPECT_FALSE(deck.IsCanDrawCard()) << "an empty pile";
    EXPECT_FALSE(deck.IsNoneCard());
    // Fills the empty pile, the one thing that blocked drawing. The pile total is then 1 + 1 = 2,
    // with the stock card counted separately.
    deck.ListPile[1].AddCard(Card(9, 2, 2));
    deck.CardStock.AddCard(Card(10, 2, 3));
    EXPECT_TRUE(deck.IsCanDrawCard());
    EXPECT_EQ(deck.GetTotalCardOnPile(), 2);
    EXPECT_EQ(deck.GetTotalCardOnStock(), 1);
}
