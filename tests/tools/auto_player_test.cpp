#include "tools/solver/auto_player.h"

#include <gtest/gtest.h>

#include "tools/solver/deal_generator.h"

namespace Morvik::Spider::Tools::Solver {
namespace {

// Few plays per check keep these quick in sanitizer builds; the rate itself is 50 or more.
Deal RandomDeal(int suits, std::uint64_t seed) {
    SeededRandom random(seed);
    return DealGenerator(suits).Generate(random);
}

TEST(AutoPlayerTest, WinRateIsAReproduciblePercentage) {
    const Deal deal = RandomDeal(4, 2);
    const int rate = AutoPlayer().WinRate(deal, 4, 9);
    EXPECT_GE(rate, 0);
    EXPECT_LE(rate, 100);
    EXPECT_EQ(rate, AutoPlayer().WinRate(deal, 4, 9));
    EXPECT_EQ(AutoPlayer().WinRate(deal, 0, 1), 0);
}

// One-suit deal 1 is easy (the player wins it nearly always); four-suit deals are out of
// reach of a player who cannot see face-down cards.
TEST(AutoPlayerTest, WinsAnEasyDealAndNotAFourSuitOne) {
    EXPECT_GE(AutoPlayer().WinRate(RandomDeal(1, 1), 4, 3), 50);
    EXPECT_EQ(AutoPlayer().WinRate(RandomDeal(4, 1), 4, 3), 0);
}

}  // namespace
}  // namespace Morvik::Spider::Tools::Solver
