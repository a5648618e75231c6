// A random deal whose file is refused is passed over for another, so one damaged deal file
// never leaves the player without a board; when every try is refused the board stays.
#include <deque>

#include "controller/controller_fixture.h"
#include "engine/log.h"

namespace controller_test {
namespace {

class DealRefusalTest : public ControllerTest {
  protected:
    void TearDown() override {
        Config::ConfigManager::Instance().NewDealConfig.SetRandomSource(
            Config::DefaultRandomRange());
        ASSERT_TRUE(Config::ConfigManager::Instance().Load());
        ControllerTest::TearDown();
    }
    // Every one-suit tier offers these deals, picked in the order of `picks`.
    static void OfferDeals(std::vector<std::string> names, std::deque<int> picks) {
        Config::NewDealConfigManager& deals = Config::ConfigManager::Instance().NewDealConfig;
        std::vector<Data::NewDealData> list;
        for (const std::string& name : names)
            list.push_back({name, 50});
        deals.ListNewDealType1_30 = deals.ListNewDealType1_60 = deals.ListNewDealType1_100 = list;
        auto queue = std::make_shared<std::deque<int>>(std::move(picks));
        deals.SetRandomSource([queue](int low, int) {
            if (queue->empty())
                return low;
            const int next = queue->front();
            queue->pop_front();
            return next;
        });
    }
};

TEST_F(DealRefusalTest, ARefusedRandomDealIsPassedOverForAnother) {
    OfferDeals({"Map_1_missing", "Map_1_0"}, {0, 1});
    engine::LogCapture log;
    Controller().RequestLoadNewDeal();
    EXPECT_EQ(Model().gameState.NameMap, "Map_1_0");
    EXPECT_EQ(Model().DeckData.GetTotalCardOnPile(), 54) << "a dealt board";
    EXPECT_TRUE(log.Contains("Can't load level map : Map_1_missing"));
    EXPECT_TRUE(log.Contains("deal Map_1_missing was refused; another is picked"));
    EXPECT_EQ(Model().TotalDealPlayed(), 1) << "one deal started, however many were tried";
}

TEST_F(DealRefusalTest, WhenEveryTryIsRefusedThePreviousBoardStays) {
    Install(MakeBoard({"KS QS", "5H"}));
    const std::string before = BoardJson();
    OfferDeals({"Map_1_missing"}, {});
    engine::LogCapture log;
    Controller().RequestLoadNewDeal();
    EXPECT_EQ(BoardJson(), before);
    EXPECT_TRUE(log.Contains("deal Map_1_missing was refused; the board stays"));
}

}  // namespace
}  // namespace controller_test
