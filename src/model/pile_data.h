#pragma once
// PileData: one of the ten tableau piles. Index 0 of ListCardInPile is the bottom card, the last
// element the exposed card. Copies are deep: a copied pile holds new card records.
#include <vector>

#include "model/card_data.h"

namespace Morvik::Spider::Data {

class PileData {
  public:
    int Id = 0;  // 0..9, the pile's position from the left
    std::vector<CardRef> ListCardInPile;

    PileData() = default;
    explicit PileData(int id) : Id(id) {}
    PileData(const PileData& other);
    PileData& operator=(const PileData& other);
    PileData(PileData&&) noexcept = default;
    PileData& operator=(PileData&&) noexcept = default;

    // Appends the card and marks it as lying here (the status is left alone).
    void AddCard(const CardRef& card);
    // Removes that very record (not an equal one); nothing when it is not here.
    void RemoveCard(const CardRef& card);
    // Removes the first card with that ID; nothing when none has it.
    void RemoveCard(int id);

    // The exposed card, or nullptr for an empty pile.
    [[nodiscard]] CardRef GetLastCardRealTime() const;
    // The card under the exposed card, or nullptr with fewer than two cards.
    [[nodiscard]] CardRef GetLastCardStock() const;
    // The King of the complete run at the end of the pile; only after IsPackList said yes.
    [[nodiscard]] CardRef GetCardKData() const;
    [[nodiscard]] int GetTotalCardOpen() const;
    // Whether the pile ends in Ace..King of one suit, all face up, from the exposed card down.
    [[nodiscard]] bool IsPackList() const;
    // Whether the card with that ID may be picked up with every card above it.
    [[nodiscard]] bool IsCanMoveAt(int idCard) const;

    // The position of the card with that ID, or -1.
    [[nodiscard]] int IndexOfCard(int id) const;
    [[nodiscard]] CardRef FindCard(int id) const;
    [[nodiscard]] int Count() const { return static_cast<int>(ListCardInPile.size()); }
    [[nodiscard]] bool IsEmpty() const { return ListCardInPile.empty(); }
};

[[nodiscard]] std::vector<CardRef> DeepCopyCards(const std::vector<CardRef>& cards);

void to_json(Json& json, const PileData& pile);
void from_json(const Json& json, PileData& pile);

}  // namespace Morvik::Spider::Data
