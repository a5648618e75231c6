#pragma once
// StepData: one move candidate found by a hint search: a card, where it lies, and the piles it
// could go to in the order they were found.
#include <vector>

namespace Morvik::Spider::Data {

class StepData {
  public:
    int Id = -99;      // running number of the candidate within its search
    int IdCard = -99;  // the card to pick up (it moves with every card above it)
    int IndexCardOnPile = 0;
    int IdPile = 0;
    std::vector<int> ListPileCanMove;
    bool IsStockCard = false;  // the candidate is a deal from the stock

    void InitData(int id, int idCard, int index) {
        Id = id;
        IdCard = idCard;
        IndexCardOnPile = index;
        ListPileCanMove = {};
    }
    void AddPileCanMove(int idPile) { ListPileCanMove.push_back(idPile); }
    [[nodiscard]] bool IsExistPileToMove() const { return !ListPileCanMove.empty(); }
    void SetStockCard(bool isStockCard) { IsStockCard = isStockCard; }
};

}  // namespace Morvik::Spider::Data
