#include "tools/solver/auto_player.h"

#include <gtest/gtest.h>

#include "tools/solver/deal_generator.h"

namespace Morvik::Spider::Tools::Solver {
namespace {

TEST(AutoPlayerTest, WinRateIsAReproduciblePercentage) {
    int total = 0;
    for (std::uint64_t seed = 0; seed < 10; ++seed) {
        SeededRandom random(seed);
        const Deal deal = DealGenerator(1).Generate(random);
        const int rate = AutoPlayer().WinRate(deal, 50, 9);
        EXPECT_GE(rate, 0);
        EXPECT_LE(rate, 100);
        EXPECT_EQ(rate, AutoPlayer().WinRate(deal, 50, 9));
        total += rate;
    }
    // A one-suit deal is won now and then by a sensible player, never by a broken one.
    EXPECT_GT(total, 0);
    EXPECT_EQ(AutoPlayer().WinRate(Deal(), 0, 1), 0);
}

// Four-suit deals are far harder for a player who cannot see face-down cards.
TEST(AutoPlayerTest, HarderSuitCountsAreWonLessOften) {
    int one = 0, four = 0;
    for (std::uint64_t seed = 0; seed < 8; ++seed) {
        SeededRandom a(seed), b(seed);
        one += AutoPlayer().WinRate(DealGenerator(1).Generate(a), 50, seed);
        four += AutoPlayer().WinRate(DealGenerator(4).Generate(b), 50, seed);
    }
    EXPECT_GT(one, four);
}

}  // namespace
}  // namespace Morvik::Spider::Tools::Solver
