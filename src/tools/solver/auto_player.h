#pragma once
// A player that, like a person, sees only face-up cards. Each turn it scores every legal move
// by what it can see (a completed run, a card turned up, an emptied pile, a same-suit join,
// a join that frees a card) plus a short look-ahead over visible results, breaks ties at
// random, and deals when no move helps. It never
// returns to a position it has already been in. Its win rate over many plays measures how
// hard a deal is for a human.
#include <cstdint>

#include "tools/solver/deal.h"
#include "tools/solver/seeded_random.h"

namespace Morvik::Spider::Tools::Solver {

class AutoPlayer {
  public:
    explicit AutoPlayer(bool restrictedDeal = true) : restrictedDeal_(restrictedDeal) {}

    // Plays the deal once; true when it wins.
    [[nodiscard]] bool Play(const Deal& deal, SeededRandom& random) const;
    // The percentage (0..100, rounded down) of `plays` games won, each with its own random
    // tie-breaks derived from `seed`.
    [[nodiscard]] int WinRate(const Deal& deal, int plays, std::uint64_t seed) const;

  private:
    bool restrictedDeal_;
};

}  // namespace Morvik::Spider::Tools::Solver
