/*
 * Gives StoreConfig a JSON text and checks the AdsConfig parsed from it. StoreConfig is
 * process-wide, so the fixture sets an empty object after each test to keep identifiers from
 * leaking into the next.
 */
#include <gtest/gtest.h>

#include "config/store_config.h"
#include "engine/log.h"

namespace Morvik::Spider::Config {
namespace {

class StoreConfigTest : public testing::Test {
  protected:
    void TearDown() override { StoreConfig::Instance().SetAdsConfigText("{}"); }
};

TEST_F(StoreConfigTest, TheIdentifiersAreReadFromPlainJsonOnce) {
    StoreConfig& store = StoreConfig::Instance();
    store.SetAdsConfigText(R"({"attributionAppIdAndroid": "attr-a", "adNetworkBAppIdAndroid": "b-a",
                               "moreGamesUrlAndroid": "https://example.test/more", "ratingIdIos": "42"})");
    const AdsConfig& config = store.adsConfig();
    // The getters without a platform in their name return the Android entries here; an identifier
    // absent from the JSON reads as empty.
    EXPECT_EQ(config.AttributionAppId(), "attr-a");
    EXPECT_EQ(config.AdNetworkBAppId(), "b-a");
    EXPECT_EQ(config.AdNetworkAAppId(), "");
    EXPECT_EQ(config.MoreGamesUrl(), "https://example.test/more");
    EXPECT_EQ(config.ratingIdIos, "42");
    EXPECT_EQ(&store.adsConfig(), &config);  // kept, not parsed again
}

TEST_F(StoreConfigTest, DamagedSettingsAreReportedAndLeaveEveryIdentifierEmpty) {
    // The first text is not JSON at all; the second is valid JSON with a number where text is
    // expected. Setting a new text discards the result kept for the previous one.
    for (const char* text : {"{broken", R"({"ratingIdAndroid": 7})"}) {
        engine::LogCapture log;
        StoreConfig::Instance().SetAdsConfigText(text);
        const AdsConfig& config = StoreConfig::Instance().adsConfig();
        EXPECT_EQ(config.ratingIdAndroid, "") << text;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "StoreConfig")) << text;
    }
}

}  // namespace
}  // namespace Morvik::Spider::Config
