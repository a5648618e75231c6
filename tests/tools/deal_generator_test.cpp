/*
 * Checks the deal generator by counting card numbers: the right suits and copies, equal deals from
 * equal seeds, a shuffle that only reorders, and four-suit deals built in two halves.
 */
#include "tools/solver/deal_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace Morvik::Spider::Tools::Solver {
namespace {

// A number that does not occur gets no entry, so the map's size is the count of different numbers.
std::map<int, int> CountNumbers(const Deal& deal) {
    std::map<int, int> counts;
    for (auto number : deal.Numbers())
        ++counts[number];
    return counts;
}

// Each case comes to 104 cards, 13 ranks times suits times copies: 13 x 1 x 8, 13 x 2 x 4 and 13 x
// 4 x 2.
TEST(DealGeneratorTest, EachSuitCountHoldsWholeRunsOfItsSuits) {
    const struct {
        int suits;
        std::vector<int> suitsUsed;
        int copies;
    } cases[] = {{1, {0}, 8}, {2, {0, 1}, 4}, {4, {0, 1, 2, 3}, 2}};
    for (const auto& c : cases) {
        SeededRandom random(11);
        const auto counts = CountNumbers(DealGenerator(c.suits).Generate(random));
        EXPECT_EQ(counts.size(), c.suitsUsed.size() * 13) << c.suits;
        for (const auto& [number, count] : counts) {
            EXPECT_EQ(count, c.copies) << "suits " << c.suits << " number " << number;
            // The remainder by 4 is the suit, so two-suit deals may hold only remainders 0 and 1.
            EXPECT_NE(std::find(c.suitsUsed.begin(), c.suitsUsed.end(), number % 4),
                      c.suitsUsed.end());
        }
    }
}

TEST(DealGeneratorTest, SameSeedSameDealOtherSeedOtherDeal) {
    SeededRandom a(99), b(99), c(100);
    // One generator serves all three calls, so the deals can differ only through the random
    // source.
    const DealGenerator generator(2);
    const Deal first = generator.Generate(a);
    EXPECT_EQ(first.Numbers(), generator.Generate(b).Numbers());
    EXPECT_NE(first.Numbers(), generator.Generate(c).Numbers());
}

TEST(DealGeneratorTest, ShuffleKeepsEveryCard) {
    SeededRandom random(5);
    const auto ordered = DealGenerator(4).CardList(8);
    auto shuffled = DealGenerator::Shuffle(ordered, random);
    // Rules out a shuffle that does nothing; the sorted comparison below then catches a lost or
    // doubled card.
    EXPECT_NE(shuffled, ordered);
    std::sort(shuffled.begin(), shuffled.end());
    auto sorted = ordered;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(shuffled, sorted);
}

TEST(DealGeneratorTest, FourSuitHalvesGiveAFullLoadableDeal) {
    SeededRandom random(8);
    const Deal deal = DealGenerator(4).GenerateInHalves(random);
    // Each half holds one run of every suit, so each half has every number exactly once.
    std::map<int, int> firstHalf;
    for (int i = 0; i < kCardCount / 2; ++i)
        ++firstHalf[deal.Number(i)];
    // Only the first half is counted. Parse refuses wrong numbers of copies, so if it accepts the
    // whole deal, the second half must complete the set.
    EXPECT_EQ(firstHalf.size(), 52u);
    EXPECT_TRUE(Deal::Parse(deal.ToJson()).has_value());
}

}  // namespace
}  // namespace Morvik::Spider::Tools::Solver
