/*
 * Holds the operations on a whole board: copying it, counting its cards, filing and clearing
 * completed runs, and converting it to and from JSON. Copies get their own pile and stock cards,
 * while a run moves into a foundation as the same card handles the caller holds. Lookups return
 * pointers into the board's own lists, so they last no longer than those lists keep their storage.
 */
#include "model/deck_data.h"

#include <algorithm>

#include "engine/log.h"

namespace Morvik::Spider::Data {

DeckData::DeckData() : ListFoundation(kFoundationCount) {}

DeckData::DeckData(const DeckData& other)
    : CardStock(other.CardStock), ListPile(other.ListPile), ListFoundation(kFoundationCount) {}

// With no foundation slots here, AddCardPackToFoundation finds no place for a run until
// ListFoundation is filled. Copying such a board gives the copy its eight empty slots.
DeckData::DeckData(StockData stock, std::vector<PileData> listPile)
    : CardStock(std::move(stock)), ListPile(std::move(listPile)) {}

// The argument must not be this board's own ListPile, since appending can move the storage the
// loop is reading.
void DeckData::CopyList(const std::vector<PileData>& listPile) {
    for (const PileData& pile : listPile)
        ListPile.push_back(pile);
}

void DeckData::AddPileData(const PileData& pile) {
    ListPile.push_back(pile);
}

bool DeckData::IsCanDrawCard() const {
    return std::all_of(ListPile.begin(), ListPile.end(),
                       [](const PileData& pile) { return !pile.IsEmpty(); });
}

// Foundations are not counted, so a board whose runs have all been sent away answers true, and so
// does one that was never dealt.
bool DeckData::IsNoneCard() const {
    return CardStock.ListCardInStock.empty() && GetTotalCardOnPile() == 0;
}

int DeckData::GetTotalCardOnStock() const {
    return CardStock.Count();
}

int DeckData::GetTotalCardOnPile() const {
    int total = 0;
    for (const PileData& pile : ListPile)
        total += pile.Count();
    return total;
}

void DeckData::AddCardPackToFoundation(const std::vector<CardRef>& listCardPack) {
    for (Foundation& foundation : ListFoundation) {
        if (foundation.IsEmpty()) {
            foundation.ListCard = listCardPack;
            return;
        }
    }
    // Cannot happen on a board of 104 cards (eight runs at most); if it does, the run's cards
    // are no longer in any list and the log must say so.
    engine::Log::Error("DeckData: no empty foundation for a completed run");
}

// Matching goes by ID, so a copy of the card works too. One match empties the whole slot, and the
// slot stays in the list so the others keep their index. The cards are not put back on a pile
// here; the caller must already hold them.
void DeckData::RemoveCardFromFoundation(const CardData& card) {
    for (Foundation& foundation : ListFoundation) {
        auto it = std::find_if(foundation.ListCard.begin(), foundation.ListCard.end(),
                               [&](const CardRef& held) { return held->ID == card.ID; });
        if (it != foundation.ListCard.end()) {
            foundation.ListCard = {};
            return;
        }
    }
}

std::vector<CardRef>* DeckData::GetListCardPackInFoundation(int idCard) {
    for (Foundation& foundation : ListFoundation) {
        for (const CardRef& card : foundation.ListCard) {
            if (card->ID == idCard)
                return &foundation.ListCard;
        }
    }
    return nullptr;
}

// The search compares Id, not the position in the list. Adding piles can move the storage, so the
// pointer should not be kept across CopyList or AddPileData.
PileData* DeckData::FindPile(int id) {
    for (PileData& pile : ListPile) {
        if (pile.Id == id)
            return &pile;
    }
    return nullptr;
}

const PileData* DeckData::FindPile(int id) const {
    // The other overload only reads, so casting const away changes nothing, and the result is
    // const again on return.
    return const_cast<DeckData*>(this)->FindPile(id);
}

void to_json(Json& json, const DeckData& deck) {
    Json piles = Json::array();
    for (const PileData& pile : deck.ListPile)
        piles.push_back(Json(pile));
    Json foundations = Json::array();
    for (const Foundation& foundation : deck.ListFoundation)
        foundations.push_back(Json(foundation));
    json = Json{{"CardStock", Json(deck.CardStock)},
                {"ListPile", std::move(piles)},
                {"ListFoundation", std::move(foundations)}};
}

namespace {
template <typename Record>
void ReadRecordList(const Json& json, std::string_view key, std::vector<Record>& records) {
    // A missing key or a value that is not an array leaves the existing records alone.
    const Json* value = FindKey(json, key);
    if (value == nullptr || !value->is_array())
        return;
    std::vector<Record> list;
    list.reserve(value->size());
    for (const Json& element : *value) {
        // Elements that are not objects are dropped and later ones move up: ten elements with one
        // null give nine records.
        if (!element.is_object())
            continue;
        Record record;
        from_json(element, record);
        list.push_back(std::move(record));
    }
    // The list is replaced after the last element is read, so an exception on the way leaves the
    // old records in place.
    records = std::move(list);
}
}  // namespace

void from_json(const Json& json, DeckData& deck) {
    if (const Json* stock = FindKey(json, "CardStock"); stock != nullptr && stock->is_object())
        from_json(*stock, deck.CardStock);
    ReadRecordList(json, "ListPile", deck.ListPile);
    ReadRecordList(json, "ListFoundation", deck.ListFoundation);
}

}  // namespace Morvik::Spider::Data
