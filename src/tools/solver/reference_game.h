#pragma once
// A deliberately plain implementation of the rules, kept apart from SolverBoard, so that a
// solution found on the fast board is checked by code that shares none of its shortcuts:
// piles are vectors of cards, moves look cards up by ID, and nothing is hashed.
//
// Rules: the card picked up and every card above it must be face up, of one suit, each one
// rank below the card under it; it goes onto a card one rank higher (any suit) or an empty
// pile; a deal puts one stock card face up on each pile, and with restricted dealing needs
// every pile to hold a card; a King-to-Ace run of one suit at the end of a pile leaves for a
// foundation; the card left exposed is turned up; the game is won when piles and stock are
// empty.
#include <string>
#include <vector>

#include "tools/solver/deal.h"
#include "tools/solver/solution_step.h"

namespace Morvik::Spider::Tools::Solver {

class ReferenceGame {
  public:
    ReferenceGame(const Deal& deal, bool restrictedDeal);

    // Plays one step; false (with the reason) when the rules refuse it, leaving the game as
    // it was.
    [[nodiscard]] bool Apply(const SolutionStep& step, std::string* error = nullptr);
    [[nodiscard]] bool IsWon() const;
    [[nodiscard]] int Foundations() const { return foundations_; }
    [[nodiscard]] int StockCount() const { return int(stock_.size()); }
    // The cards of a pile from bottom to top as (card ID, face up).
    [[nodiscard]] std::vector<std::pair<int, bool>> PileCards(int pile) const;

    // Replays the steps from the deal's start; true when every step is legal and the last
    // one wins. `error` names the first refused step, or says the game was not won.
    [[nodiscard]] static bool Verify(const Deal& deal, const std::vector<SolutionStep>& steps,
                                     bool restrictedDeal, std::string* error = nullptr);

  private:
    struct Card {
        int id;
        int number;
        bool faceUp;
    };
    void CollectRunAndTurnUp(std::vector<Card>& pile);

    std::vector<std::vector<Card>> piles_;
    std::vector<Card> stock_;
    int foundations_ = 0;
    bool restrictedDeal_;
};

}  // namespace Morvik::Spider::Tools::Solver
