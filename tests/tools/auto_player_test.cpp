/*
 * Checks that the automatic player's win rate is a repeatable percentage and that one-suit deals
 * score higher than four-suit ones.
 */
#include "tools/solver/auto_player.h"

#include <gtest/gtest.h>

#include "tools/solver/deal_generator.h"

namespace Morvik::Spider::Tools::Solver {
namespace {

// Seeds a new random source on each call, so a deal depends only on its two arguments and not on
// earlier calls.
Deal RandomDeal(int suits, std::uint64_t seed) {
    SeededRandom random(seed);
    return DealGenerator(suits).Generate(random);
}

TEST(AutoPlayerTest, WinRateIsAReproduciblePercentage) {
    for (std::uint64_t seed = 0; seed < 3; ++seed) {
        const Deal deal = RandomDeal(2, seed);
        const int rate = AutoPlayer().WinRate(deal, 50, 9);
        EXPECT_GE(rate, 0);
        EXPECT_LE(rate, 100);
        // A second player object must reach the same rate, so the result may depend only on the
        // arguments.
        EXPECT_EQ(rate, AutoPlayer().WinRate(deal, 50, 9));
    }
    EXPECT_EQ(AutoPlayer().WinRate(RandomDeal(1, 0), 0, 1), 0);
}

// A sensible player wins one-suit deals now and then and four-suit deals far less often.
TEST(AutoPlayerTest, OneSuitDealsAreWonMoreOftenThanFourSuitDeals) {
    int one = 0, four = 0;
    // Rates are summed over three deals, so that a single hard deal does not decide the
    // comparison.
    for (std::uint64_t seed = 0; seed < 3; ++seed) {
        one += AutoPlayer().WinRate(RandomDeal(1, seed), 50, seed);
        four += AutoPlayer().WinRate(RandomDeal(4, seed), 50, seed);
    }
    EXPECT_GT(one, 0);
    EXPECT_GT(one, four);
}

}  // namespace
}  // namespace Morvik::Spider::Tools::Solver
