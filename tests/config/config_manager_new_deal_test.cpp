// New-deal selection: the tier rule, the lists each tier draws from, four-suit numbering and the
// win rate handed back.
#include <gtest/gtest.h>

#include "config/new_deal_config_manager.h"

using Morvik::Spider::Config::NewDealConfigManager;
using Morvik::Spider::Data::NewDealData;

namespace {

// Lists whose names say where they are, and a random source that answers a fixed index and
// records the ranges asked for.
class NewDealTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto list = [](const std::string& name, int rate) {
            return std::vector<NewDealData>{{name + "_a", rate}, {name + "_b", rate + 1}};
        };
        deals.ListNewDealType1_30 = list("t1_0", 90);
        deals.ListNewDealType1_60 = list("t1_1", 60);
        deals.ListNewDealType1_100 = list("t1_2", 30);
        deals.ListNewDealType2_30 = list("t2_0", 70);
        deals.ListNewDealType2_60 = list("t2_1", 45);
        deals.ListNewDealType2_100 = list("t2_2", 19);
        deals.TotalMapType4 = 1000;
        deals.SetRandomSource([this](int minimum, int maximumExclusive) {
            ranges.emplace_back(minimum, maximumExclusive);
            return next;
        });
    }

    NewDealConfigManager deals;
    int next = 1;
    std::vector<std::pair<int, int>> ranges;
};

struct TierCase {
    int currentTier;
    int played;
    int winningStreak;
    int losingStreak;
    int tier;
    friend void PrintTo(const TierCase& c, std::ostream* out) {
        *out << "tier " << c.currentTier << ", played " << c.played << ", won " << c.winningStreak
             << ", lost " << c.losingStreak;
    }
};

class TierTest : public NewDealTest, public ::testing::WithParamInterface<TierCase> {};

TEST_P(TierTest, FollowsTheStreaksWithinItsBounds) {
    const TierCase& c = GetParam();
    for (int suits : {1, 2}) {
        deals.CurrentWinRate = c.currentTier;
        int winRate = 0;
        const std::string name =
            deals.GetNameMap(suits, c.played, c.winningStreak, c.losingStreak, winRate);
        const std::string expected =
            "t" + std::to_string(suits) + "_" + std::to_string(c.tier) + "_b";
        EXPECT_EQ(name, expected);
        EXPECT_EQ(deals.CurrentWinRate, c.tier);
        EXPECT_EQ(winRate, deals.ListFor(c.tier, suits)->at(1).WinRate);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Streaks, TierTest,
    ::testing::Values(TierCase{0, 1, 0, 0, 1},    // a new player gets tier 1
                      TierCase{2, 9, 0, 20, 1},   // ... for the first nine deals, streaks aside
                      TierCase{2, 10, 0, 0, 2},   // the tenth uses the current tier
                      TierCase{1, 10, 4, 0, 1},   // a streak of four wins changes nothing
                      TierCase{1, 10, 5, 0, 2},   // five wins raise it
                      TierCase{2, 10, 9, 0, 2},   // not above 2
                      TierCase{1, 10, 0, 7, 1},   // seven losses do not lower it
                      TierCase{1, 10, 0, 8, 0},   // eight do
                      TierCase{0, 10, 0, 30, 0},  // not below 0
                      TierCase{1, 10, 6, 9, 0}),  // losses are looked at first
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(NewDealTest, ALongStreakMovesTheTierOneStepPerDeal) {
    deals.CurrentWinRate = 0;
    int winRate = 0;
    std::vector<int> tiers;
    for (int deal = 0; deal < 3; ++deal) {
        (void)deals.GetNameMap(1, 40 + deal, 6, 0, winRate);
        tiers.push_back(deals.CurrentWinRate);
    }
    EXPECT_EQ(tiers, (std::vector<int>{1, 2, 2}));
}

TEST_F(NewDealTest, FourSuitDealsAreNumberedAndHaveNoWinRate) {
    next = 417;
    int winRate = 0;
    EXPECT_EQ(deals.GetNameMap(4, 50, 9, 0, winRate), "Map_4_417");
    EXPECT_EQ(winRate, -1);
    EXPECT_EQ(deals.randNum, 417);
    EXPECT_EQ(ranges.back(), (std::pair<int, int>{0, 1000}));
    EXPECT_EQ(deals.CurrentWinRate, 0) << "the tier is left alone";
}

TEST_F(NewDealTest, DrawsUniformlyOverTheWholeList) {
    int winRate = 0;
    next = 0;
    EXPECT_EQ(deals.GetNameMapWithWinRate(0, 2, winRate), "t2_0_a");
    EXPECT_EQ(ranges.back(), (std::pair<int, int>{0, 2}));
    EXPECT_EQ(deals.randNum, 0);
    EXPECT_EQ(winRate, 70);
    EXPECT_EQ(deals.GetNameMapWithWinRate(7, 1, winRate), "t1_2_a") << "any other tier is tier 2";
}

TEST_F(NewDealTest, NothingToDrawGivesNoNameAndNoWinRate) {
    int winRate = 5;
    EXPECT_EQ(deals.GetNameMapWithWinRate(1, 3, winRate), "");
    EXPECT_EQ(winRate, -1);
    deals.ListNewDealType2_30.clear();
    winRate = 5;
    EXPECT_EQ(deals.GetNameMapWithWinRate(0, 2, winRate), "");
    EXPECT_EQ(winRate, -1);
}

}  // namespace
