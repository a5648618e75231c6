/*
 * Checks a board by walking the stock, the piles and the foundations in turn, stopping at the
 * first fault and returning its text. The walks share one table, indexed by card ID, that holds -1
 * until a card is seen and its face value afterwards. That table catches duplicates during the
 * walks, then gaps, and finally supplies the face values to CheckDealCards.
 */
#include "model/board_check.h"

#include <array>

#include "model/level_data.h"

namespace Morvik::Spider::Data {
namespace {

// Enters the card in numberById only once its other tests have passed. The caller names the
// location that belongs to the list being walked.
std::optional<std::string> CheckCard(const CardRef& card, CardLocation expected,
                                     std::array<int, 104>& numberById) {
    if (!card)
        return "an empty card entry";
    // Must come before the table lookup, because the ID is used as an index into 104 slots.
    if (card->ID < 0 || card->ID > 103)
        return "a card ID " + std::to_string(card->ID);
    if (numberById[static_cast<std::size_t>(card->ID)] != -1)
        return "the card ID " + std::to_string(card->ID) + " twice";
    if (card->NumberID < 0 || card->NumberID > 51)
        return "the face value " + std::to_string(card->NumberID);
    if (card->Status != CardStatus::Open && card->Status != CardStatus::Close)
        return "a status " + std::to_string(static_cast<int>(card->Status));
    if (card->Location != expected)
        return "card " + std::to_string(card->ID) + " in the wrong place for its location";
    numberById[static_cast<std::size_t>(card->ID)] = card->NumberID;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> CheckBoard(const DeckData& deck) {
    std::array<int, 104> numberById;
    numberById.fill(-1);
    if (deck.ListPile.size() != 10)
        return "the board has " + std::to_string(deck.ListPile.size()) + " piles";
    if (deck.ListFoundation.size() != DeckData::kFoundationCount)
        return "the board has " + std::to_string(deck.ListFoundation.size()) + " foundations";
    for (const CardRef& card : deck.CardStock.ListCardInStock) {
        if (auto fault = CheckCard(card, CardLocation::InStock, numberById))
            return fault;
        // CheckCard accepts either status, so the stricter rule for the stock is applied here.
        if (card->Status != CardStatus::Open)
            return "a face-down card in the stock";
    }
    for (std::size_t i = 0; i < deck.ListPile.size(); ++i) {
        const PileData& pile = deck.ListPile[i];
        if (pile.Id != static_cast<int>(i))
            return "pile " + std::to_string(i) + " has the Id " + std::to_string(pile.Id);
        for (const CardRef& card : pile.ListCardInPile) {
            if (auto fault = CheckCard(card, CardLocation::InPile, numberById))
                return fault;
        }
    }
    for (const Foundation& foundation : deck.ListFoundation) {
        if (!foundation.ListCard.empty() && foundation.ListCard.size() != 13)
            return "a foundation holding " + std::to_string(foundation.ListCard.size()) + " cards";
        for (const CardRef& card : foundation.ListCard) {
            if (auto fault = CheckCard(card, CardLocation::InFoundation, numberById))
                return fault;
        }
    }
    // Repeats were refused above, so a slot still at -1 means too few cards: 103 distinct cards
    // pass the walks and fail here.
    for (int id = 0; id < 104; ++id) {
        if (numberById[static_cast<std::size_t>(id)] == -1)
            return "no card with the ID " + std::to_string(id);
    }
    // Ordered by card ID, not by place on the board: values[5] is the face value of card 5.
    std::vector<int> values(numberById.begin(), numberById.end());
    if (auto fault = CheckDealCards(values))
        return "the cards: " + *fault;
    return std::nullopt;
}

}  // namespace Morvik::Spider::Data
