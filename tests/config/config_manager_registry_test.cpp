// The configuration registry: the shipped files load and hold sensible tables, and a bad file
// is refused with a message naming the file and the key while the old values stay.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "config/config_manager.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "model/level_data.h"
#include "test_support/temp_folder.h"

using namespace Morvik::Spider;
using Config::ConfigManager;
using Config::Json;

namespace {

// Reads from whatever content root is set at the time of the call, so the shipped text can only be
// had before the root is moved. A file that cannot be opened gives an empty string.
std::string ReadContent(const std::string& relative) {
    std::ifstream in(std::filesystem::path(engine::Resources::ContentRoot()) / relative);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// ConfigManager is a single shared instance, and the tests below that only read tables do not call
// Load themselves. A test that loads something else must therefore put the shipped configuration
// back.
TEST(ConfigRegistryTest, ShippedConfigurationLoads) {
    ConfigManager& config = ConfigManager::Instance();
    Config::ConfigLoadResult result = config.Load();
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_TRUE(config.IsLoaded());
    EXPECT_EQ(config.SettingConfig.TotalPile, 10);
    EXPECT_EQ(config.SettingConfig.TotalCardInPile, 54);
    EXPECT_GT(config.SettingConfig.AmountAddScorePlay, 0);
    EXPECT_GT(config.SettingConfig.AmountScorePack, config.SettingConfig.AmountAddScorePlay);
    // One entry for each day of a leap year, 29 February included.
    EXPECT_EQ(config._listMapDailyChallenge.size(), 366u);
}

TEST(ConfigRegistryTest, LevelTableRisesAndCoversEveryLevel) {
    const auto& levels = ConfigManager::Instance().LevelUserConfig;
    EXPECT_GE(levels.MaxLevelUser, 60);
    // The top level needs no entry, as nothing comes after it: a maximum of 99 asks for at least
    // 98 entries.
    ASSERT_GE(static_cast<int>(levels.ListLevelRequiredXP.size()), levels.MaxLevelUser - 1);
    // The rise must be strict, so two equal neighbours fail too. Entry i belongs to level i + 1,
    // which is the number printed on failure.
    for (std::size_t i = 1; i < levels.ListLevelRequiredXP.size(); ++i)
        EXPECT_GT(levels.ListLevelRequiredXP[i], levels.ListLevelRequiredXP[i - 1])
            << "level " << i + 1;
    EXPECT_EQ(levels.RequiredXP(1), levels.ListLevelRequiredXP[0]);
    // A level beyond the table gets the last entry instead of reading past the end.
    EXPECT_EQ(levels.RequiredXP(100000), levels.ListLevelRequiredXP.back());
}

TEST(ConfigRegistryTest, TitlesAvatarsAndThemesAreFilled) {
    const ConfigManager& config = ConfigManager::Instance();
    ASSERT_GE(config.titlesData.item.size(), 12u);
    EXPECT_EQ(config.titlesData.item[0].levelUnLock, 1)
        << "the default title is there from the start";
    // A set drops repeats, so a title used twice makes it smaller than the list it was filled
    // from.
    std::set<std::string> names;
    for (const auto& title : config.titlesData.item)
        names.insert(title.title);
    EXPECT_EQ(names.size(), config.titlesData.item.size()) << "every title has its own name";
    EXPECT_GE(config.avataData.item.size(), 1u);
    ASSERT_GE(config.ThemeConfigv2.ThemeItems.size(), 1u);
    EXPECT_GT(config.ThemeConfigv2.ThemeItems[0].SmallIcon.size(), 1u)
        << "theme 0 offers card-back variants";
}

TEST(ConfigRegistryTest, EveryListedDealIsAShippedWholeDeal) {
    const ConfigManager& config = ConfigManager::Instance();
    const auto& deals = config.NewDealConfig;
    // An ASSERT inside the lambda leaves only the lambda. One missing or unreadable deal is
    // reported and the loops go on to the next, so a single run can name several bad deals.
    auto check = [](const std::string& path, int suits) {
        auto text = engine::Resources::LoadText(path);
        ASSERT_TRUE(text.has_value()) << path;
        std::string problem;
        auto level = Data::ParseLevelData(*text, &problem);
        ASSERT_TRUE(level.has_value()) << path << ": " << problem;
        // Ties the folder to the contents: a two-suit deal listed for one suit would parse well
        // and fail only here.
        EXPECT_EQ(Data::CountSuits(level->ListCard), suits) << path;
    };
    for (int tier = 0; tier < 3; ++tier) {
        for (int suits : {1, 2}) {
            const auto* list = deals.ListFor(tier, suits);
            // ListFor hands back a pointer, so it is checked before the list is read. Three tiers
            // by two suit counts make six lists.
            ASSERT_NE(list, nullptr);
            EXPECT_FALSE(list->empty());
            for (const auto& entry : *list)
                check("Data/Type" + std::to_string(suits) + "/" + entry.MapID, suits);
        }
    }
    // Four-suit deals have no list, only a total. Their names are numbered from 0, so the last one
    // is TotalMapType4 - 1.
    for (int n = 0; n < deals.TotalMapType4; ++n)
        check("Data/Type4/Map_4_" + std::to_string(n), 4);
    // Days may share a deal, so the names are gathered in a set and each file is read once.
    std::set<std::string> files;
    for (const auto& row : config.DailyChallengeConfig.ListMapDataChallenge)
        files.insert(row.MapID);
    for (const auto& file : files) {
        auto text = engine::Resources::LoadText("Data/DailyChallenge/" + file);
        ASSERT_TRUE(text.has_value()) << file;
        EXPECT_TRUE(Data::ParseLevelData(*text).has_value()) << file;
    }
}

TEST(ConfigRegistryTest, DailyTableMapsEveryDayOfTheYear) {
    const auto& daily = ConfigManager::Instance().DailyChallengeConfig;
    // The leap day needs a row of its own, as most years would never ask for it.
    EXPECT_FALSE(daily.GetNameMap(Utils::DateTime(2024, 2, 29)).empty());
    EXPECT_EQ(daily.GetNameMap(Utils::DateTime(2026, 3, 5)),
              daily.GetNameMap(Utils::DateTime(2031, 3, 5)))
        << "the year plays no part";
}

// The names give the shapes: 4x3 is about 1.33, 3x2 is 1.5 and 2x1 is 2. The values between them
// show that 1.35 still counts as 4x3 and 1.6 as 3x2. Where exactly one range ends and the next
// begins is not fixed here, only that it lies between 1.35 and 1.5 and between 1.6 and 2.2.
TEST(ConfigRegistryTest, CardAutoScaleFollowsTheScreenShape) {
    const auto& settings = ConfigManager::Instance().SettingConfig;
    EXPECT_EQ(settings.GetMaxCardAutoScale(1.0f), settings.MaxCardAutoScale_4x3);
    EXPECT_EQ(settings.GetMaxCardAutoScale(1.35f), settings.MaxCardAutoScale_4x3);
    EXPECT_EQ(settings.GetMaxCardAutoScale(1.5f), settings.MaxCardAutoScale_3x2);
    EXPECT_EQ(settings.GetMaxCardAutoScale(1.6f), settings.MaxCardAutoScale_3x2);
    EXPECT_EQ(settings.GetMaxCardAutoScale(2.2f), settings.MaxCardAutoScale_2x1);
}

// ---- Bad configuration -------------------------------------------------------------------------

struct BadConfig {
    const char* file;                   // resource path, e.g. "config/settings.json"
    // Works on the parsed file in place, so it can change one key or replace the whole value.
    std::function<void(Json&)> damage;  // applied to the shipped file
    const char* message;                // the expected start-up message
    // The tests are named by number only, so the printed message is what tells a reader which case
    // failed.
    friend void PrintTo(const BadConfig& c, std::ostream* out) { *out << c.message; }
};

class BadConfigTest : public ::testing::TestWithParam<BadConfig> {
  protected:
    // Runs even when an ASSERT ends the test early. The root must go back first, or Load would
    // look for its files in the test's temporary folder; the reload then refills the shared
    // instance for the tests that follow.
    void TearDown() override {
        engine::Resources::SetContentRoot("");
        Config::ConfigLoadResult restored = ConfigManager::Instance().Load();
        EXPECT_TRUE(restored.ok) << restored.message;
    }
};

TEST_P(BadConfigTest, StopsStartUpNamingTheFileAndKeyAndKeepsTheOldValues) {
    const BadConfig& bad = GetParam();
    // A good load first, so that there are real old values for the refused load to keep.
    ASSERT_TRUE(ConfigManager::Instance().Load().ok);
    const int pileCards = ConfigManager::Instance().SettingConfig.TotalCardInPile;
    const int maxLevel = ConfigManager::Instance().LevelUserConfig.MaxLevelUser;

    // A copy of the shipped configuration with one file damaged.
    test_support::TempFolder folder;
    std::filesystem::create_directories(std::filesystem::path(folder.Path()) / "config");
    // All seven files are copied, not just the damaged one. Otherwise Load could stop at a missing
    // file and report that instead of the damage.
    for (const char* name :
         {"settings", "level_user", "new_deal", "daily_challenge", "titles", "avatars", "themes"}) {
        std::string relative = std::string("config/") + name + ".json";
        std::string text = ReadContent(relative);
        if (relative == bad.file) {
            Json json = Json::parse(text);
            bad.damage(json);
            // A discarded value stands for text that is not JSON at all. It cannot be written out
            // as valid JSON, so broken text is put in its place.
            text = json.is_discarded() ? "{ not json" : json.dump(2);
        }
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before Load reads it.
        std::ofstream(std::filesystem::path(folder.Path()) / relative) << text;
    }
    // Has to come after the copying, because ReadContent follows the content root and would
    // otherwise read from the half-filled copy.
    engine::Resources::SetContentRoot(folder.Path());

    Config::ConfigLoadResult result = ConfigManager::Instance().Load();
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, bad.message);
    // The two values come from different files, settings and levels. Both must survive whichever
    // of the seven files was the damaged one.
    EXPECT_EQ(ConfigManager::Instance().SettingConfig.TotalCardInPile, pileCards);
    EXPECT_EQ(ConfigManager::Instance().LevelUserConfig.MaxLevelUser, maxLevel);
}

// Each case does one piece of damage and expects the complete message, so a change of wording or
// of the key path fails here. Entries in lists are named by index from 0. TotalPile accepts a
// single value, which is why its range reads 10 to 10. Names come from the position, so a case
// added in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Files, BadConfigTest,
    ::testing::Values(
        BadConfig{"config/settings.json", [](Json& j) { j.erase("AmountScorePack"); },
                  "config/settings.json: key \"AmountScorePack\" is missing"},
        BadConfig{"config/settings.json", [](Json& j) { j["TotalPile"] = 9; },
                  "config/settings.json: key \"TotalPile\" must be between 10 and 10"},
        BadConfig{"config/settings.json", [](Json& j) { j["TimeMoveCard"] = "fast"; },
                  "config/settings.json: key \"TimeMoveCard\" must be a number"},
        BadConfig{"config/settings.json",
                  [](Json& j) {
                      // Three valid numbers without the fourth, so it is the length that is
                      // refused.
                      j["blockCardColor"] = Json::array({1, 1, 1});
                  },
                  "config/settings.json: key \"blockCardColor\" must be four numbers [r, g, b, a]"},
        BadConfig{"config/settings.json", [](Json& j) { j = Json::value_t::discarded; },
                  "config/settings.json: not valid JSON"},
        BadConfig{"config/level_user.json",
                  [](Json& j) {
                      // The values rise properly; only the count is wrong, as a maximum level of
                      // 99 needs 98 entries.
                      j["ListLevelRequiredXP"] = Json::array({100, 200});
                  },
                  "config/level_user.json: key \"ListLevelRequiredXP\" must hold one entry per "
                  "level below MaxLevelUser (99)"},
        BadConfig{"config/level_user.json", [](Json& j) { j["ListLevelRequiredXP"][4] = 0; },
                  "config/level_user.json: key \"ListLevelRequiredXP[4]\" must be between 1 and "
                  "100000000"},
        BadConfig{"config/new_deal.json",
                  [](Json& j) { j["ListNewDealType2_60"][1].erase("Winrate"); },
                  "config/new_deal.json: key \"ListNewDealType2_60[1].Winrate\" is missing"},
        BadConfig{"config/new_deal.json",
                  [](Json& j) { j["ListNewDealType1_100"] = Json::array(); },
                  "config/new_deal.json: key \"ListNewDealType1_100\" must not be empty"},
        BadConfig{
            "config/new_deal.json", [](Json& j) { j["ListNewDealType1_30"][0]["MapID"] = "../x"; },
            "config/new_deal.json: key \"ListNewDealType1_30[0].MapID\" must be a plain deal name"},
        BadConfig{"config/daily_challenge.json",
                  [](Json& j) { j["ListMapDataChallenge"][40]["Day"] = "30/02"; },
                  "config/daily_challenge.json: key \"ListMapDataChallenge[40].Day\" must be a "
                  "calendar day written dd/MM"},
        BadConfig{
            "config/daily_challenge.json",
            [](Json& j) { j["ListMapDataChallenge"].erase(j["ListMapDataChallenge"].begin()); },
            "config/daily_challenge.json: key \"ListMapDataChallenge\" must hold one row for "
            "each of the 366 days, has 365"},
        BadConfig{"config/titles.json", [](Json& j) { j["item"][3]["levelUnLock"] = 1; },
                  "config/titles.json: key \"item[3].levelUnLock\" must not be lower than the "
                  "title before it"},
        BadConfig{"config/themes.json",
                  [](Json& j) { j["ThemeItems"][1]["PortraitPos"].erase("y"); },
                  "config/themes.json: key \"ThemeItems[1].PortraitPos.y\" is missing"},
        BadConfig{"config/avatars.json", [](Json& j) { j["item"] = 3; },
                  "config/avatars.json: key \"item\" must be a list"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(ConfigRegistryTest, AMissingFileIsNamed) {
    test_support::TempFolder folder;
    // The folder is empty, so every file is missing and the message names the one Load asks for
    // first.
    engine::Resources::SetContentRoot(folder.Path());
    Config::ConfigLoadResult result = ConfigManager::Instance().Load();
    // Put back before the last Load, which needs the shipped files to restore the shared instance.
    engine::Resources::SetContentRoot("");
    EXPECT_EQ(result.message, "config/settings.json: file missing");
    ASSERT_TRUE(ConfigManager::Instance().Load().ok);
}

TEST(ConfigRegistryTest, DeveloperChecksLogEveryMissingDeal) {
    ASSERT_TRUE(ConfigManager::Instance().Load().ok);
    // Both managers are copied, so the bad rows added below never reach the shared instance.
    Config::NewDealConfigManager deals = ConfigManager::Instance().NewDealConfig;
    deals.ListNewDealType2_60.push_back({"Map_2_99999", 50});
    // The added row is the last one, and the log line ends with its index: a list that held 10
    // rows gets the new one at index 10.
    const std::string missingIndex = std::to_string(deals.ListNewDealType2_60.size() - 1);
    // Two numbers past the shipped four-suit deals: both must be reported missing.
    const int shippedType4 = deals.TotalMapType4;
    // Numbers run from 0 to the total less one. With 1000 shipped deals the total becomes 1002,
    // and Map_4_1000 and Map_4_1001 have no file.
    deals.TotalMapType4 = shippedType4 + 2;
    Config::DailyChallengeConfigManager daily = ConfigManager::Instance().DailyChallengeConfig;
    daily.ListMapDataChallenge[10].MapID = "Daily_404";

    // Starts after loading, so that only lines from the two checks are counted.
    engine::LogCapture log;
    deals.checkData();
    daily.checkData();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "NewDealConfigManager :  Can't load level map ListNewDealType2_60: "
                             "Map_2_99999 ___ " +
                                 missingIndex));
    // For four-suit deals the number in the name is also the index, so the same text appears twice
    // in the line. The second missing number is covered by the count at the end.
    const std::string firstMissing = std::to_string(shippedType4);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "NewDealConfigManager :  Can't load level map Type4: Map_4_" +
                                 firstMissing + " ___ " + firstMissing));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "DailyChallengeConfigManager Can't load level map : Daily_404"));
    // One two-suit deal, two four-suit deals and one daily deal make four, and the closing lines
    // are logged as errors as well, which gives six. A shipped deal wrongly reported would raise
    // the count.
    int errors = 0;
    for (const auto& line : log.Lines())
        errors += line.level == engine::LogLevel::Error ? 1 : 0;
    EXPECT_EQ(errors, 6) << "four missing deals and the two closing lines";
}
