#include "tools/solver/deal_generator.h"

#include <cassert>

namespace Morvik::Spider::Tools::Solver {

DealGenerator::DealGenerator(int suitCount, int totalPack)
    : suitCount_(suitCount), totalPack_(totalPack) {
    assert(suitCount == 1 || suitCount == 2 || suitCount == 4);
    assert(totalPack * kRunLength == kCardCount || totalPack * kRunLength == kCardCount / 2);
}

std::vector<int> DealGenerator::CardList(int packs) const {
    std::vector<int> cards;
    cards.reserve(packs * kRunLength);
    for (int pack = 0; pack < packs; ++pack) {
        const int suit = pack % suitCount_;
        for (int rank = 0; rank < kRunLength; ++rank)
            cards.push_back(suit + 4 * rank);
    }
    return cards;
}

std::vector<int> DealGenerator::Shuffle(std::vector<int> cards, SeededRandom& random) {
    std::vector<int> shuffled;
    shuffled.reserve(cards.size());
    while (!cards.empty()) {
        const auto position = static_cast<std::size_t>(random.Below(cards.size()));
        shuffled.push_back(cards[position]);
        cards.erase(cards.begin() + static_cast<std::ptrdiff_t>(position));
    }
    return shuffled;
}

namespace {

Deal ToDeal(const std::vector<int>& cards) {
    assert(cards.size() == kCardCount);
    std::array<std::uint8_t, kCardCount> numbers{};
    for (int i = 0; i < kCardCount; ++i)
        numbers[i] = static_cast<std::uint8_t>(cards[i]);
    return Deal(numbers);
}

}  // namespace

Deal DealGenerator::Generate(SeededRandom& random) const {
    return ToDeal(Shuffle(CardList(totalPack_), random));
}

Deal DealGenerator::GenerateInHalves(SeededRandom& random) const {
    // Each half holds whole runs, so the joined list still holds every card the right number
    // of times. (Dropping cards from the second half, as an earlier form of this tool did,
    // leaves a deal of 102 cards that cannot be loaded.)
    auto first = Shuffle(CardList(totalPack_ / 2), random);
    const auto second = Shuffle(CardList(totalPack_ / 2), random);
    first.insert(first.end(), second.begin(), second.end());
    return ToDeal(first);
}

}  // namespace Morvik::Spider::Tools::Solver
