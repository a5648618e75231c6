#pragma once
// Builds shuffled deals: `totalPack` thirteen-card runs (Ace..King of one suit, NumberIDs
// s, s+4, ..., s+48), the suit advancing after each run through the cycle of the suit count
// (one suit: 0; two suits: 0, 1; four suits: 0, 1, 2, 3), then shuffled by repeatedly taking
// a uniformly chosen remaining card.
#include <cstdint>
#include <vector>

#include "tools/solver/deal.h"
#include "tools/solver/seeded_random.h"

namespace Morvik::Spider::Tools::Solver {

class DealGenerator {
  public:
    // suitCount is 1, 2 or 4.
    explicit DealGenerator(int suitCount, int totalPack = 8);

    // The ordered card list before shuffling.
    [[nodiscard]] std::vector<int> CardList(int packs) const;
    // Picks a uniform remaining position, appends that card, removes it; until none is left.
    [[nodiscard]] static std::vector<int> Shuffle(std::vector<int> cards, SeededRandom& random);

    [[nodiscard]] Deal Generate(SeededRandom& random) const;
    // The four-suit variant: two separately shuffled halves of totalPack/2 runs each, joined.
    [[nodiscard]] Deal GenerateInHalves(SeededRandom& random) const;

  private:
    int suitCount_;
    int totalPack_;
};

}  // namespace Morvik::Spider::Tools::Solver
