#pragma once
// CardData: one physical card of the two decks, with its face value, face-up state and where it
// lies. Cards are shared records (CardRef): the board's lists and the model's card index point at
// the same record, so a card keeps its address while the controller moves it between lists.
#include <memory>

#include "model/json_fields.h"

namespace Morvik::Spider::Data {

enum class CardStatus : int { Open = 0, Close = 1 };
enum class CardLocation : int { InStock = 0, InPile = 1, InFoundation = 2 };

class CardData {
  public:
    int ID = 0;        // 0..103, the card's position in the deal file; unique on a board
    int NumberID = 0;  // 0..51: rank = NumberID / 4 (0 Ace .. 12 King), suit = NumberID % 4
    CardStatus Status = CardStatus::Open;
    CardLocation Location = CardLocation::InStock;
    int CurrentPileStay = -1;  // pile the card lies in; -1 when it has never been in a pile
    int LastPileStay = -1;     // pile it lay in before its last arrival in a pile; -1 when none

    CardData() = default;
    CardData(const CardData&) = default;
    CardData& operator=(const CardData&) = default;
    CardData(int id, int numberId);
    // A card as the deal builder makes it: not in any pile yet, LastPileStay 0.
    CardData(int id, int numberId, CardStatus status, CardLocation location);

    // The card arrives in pile `index`: the current pile becomes the last one.
    void SetNewPileStay(int index);
    void ChangeStatusCard(CardStatus status) { Status = status; }
    void SetInStock() { Location = CardLocation::InStock; }
    void SetInPile() { Location = CardLocation::InPile; }
    void SetInFoundation() { Location = CardLocation::InFoundation; }
    // Leaving a pile changes no field: the pile fields only move on arrival.
    void RemoveOutPile() {}

    // The suit, 0 spades, 1 hearts, 2 clubs, 3 diamonds.
    [[nodiscard]] int GetTypeCard() const { return NumberID % 4; }
    [[nodiscard]] int GetRank() const { return NumberID / 4; }
    [[nodiscard]] bool IsOpen() const { return Status == CardStatus::Open; }
};

using CardRef = std::shared_ptr<CardData>;

// A new record with the same six fields.
[[nodiscard]] inline CardRef CopyCard(const CardData& card) {
    return std::make_shared<CardData>(card);
}

void to_json(Json& json, const CardData& card);
// Fills the fields present in `json`; absent or mistyped keys keep their values.
void from_json(const Json& json, CardData& card);

// Lists of cards: written as arrays of card objects; read as new records, one per object element.
[[nodiscard]] Json CardListToJson(const std::vector<CardRef>& cards);
void ReadCardList(const Json& object, std::string_view key, std::vector<CardRef>& cards);

}  // namespace Morvik::Spider::Data
