// Checking a board read from a save before it is played.
#include <gtest/gtest.h>

#include <functional>

#include "model/board_check.h"
#include "model/deal_loader.h"
#include "model_test_support.h"

using namespace model_test;
namespace Data = Morvik::Spider::Data;

namespace {

// Builds a deal of 104 cards in which i % 52 gives every face value from 0 to 51 twice, as in two
// full decks.
Data::DeckData Dealt() {
    std::vector<int> cards;
    for (int i = 0; i < 104; ++i)
        cards.push_back(i % 52);
    return Morvik::Spider::MVC::DealLoader::CreateDeckDataFromListCard(cards);
}

// The dealt board with one completed run moved from the stock to foundation 0.
Data::DeckData WithARun() {
    // Face values are rank * 4 + suit, so rank * 4 + 3 picks 3, 7, 11 up to 51: thirteen ranks of
    // one suit.
    Data::DeckData deck = Dealt();
    std::vector<Data::CardRef> run;
    for (int rank = 0; rank < 13; ++rank) {
        // A copy of the pointer: removing the card from the list must not move what it names.
        for (Data::CardRef card : deck.CardStock.ListCardInStock) {
            if (card->NumberID == rank * 4 + 3) {
                deck.CardStock.RemoveCard(card);
                // The card's own location has to agree with the list that holds it, otherwise the
                // board check reports a card in the wrong place.
                card->SetInFoundation();
                run.push_back(card);
                // Needed for more than speed: RemoveCard() has just changed the list this loop
                // walks, so its iterators may no longer be used. It also takes just one of the two
                // equal cards.
                break;
            }
        }
    }
    deck.AddCardPackToFoundation(run);
    return deck;
}

// One way to spoil a valid board: apply makes the change, and fault is a piece of the message the
// check must then give.
struct Damage {
    const char* name;
    std::function<void(Data::DeckData&)> apply;
    const char* fault;
    // GoogleTest finds this overload and prints the name instead of the raw bytes of the struct.
    friend void PrintTo(const Damage& d, std::ostream* out) { *out << d.name; }
};

class BoardCheckTest : public ::testing::TestWithParam<Damage> {};

TEST_P(BoardCheckTest, RefusesTheDamagedBoard) {
    Data::DeckData deck = WithARun();
    // The board must pass before it is damaged, so a fault found afterwards comes from apply
    // alone.
    ASSERT_EQ(Data::CheckBoard(deck), std::nullopt);
    GetParam().apply(deck);
    auto fault = Data::CheckBoard(deck);
    ASSERT_TRUE(fault.has_value()) << GetParam().name;
    EXPECT_NE(fault->find(GetParam().fault), std::string::npos) << *fault;
}

// Some cases use values that are fine in themselves: face value 0 is in range, but changing one
// card to it upsets the mix of a deal. Tests are named by index because the descriptions contain
// spaces, which GoogleTest does not accept in test names.
INSTANTIATE_TEST_SUITE_P(
    Boards, BoardCheckTest,
    ::testing::Values(
        Damage{"a pile missing", [](Data::DeckData& d) { d.ListPile.pop_back(); }, "9 piles"},
        Damage{"piles out of order",
               [](Data::DeckData& d) { std::swap(d.ListPile[2], d.ListPile[3]); },
               "pile 2 has the Id 3"},
        Damage{"a foundation missing", [](Data::DeckData& d) { d.ListFoundation.pop_back(); },
               "7 foundations"},
        Damage{"a card lost", [](Data::DeckData& d) { d.CardStock.ListCardInStock.pop_back(); },
               "no card with the ID"},
        Damage{"a card twice",
               [](Data::DeckData& d) {
                   // This leaves one ID on two cards and another on none; the message must name
                   // the duplicate.
                   d.ListPile[0].ListCardInPile[0]->ID = d.ListPile[1].ListCardInPile[0]->ID;
               },
               "twice"},
        Damage{"an ID out of range",
               [](Data::DeckData& d) { d.ListPile[5].ListCardInPile[0]->ID = 104; }, "card ID 104"},
        Damage{"a face value out of range",
               [](Data::DeckData& d) { d.ListPile[5].ListCardInPile[0]->NumberID = 60; },
               "face value 60"},
        Damage{"face values of no deal",
               [](Data::DeckData& d) { d.ListPile[5].ListCardInPile[0]->NumberID = 0; },
               "the cards:"},
        Damage{"a status out of range",
               [](Data::DeckData& d) {
                   d.ListPile[5].ListCardInPile[0]->Status = static_cast<Data::CardStatus>(4);
               },
               "status 4"},
        Damage{"a face-down stock card",
               [](Data::DeckData& d) {
                   d.CardStock.ListCardInStock[0]->Status = Data::CardStatus::Close;
               },
               "face-down card in the stock"},
        Damage{"a pile card marked in the stock",
               [](Data::DeckData& d) {
                   // The card stays in the pile's list and only its location changes, so the two
                   // disagree.
                   d.ListPile[1].ListCardInPile[0]->Location = Data::CardLocation::InStock;
               },
               "wrong place"},
        Damage{"a part of a run in a foundation",
               [](Data::DeckData& d) { d.ListFoundation[0].ListCard.pop_back(); },
               "holding 12 cards"},
        Damage{"an empty card entry",
               [](Data::DeckData& d) { d.ListPile[4].ListCardInPile[1] = nullptr; },
               "empty card entry"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(BoardCheckTest, ASavedBoardReadBackIsPlayable) {
    Data::DeckData deck;
    // Goes through JSON text, so locations, statuses and the filled foundation must all survive.
    // The target deck already has its default foundations, and reading must not add the saved ones
    // to them.
    Data::from_json(Data::Json::parse(Data::Json(WithARun()).dump()), deck);
    EXPECT_EQ(Data::CheckBoard(deck), std::nullopt);
}

}  // namespace
