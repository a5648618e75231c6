#pragma once
// One step of a solution in spider-cli play's move syntax: "m CARD PILE" moves card ID CARD
// with everything above it onto pile PILE; "d" deals a row from the stock.
#include <string>

namespace Morvik::Spider::Tools::Solver {

struct SolutionStep {
    bool isDeal = false;
    int cardId = -1;
    int targetPile = -1;

    [[nodiscard]] static SolutionStep MoveCard(int cardId, int targetPile) {
        return {false, cardId, targetPile};
    }
    [[nodiscard]] static SolutionStep DealRow() { return {true, -1, -1}; }
    [[nodiscard]] std::string ToString() const {
        return isDeal ? std::string("d")
                      : "m " + std::to_string(cardId) + " " + std::to_string(targetPile);
    }
    bool operator==(const SolutionStep&) const = default;
};

}  // namespace Morvik::Spider::Tools::Solver
