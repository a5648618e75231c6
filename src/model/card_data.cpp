/*
 * Builds card records, tracks their pile changes and converts them to and from JSON. Reading a
 * list makes new records, so cards read this way are not shared with any list that existed before.
 */
#include "model/card_data.h"

namespace Morvik::Spider::Data {

CardData::CardData(int id, int numberId) : ID(id), NumberID(numberId) {}

// CurrentPileStay keeps its default of -1, so the first SetNewPileStay turns LastPileStay from 0
// to -1.
CardData::CardData(int id, int numberId, CardStatus status, CardLocation location)
    : ID(id), NumberID(numberId), Status(status), Location(location), LastPileStay(0) {}

// The old pile must be saved before it is overwritten: a card in pile 3 that moves to 7 ends with
// last 3 and current 7.
void CardData::SetNewPileStay(int index) {
    LastPileStay = CurrentPileStay;
    CurrentPileStay = index;
}

void to_json(Json& json, const CardData& card) {
    // Built key by key: the initializer-list form makes a temporary array per key, and boards
    // are written on every save.
    json = Json::object();
    json.emplace("ID", card.ID);
    json.emplace("NumberID", card.NumberID);
    json.emplace("Status", static_cast<int>(card.Status));
    json.emplace("Location", static_cast<int>(card.Location));
    json.emplace("CurrentPileStay", card.CurrentPileStay);
    json.emplace("LastPileStay", card.LastPileStay);
}

void from_json(const Json& json, CardData& card) {
    ReadField(json, "ID", card.ID);
    ReadField(json, "NumberID", card.NumberID);
    ReadField(json, "Status", card.Status);
    ReadField(json, "Location", card.Location);
    ReadField(json, "CurrentPileStay", card.CurrentPileStay);
    ReadField(json, "LastPileStay", card.LastPileStay);
}

Json CardListToJson(const std::vector<CardRef>& cards) {
    Json list = Json::array();
    // Each entry is dereferenced, so the list must hold no null card.
    for (const CardRef& card : cards)
        list.push_back(Json(*card));
    return list;
}

void ReadCardList(const Json& object, std::string_view key, std::vector<CardRef>& cards) {
    const Json* value = FindKey(object, key);
    // A missing or mistyped list leaves the caller's cards as they were, whereas an empty array
    // empties them.
    if (value == nullptr || !value->is_array())
        return;
    std::vector<CardRef> list;
    list.reserve(value->size());
    for (const Json& element : *value) {
        if (!element.is_object())
            continue;
        auto card = std::make_shared<CardData>();
        from_json(element, *card);
        list.push_back(std::move(card));
    }
    cards = std::move(list);
}

}  // namespace Morvik::Spider::Data
