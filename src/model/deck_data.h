#pragma once
// DeckData: the whole board: the stock, the ten piles in Id order and the eight foundations.
//
// Copying a board is explicit (`DeckData copy(board);`) because a copy is a new deal in waiting:
// stock and piles are copied card by card and the eight foundations start empty, whatever the
// source held. Plain assignment is not offered; boards move.
#include <vector>

#include "model/foundation.h"
#include "model/pile_data.h"
#include "model/stock_data.h"

namespace Morvik::Spider::Data {

class DeckData {
  public:
    static constexpr int kFoundationCount = 8;

    StockData CardStock;
    std::vector<PileData> ListPile;
    std::vector<Foundation> ListFoundation;

    // An empty stock, no piles and eight empty foundations.
    DeckData();
    explicit DeckData(const DeckData& other);
    DeckData& operator=(const DeckData&) = delete;
    DeckData(DeckData&&) noexcept = default;
    DeckData& operator=(DeckData&&) noexcept = default;
    // Takes the two objects as they are; ListFoundation is left empty.
    DeckData(StockData stock, std::vector<PileData> listPile);

    // Appends a deep copy of each pile / of the pile.
    void CopyList(const std::vector<PileData>& listPile);
    void AddPileData(const PileData& pile);

    // True when every pile holds a card (true with no piles at all).
    [[nodiscard]] bool IsCanDrawCard() const;
    // True when the stock and every pile are empty.
    [[nodiscard]] bool IsNoneCard() const;
    [[nodiscard]] int GetTotalCardOnStock() const;
    [[nodiscard]] int GetTotalCardOnPile() const;

    // Puts the run into the first empty foundation; nothing (and an error line) when all are full.
    void AddCardPackToFoundation(const std::vector<CardRef>& listCardPack);
    // Empties the first foundation holding a card with the card's ID.
    void RemoveCardFromFoundation(const CardData& card);
    // The cards of the first foundation holding a card with that ID, or nullptr.
    [[nodiscard]] std::vector<CardRef>* GetListCardPackInFoundation(int idCard);

    // The pile whose Id equals `id`, or nullptr.
    [[nodiscard]] PileData* FindPile(int id);
    [[nodiscard]] const PileData* FindPile(int id) const;
};

void to_json(Json& json, const DeckData& deck);
void from_json(const Json& json, DeckData& deck);

}  // namespace Morvik::Spider::Data
