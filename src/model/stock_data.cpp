/*
 * Keeps the undealt cards in dealing order. Both ways of adding a card go through MakeStockCard,
 * so its status and location match its new place, while removal leaves those fields alone. Copies
 * use DeepCopyCards, so changing a card in one stock does not reach the other.
 */
#include "model/stock_data.h"

#include <algorithm>
#include <cassert>

#include "model/pile_data.h"

namespace Morvik::Spider::Data {

StockData::StockData(const StockData& other)
    : ListCardInStock(DeepCopyCards(other.ListCardInStock)) {}

StockData& StockData::operator=(const StockData& other) {
    if (this != &other)
        ListCardInStock = DeepCopyCards(other.ListCardInStock);
    return *this;
}

namespace {
void MakeStockCard(CardData& card) {
    card.Status = CardStatus::Open;
    card.Location = CardLocation::InStock;
}
}  // namespace

void StockData::AddCard(const CardRef& card) {
    assert(card);
    MakeStockCard(*card);
    ListCardInStock.push_back(card);
}

void StockData::InsertCardToStock(const CardRef& card) {
    assert(card);
    MakeStockCard(*card);
    // Cards of a deal must come back in reverse: if 7 and then 8 were dealt, inserting 8 and then
    // 7 restores the order 7, 8.
    ListCardInStock.insert(ListCardInStock.begin(), card);
}

void StockData::RemoveCard(const CardRef& card) {
    auto it = std::find(ListCardInStock.begin(), ListCardInStock.end(), card);
    if (it != ListCardInStock.end())
        ListCardInStock.erase(it);
}

void StockData::RemoveCard(int id) {
    // Stops at the first match, so a second card with the same ID would stay.
    auto it = std::find_if(ListCardInStock.begin(), ListCardInStock.end(),
                           [id](const CardRef& card) { return card->ID == id; });
    if (it != ListCardInStock.end())
        ListCardInStock.erase(it);
}

void to_json(Json& json, const StockData& stock) {
    json = Json{{"ListCardInStock", CardListToJson(stock.ListCardInStock)}};
}

void from_json(const Json& json, StockData& stock) {
    ReadCardList(json, "ListCardInStock", stock.ListCardInStock);
}

}  // namespace Morvik::Spider::Data
