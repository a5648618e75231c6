#pragma once
// StockData: the undealt cards. Index 0 is the next card dealt. Every card held here is Open and
// InStock in the model; the face-down look of the stock is the presentation's business.
#include <vector>

#include "model/card_data.h"

namespace Morvik::Spider::Data {

class StockData {
  public:
    std::vector<CardRef> ListCardInStock;

    StockData() = default;
    StockData(const StockData& other);
    StockData& operator=(const StockData& other);
    StockData(StockData&&) noexcept = default;
    StockData& operator=(StockData&&) noexcept = default;

    // Appends the card (it becomes the last one dealt).
    void AddCard(const CardRef& card);
    // Puts the card first in dealing order; used when a deal is taken back.
    void InsertCardToStock(const CardRef& card);
    void RemoveCard(const CardRef& card);
    void RemoveCard(int id);
    [[nodiscard]] int Count() const { return static_cast<int>(ListCardInStock.size()); }
};

void to_json(Json& json, const StockData& stock);
void from_json(const Json& json, StockData& stock);

}  // namespace Morvik::Spider::Data
