// Checks the shipped deal set against its manifest: every listed file loads, the tables name
// only shipped deals, and a sample of 20 deals is proven again within a small budget.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "tools/solver/deal.h"
#include "tools/solver/reference_game.h"
#include "tools/solver/solver.h"

namespace Morvik::Spider::Tools::Solver {
namespace {

// The environment variable wins over the folder compiled in, so the same binary can check another
// content tree.
std::string ContentDir() {
    const char* dir = std::getenv("SPIDER_CONTENT_DIR");
    return dir ? dir : SPIDER_DEFAULT_CONTENT_DIR;
}

// Keeps two failures apart: null when the file cannot be opened, a discarded value when its text
// is not JSON. SetUp skips on the first and fails on the second.
nlohmann::json ReadJson(const std::string& path) {
    std::ifstream in(path);
    if (!in)
        return nullptr;
    return nlohmann::json::parse(in, nullptr, false);
}

class ShippedDealsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        manifest_ = ReadJson(ContentDir() + "/Data/manifest.json");
        if (manifest_.is_null())
            GTEST_SKIP() << "no deal manifest shipped yet";
        ASSERT_FALSE(manifest_.is_discarded()) << "manifest.json is not valid JSON";
        ASSERT_TRUE(manifest_["Deals"].is_array());
    }
    // Folder "Type4" with MapID "Map_4_0" gives Data/Type4/Map_4_0.json below the content folder.
    std::string PathOf(const nlohmann::json& entry) const {
        return ContentDir() + "/Data/" + entry["Folder"].get<std::string>() + "/" +
               entry["MapID"].get<std::string>() + ".json";
    }
    nlohmann::json manifest_;
};

TEST_F(ShippedDealsTest, EveryListedDealLoadsWithItsSuitCount) {
    for (const auto& entry : manifest_["Deals"]) {
        std::string error;
        const auto deal = Deal::Load(PathOf(entry), &error);
        ASSERT_TRUE(deal.has_value()) << error;
        EXPECT_EQ(deal->SuitCount(), entry["Suits"].get<int>()) << entry["MapID"];
        EXPECT_EQ(entry["Rule"], "restricted");
    }
}

// Deals are compared as "Folder/MapID", the same two parts that PathOf joins, so a MapID listed
// under the wrong folder counts as not shipped.
TEST_F(ShippedDealsTest, TablesNameOnlyShippedDeals) {
    std::set<std::string> shipped;
    for (const auto& entry : manifest_["Deals"])
        shipped.insert(entry["Folder"].get<std::string>() + "/" +
                       entry["MapID"].get<std::string>());
    const auto config = ReadJson(ContentDir() + "/config/new_deal.json");
    ASSERT_TRUE(config.is_object());
    for (const char* list :
         {"ListNewDealType1_30", "ListNewDealType1_60", "ListNewDealType1_100",
          "ListNewDealType2_30", "ListNewDealType2_60", "ListNewDealType2_100"}) {
        // The tables hold only a MapID; the folder follows from the list's name, so
        // ListNewDealType2_60 looks in Type2.
        const std::string folder =
            std::string(list).find("Type1") != std::string::npos ? "Type1" : "Type2";
        for (const auto& entry : config[list])
            EXPECT_TRUE(shipped.count(folder + "/" + entry["MapID"].get<std::string>())) << list;
    }
    // Type4 has a count instead of a list: a count of 3 requires Map_4_0, Map_4_1 and Map_4_2.
    const int type4 = config["TotalMapType4"].get<int>();
    for (int i = 0; i < type4; ++i)
        EXPECT_TRUE(shipped.count("Type4/Map_4_" + std::to_string(i))) << i;
    const auto daily = ReadJson(ContentDir() + "/config/daily_challenge.json");
    ASSERT_TRUE(daily.is_object());
    const auto& rows = daily["ListMapDataChallenge"];
    EXPECT_EQ(rows.size(), 366u);
    std::set<std::string> days;
    for (const auto& row : rows) {
        days.insert(row["Day"].get<std::string>());
        EXPECT_TRUE(shipped.count("DailyChallenge/" + row["MapID"].get<std::string>()));
    }
    // The set drops repeats, so equal sizes mean that no day occurs twice; with 366 rows that
    // leaves room for 29 February, checked next.
    EXPECT_EQ(days.size(), rows.size());
    EXPECT_TRUE(days.count("29/02"));
}

TEST_F(ShippedDealsTest, SampleIsProvenAgain) {
    const auto& deals = manifest_["Deals"];
    const std::size_t sample = std::min<std::size_t>(20, deals.size());
    for (std::size_t k = 0; k < sample; ++k) {
        // Spreads the sample over the whole manifest: with 100 deals it takes 0, 5, 10 and so on
        // up to 95. With fewer than 20 deals each is taken once, and with none the loop does not
        // run, so sample is never a zero divisor.
        const auto& entry = deals[k * deals.size() / sample];
        const auto deal = Deal::Load(PathOf(entry));
        ASSERT_TRUE(deal.has_value());
        // Generous for a loaded test machine; these deals take well under a second each.
        SolveOptions options;
        // The budget is per deal, so 20 deals may take up to ten minutes before the test gives up.
        options.timeBudgetMs = 30'000;
        const auto result = Solver(options).Solve(*deal);
        ASSERT_EQ(result.status, SolveStatus::Winnable) << entry["MapID"];
        RecordProperty(entry["MapID"].get<std::string>() + "_ms", int(result.elapsedMs));
        std::string error;
        // The solver's status is not taken as proof: its steps must also pass ReferenceGame, and
        // error tells why if they do not.
        EXPECT_TRUE(ReferenceGame::Verify(*deal, result.steps, true, &error)) << error;
    }
}

}  // namespace
}  // namespace Morvik::Spider::Tools::Solver
