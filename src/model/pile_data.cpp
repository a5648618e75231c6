/*
 * Keeps the cards of one pile in order, with the exposed card at the back of the list, and answers
 * the rule questions about them. Cards are held through references, so copying a pile clones them,
 * while adding and removing work on the shared card itself. Lookups by card ID go through
 * IndexOfCard.
 */
#include "model/pile_data.h"

#include <algorithm>
#include <cassert>

namespace Morvik::Spider::Data {

// Clones each card, so turning or moving a card in the copy leaves the source pile unchanged. The
// references must not be null.
std::vector<CardRef> DeepCopyCards(const std::vector<CardRef>& cards) {
    std::vector<CardRef> copy;
    copy.reserve(cards.size());
    for (const CardRef& card : cards)
        copy.push_back(CopyCard(*card));
    return copy;
}

PileData::PileData(const PileData& other)
    : Id(other.Id), ListCardInPile(DeepCopyCards(other.ListCardInPile)) {}

PileData& PileData::operator=(const PileData& other) {
    if (this != &other) {
        Id = other.Id;
        ListCardInPile = DeepCopyCards(other.ListCardInPile);
    }
    return *this;
}

// The card is told the pile's Id as it enters, so Id has to be set beforehand. RemoveCard only
// takes the card off the list and leaves the card's own record of its pile untouched.
void PileData::AddCard(const CardRef& card) {
    assert(card);
    card->SetInPile();
    card->SetNewPileStay(Id);
    ListCardInPile.push_back(card);
}

void PileData::RemoveCard(const CardRef& card) {
    auto it = std::find(ListCardInPile.begin(), ListCardInPile.end(), card);
    if (it != ListCardInPile.end())
        ListCardInPile.erase(it);
}

void PileData::RemoveCard(int id) {
    auto it = std::find_if(ListCardInPile.begin(), ListCardInPile.end(),
                           [id](const CardRef& card) { return card->ID == id; });
    if (it != ListCardInPile.end())
        ListCardInPile.erase(it);
}

CardRef PileData::GetLastCardRealTime() const {
    return ListCardInPile.empty() ? nullptr : ListCardInPile.back();
}

// The card just beneath the exposed one, or null when the pile holds fewer than two.
CardRef PileData::GetLastCardStock() const {
    return ListCardInPile.size() < 2 ? nullptr : ListCardInPile[ListCardInPile.size() - 2];
}

// The thirteenth card from the end, which is the King once IsPackList has returned true. In a pile
// of 20 that is index 7. Shorter piles break the precondition.
CardRef PileData::GetCardKData() const {
    assert(ListCardInPile.size() >= 13);
    return ListCardInPile[ListCardInPile.size() - 13];
}

int PileData::GetTotalCardOpen() const {
    return static_cast<int>(std::count_if(ListCardInPile.begin(), ListCardInPile.end(),
                                          [](const CardRef& card) { return card->IsOpen(); }));
}

// Tells whether the pile ends in a complete King to Ace run of one suit. With 20 cards and such a
// run on top, the loop stops at index 6 with rank 13.
bool PileData::IsPackList() const {
    const int size = Count();
    if (size < 13)
        return false;
    const int suit = ListCardInPile.back()->GetTypeCard();
    int rank = 0;
    int index = size - 1;
    // From the exposed card down: Ace, Two, ... of the exposed card's suit, all face up.
    while (index >= 0) {
        const CardData& card = *ListCardInPile[index];
        if (card.GetRank() != rank || !card.IsOpen() || card.GetTypeCard() != suit)
            break;
        --index;
        ++rank;
    }
    // The loop used up the whole pile without a mismatch, so the run is complete exactly when the
    // pile has 13 cards.
    if (index < 0)
        return size == 13;
    return rank == 13;
}

// The chosen card must be face up, and it and the cards after it must share its suit and fall by
// one rank each, such as 7, 6, 5. An unknown ID gives false.
bool PileData::IsCanMoveAt(int idCard) const {
    const int index = IndexOfCard(idCard);
    if (index < 0)
        return false;
    const CardData& chosen = *ListCardInPile[index];
    if (!chosen.IsOpen())
        return false;
    const int suit = chosen.GetTypeCard();
    for (int i = Count() - 1; i >= index; --i) {
        const CardData& card = *ListCardInPile[i];
        if (card.GetTypeCard() != suit)
            return false;
        // The exposed card has nothing after it to compare with, and the index guard keeps i + 1
        // inside the list.
        if (i < Count() - 1 && card.GetRank() != ListCardInPile[i + 1]->GetRank() + 1)
            return false;
    }
    return true;
}

int PileData::IndexOfCard(int id) const {
    for (int i = 0; i < Count(); ++i) {
        if (ListCardInPile[i]->ID == id)
            return i;
    }
    return -1;
}

CardRef PileData::FindCard(int id) const {
    const int index = IndexOfCard(id);
    return index < 0 ? nullptr : ListCardInPile[index];
}

void to_json(Json& json, const PileData& pile) {
    json = Json{{"Id", pile.Id}, {"ListCardInPile", CardListToJson(pile.ListCardInPile)}};
}

void from_json(const Json& json, PileData& pile) {
    ReadField(json, "Id", pile.Id);
    ReadCardList(json, "ListCardInPile", pile.ListCardInPile);
}

}  // namespace Morvik::Spider::Data
