/*
 * Runs the start-up fetch of remote settings against a local HTTP server and checks which source
 * wins: stored choice, override file, recent cache, network answer, older cache or built-in
 * default. RemoteConfig drives the chain through Start and repeated Update calls, and
 * RemoteConfigService hands out the resulting values as strings. Game time is passed in by the
 * tests and wall time comes from a replaceable clock, so timeouts and cache ages need no real
 * waiting. RemoteValueChecker, which refuses bad values, is also tested alone.
 */
#include "config/remote_config.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <mutex>

#include "config/remote_config_service.h"
#include "engine/data_folder.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "services/local_http_server.h"
#include "test_support/temp_folder.h"

namespace Morvik::Spider::Config {
namespace {

using test_support::WaitFor;

class RemoteConfigTest : public testing::Test {
  protected:
    // Gives each test an empty data folder, a settings store in memory and reset singletons, so no
    // cache file or stored choice from another test can decide its result.
    void SetUp() override {
        engine::DataFolder::SetPath(data_.Path());
        engine::InstallSettings(std::make_unique<engine::MemorySettingsStore>());
        RemoteConfig::Instance().Reset();
        RemoteConfigService::Instance().Reset();
        // Runs on a server thread, hence the mutex around the shared fields. The wait gives up the
        // lock, so the test can still call Answer or Release while a request is held. The request
        // is counted before the wait, but status and body are read after it, so they may be
        // changed until the release.
        server_.Server().Get("/config", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            ++requests_;
            // A held answer models a slow network until the test releases it (bounded).
            released_.wait_for(lock, std::chrono::seconds(5), [this] { return !hold_; });
            res.status = status_;
            res.set_content(body_, "application/json");
        });
        ASSERT_TRUE(server_.IsRunning());
    }
    void TearDown() override {
        // Comes first so that a held request does not keep the server thread waiting for the rest
        // of its five seconds.
        Release();
        RemoteConfig::Instance().Reset();
        RemoteConfigService::Instance().Reset();
        // Clears the path before the temporary folder, a member of this fixture, is destroyed.
        engine::DataFolder::SetPath("");
    }

    void Answer(int status, std::string body) {
        std::lock_guard lock(mutex_);
        status_ = status;
        body_ = std::move(body);
    }
    // Call this before Start; otherwise the request may be answered before the hold takes effect.
    void Hold() {
        std::lock_guard lock(mutex_);
        hold_ = true;
    }
    void Release() {
        {
            std::lock_guard lock(mutex_);
            hold_ = false;
        }
        // Notifies after the inner scope has given up the mutex, so the woken handler can take it
        // at once.
        released_.notify_all();
    }

    RemoteConfigOptions Options() {
        RemoteConfigOptions options;
        options.endpoint = server_.Url("/config");
        // Theme numbers start at 0, so with six themes 5 is the highest accepted value.
        options.limits.shippedThemeCount = 6;
        options.fetchTimeoutSeconds = 5;
        // Reads the field at each call, so a test ages the cache just by changing wallNow_. This
        // clock is separate from the game time given to Start and Update.
        options.wallClock = [this] { return wallNow_; };
        return options;
    }

    // Starts at t = 0 and runs frames of 1/60 s until the fetch chain has ended (bounded).
    void RunUntilChainEnds(RemoteConfigOptions options) {
        RemoteConfig& config = RemoteConfig::Instance();
        config.Start(0, std::move(options));
        double now = 0;
        ASSERT_TRUE(WaitFor([&] {
            // Each poll counts as one frame of game time, however long it really took.
            config.Update(now += 1.0 / 60);
            return config.ChainEnded();
        }));
    }

    int Requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }

    std::string Value(const std::string& key) {
        return RemoteConfigService::Instance().GetString(key);
    }

    test_support::TempFolder data_;
    test_support::LocalHttpServer server_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool hold_ = false;
    int status_ = 200;
    std::string body_ = "{}";
    int requests_ = 0;
    std::int64_t wallNow_ = 1'800'000'000;
};

// In seconds, the unit of wallNow_.
constexpr std::int64_t kDay = 24 * 60 * 60;

TEST_F(RemoteConfigTest, WithoutAnyRemoteValueEveryReaderGetsTheDefault) {
    RemoteConfigOptions options = Options();
    // An empty address turns the network off; the chain must still end and report that start-up
    // may go on.
    options.endpoint.clear();
    RunUntilChainEnds(options);
    const auto& defaults = RemoteConfigService::BuiltInDefaults();
    ASSERT_EQ(defaults.size(), 8u);
    EXPECT_EQ(
        defaults.at("ad_flow_config"),
        R"({"startShowBanner":0,"startShowInterstitial_pause_game":0,"interstitialAdConfigs":[{"startShow":0,"interval":2}]})");
    EXPECT_EQ(defaults.at("first_install_cinematic_sequence"), R"({"idCinematic":[0,1,2,3]})");
    EXPECT_EQ(defaults.at("interstitial_interval"), "119");
    for (const auto& [key, value] : defaults)
        EXPECT_EQ(Value(key), value) << key;
    EXPECT_TRUE(RemoteConfig::Instance().isFetchData());
    // The fallback of -1 tells a stored 0 from nothing stored: here the default variant has been
    // written.
    EXPECT_EQ(engine::Settings().GetInt("first_theme0_cardback", -1), 0);
    EXPECT_EQ(Requests(), 0);
}

TEST_F(RemoteConfigTest, ValidRemoteValuesAreActivatedAndTheCardBackIsKept) {
    // The answer mixes strings, a bare number and an object. All are kept as strings: the number 5
    // becomes "5" and the object becomes compact JSON.
    Answer(200, R"({"minimum_app_version": "1.2.0", "first_install_themes": 5,
                    "first_orientation": "2", "first_theme0_cardback": "3",
                    "first_install_cinematic_sequence": {"idCinematic": [9, 0]},
                    "interstitial_interval": "90"})");
    RunUntilChainEnds(Options());
    EXPECT_EQ(Value("minimum_app_version"), "1.2.0");
    EXPECT_EQ(Value("first_install_themes"), "5");
    EXPECT_EQ(Value("first_orientation"), "2");
    EXPECT_EQ(Value("first_install_cinematic_sequence"), R"({"idCinematic":[9,0]})");
    EXPECT_EQ(Value("interstitial_interval"), "90");
    EXPECT_EQ(Value("request_update_app_version"), "1.0.0");  // not sent: default
    EXPECT_EQ(RemoteConfig::Instance().first_theme0_cardback(), 3);
    // Unlike the other values, the card back is also written to the settings, so it outlives this
    // run.
    EXPECT_EQ(engine::Settings().GetInt("first_theme0_cardback", -1), 3);
}

struct InvalidCase {
    const char* key;
    const char* value;  // JSON
};

class RemoteValueCheck : public testing::TestWithParam<InvalidCase> {};

TEST_P(RemoteValueCheck, ABadValueIsRefusedWithALogLine) {
    engine::LogCapture log;
    // The cases "6" for themes and "4" for the card back equal these limits and must be refused:
    // both are counts, not highest values.
    RemoteValueLimits limits{6, 4};
    nlohmann::json value = nlohmann::json::parse(GetParam().value);
    EXPECT_EQ(RemoteValueChecker::Check(GetParam().key, value, limits), std::nullopt);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Warning, std::string("refused \"") + GetParam().key + "\""));
}

// Most cases sit just past a boundary or have the wrong form: orientation "3" where 2 is accepted,
// cinematic 10 where 9 is accepted, an empty cinematic list, a version sent as a number, and a
// string holding JSON that is cut off. A key the checker does not know is refused too.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoteValueCheck,
    testing::Values(
        InvalidCase{"minimum_app_version", R"("1.x")"},
        InvalidCase{"request_update_app_version", R"("")"},
        InvalidCase{"minimum_app_version", R"(1.5)"}, InvalidCase{"first_install_themes", R"("6")"},
        InvalidCase{"first_install_themes", R"(-1)"},
        InvalidCase{"first_install_themes", R"("two")"}, InvalidCase{"first_orientation", R"("3")"},
        InvalidCase{"first_theme0_cardback", R"("4")"},
        InvalidCase{"first_theme0_cardback", R"("1.5")"},
        InvalidCase{"interstitial_interval", R"("-5")"},
        InvalidCase{"first_install_cinematic_sequence", R"({"idCinematic":[0,10]})"},
        InvalidCase{"first_install_cinematic_sequence", R"("{\"idCinematic\":[0,")"},
        InvalidCase{"first_install_cinematic_sequence", R"({"idCinematic":[]})"},
        InvalidCase{"ad_flow_config", R"({"startShowBanner":"soon"})"},
        InvalidCase{"ad_flow_config", R"("not json")"}, InvalidCase{"no_such_key", R"("1")"}),
    [](const testing::TestParamInfo<InvalidCase>& info) {
        // Keys repeat and the values hold characters that are not allowed in a test name, so the
        // index makes each name unique.
        return std::string(info.param.key) + "_" + std::to_string(info.index);
    });

TEST(RemoteValueChecker, AcceptsValuesInEveryFormTheReadersTake) {
    RemoteValueLimits limits{6, 0};
    auto check = [&](const char* key, const char* json) {
        return RemoteValueChecker::Check(key, nlohmann::json::parse(json), limits);
    };
    EXPECT_EQ(check("minimum_app_version", R"("2.10.3")"), "2.10.3");
    EXPECT_EQ(check("first_install_themes", "0"), "0");
    // Spaces around a number are removed from the returned text.
    EXPECT_EQ(check("first_orientation", R"(" 1 ")"), "1");
    // An object sent as a string is parsed and written out again, so it ends up the same as one
    // sent as plain JSON.
    EXPECT_EQ(check("first_install_cinematic_sequence", R"("{\"idCinematic\":[3,2,1]}")"),
              R"({"idCinematic":[3,2,1]})");
    // Writing the object out again sorts its keys, so interstitialAdConfigs comes first although
    // it was sent last.
    EXPECT_EQ(
        check(
            "ad_flow_config",
            R"({"startShowBanner":1,"startShowInterstitial_pause_game":2,"interstitialAdConfigs":[]})"),
        R"({"interstitialAdConfigs":[],"startShowBanner":1,"startShowInterstitial_pause_game":2})");
}

TEST_F(RemoteConfigTest, BadValuesKeepTheirDefaultsWhileGoodOnesApply) {
    // 99 is beyond the six themes and "x" is no number, while the orientation is valid. Each value
    // is judged alone, so the bad ones do not spoil the good one.
    Answer(
        200,
        R"({"first_install_themes": "99", "first_orientation": 1, "first_theme0_cardback": "x"})");
    engine::LogCapture log;
    RunUntilChainEnds(Options());
    EXPECT_EQ(Value("first_install_themes"), "0");
    EXPECT_EQ(Value("first_orientation"), "1");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "refused \"first_install_themes\""));
    // A refused variant is used as the default for this run only, so the next start tries again.
    EXPECT_EQ(RemoteConfig::Instance().first_theme0_cardback(), 0);
    EXPECT_FALSE(engine::Settings().HasKey("first_theme0_cardback"));
    EXPECT_TRUE(RemoteConfig::Instance().isFetchData());
}

TEST_F(RemoteConfigTest, AnAnswerThatIsNotJsonLeavesTheDefaults) {
    // A status of 200 is not enough; the body must parse as a JSON object before any value is
    // taken.
    Answer(200, "<html>captive portal</html>");
    engine::LogCapture log;
    RunUntilChainEnds(Options());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "is not a JSON object"));
    EXPECT_EQ(Value("first_orientation"), "0");
}

TEST_F(RemoteConfigTest, StartUpGoesOnAfterFiveSecondsAndTheLateAnswerStillCounts) {
    Hold();
    Answer(200, R"({"first_theme0_cardback": 2})");
    RemoteConfig& config = RemoteConfig::Instance();
    // Starting at 100 shows that the five seconds are counted from Start and not from zero: 104.9
    // is still too early and 105.0 is the first moment that passes.
    config.Start(100.0, Options());
    config.Update(104.9);
    EXPECT_FALSE(config.isFetchData());
    config.Update(105.0);
    EXPECT_TRUE(config.isFetchData());
    // Two separate states: isFetchData lets start-up go on, while the chain itself is still
    // waiting for the answer.
    EXPECT_FALSE(config.ChainEnded());
    EXPECT_EQ(config.first_theme0_cardback(), 0);  // pictures asked for now use variant 0

    Release();
    double now = 105;
    ASSERT_TRUE(WaitFor([&] {
        config.Update(now += 0.1);
        return config.ChainEnded();
    }));
    // This works only because the temporary 0 was not stored; a stored variant would have won over
    // the late answer.
    EXPECT_EQ(config.first_theme0_cardback(), 2);
    EXPECT_EQ(engine::Settings().GetInt("first_theme0_cardback", -1), 2);
}

TEST_F(RemoteConfigTest, AStoredVariantWinsOverALaterRemoteValue) {
    // Set before Start to stand for a choice made in an earlier run; the remote value must neither
    // be used nor overwrite it.
    engine::Settings().SetInt("first_theme0_cardback", 2);
    Answer(200, R"({"first_theme0_cardback": "4"})");
    RunUntilChainEnds(Options());
    EXPECT_EQ(RemoteConfig::Instance().first_theme0_cardback(), 2);
    EXPECT_EQ(engine::Settings().GetInt("first_theme0_cardback", -1), 2);
}

TEST_F(RemoteConfigTest, AFailedFetchUsesTheValuesOfTheLastGoodOne) {
    Answer(200, R"({"interstitial_interval": "45"})");
    RunUntilChainEnds(Options());
    ASSERT_EQ(Value("interstitial_interval"), "45");

    // Resetting both singletons stands for a restart: values in memory are gone, while the cache
    // file and the settings remain.
    RemoteConfig::Instance().Reset();
    RemoteConfigService::Instance().Reset();
    wallNow_ += 3 * kDay;  // too old to be used instead of a fetch
    Answer(503, "");
    engine::LogCapture log;
    RunUntilChainEnds(Options());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "HTTP 503"));
    EXPECT_EQ(Value("interstitial_interval"), "45");
    // One request for each run shows that the second run did ask the network and turned to the
    // cache only after the 503.
    EXPECT_EQ(Requests(), 2);
}

TEST_F(RemoteConfigTest, ValuesYoungerThanTwoDaysAreUsedWithoutAskingTheNetwork) {
    Answer(200, R"({"interstitial_interval": "45"})");
    RunUntilChainEnds(Options());
    const std::int64_t fetchedAt = wallNow_;
    // One day later the kept value stands; at two days, or with the clock set back, a fetch
    // is made and its value taken.
    for (auto [later, expected] :
         {std::pair<std::int64_t, const char*>{kDay, "45"}, {2 * kDay, "60"}, {-kDay, "60"}}) {
        // Each pass is a fresh start with the cache file left from before, and the server now
        // offers 60. A result of 45 can therefore only come from the cache.
        RemoteConfig::Instance().Reset();
        RemoteConfigService::Instance().Reset();
        Answer(200, R"({"interstitial_interval": "60"})");
        wallNow_ = fetchedAt + later;
        RunUntilChainEnds(Options());
        EXPECT_EQ(Value("interstitial_interval"), expected) << later;
    }
    // The first run and the last two passes make one request each; the pass at one day makes none.
    // The count matters for the last pass: the cache already holds 60 from the pass before, so the
    // value alone would not prove that a fetch was made.
    EXPECT_EQ(Requests(), 3);
}

TEST_F(RemoteConfigTest, ADamagedCacheIsIgnored) {
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the run reads it.
    std::ofstream(data_.Path() + RemoteConfig::kCacheFileName) << "{{{";
    // The fetch must fail too, or its values would hide what became of the cache. With both
    // sources gone, the built-in 119 is left.
    Answer(500, "");
    engine::LogCapture log;
    RunUntilChainEnds(Options());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "damaged"));
    EXPECT_EQ(Value("interstitial_interval"), "119");
}

TEST_F(RemoteConfigTest, TheLocalOverrideFileTakesThePlaceOfTheNetwork) {
    // The values sit under "entries" here, unlike the flat object the server sends. The server is
    // running and its address is set, so the zero requests below show that the file replaced the
    // fetch.
    std::ofstream(data_.Path() + RemoteConfig::kOverrideFileName)
        << R"({"entries": {"first_orientation": "1"}})";
    RunUntilChainEnds(Options());
    EXPECT_EQ(Value("first_orientation"), "1");
    EXPECT_EQ(Requests(), 0);
}

TEST_F(RemoteConfigTest, AnUnreachableAddressEndsTheChainWithDefaults) {
    RemoteConfigOptions options = Options();
    // A port on the loopback address that nothing listens on: refused at once.
    options.endpoint = "http://127.0.0.1:1/config";
    engine::LogCapture log;
    RunUntilChainEnds(options);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Warning, "fetch from http://127.0.0.1:1/config failed"));
    EXPECT_EQ(RemoteConfig::Instance().first_theme0_cardback(), 0);
}

TEST_F(RemoteConfigTest, FirstInstallValuesAreTakenOnceAndThenKept) {
    Answer(200, R"({"first_install_themes": "4", "first_orientation": "1"})");
    RunUntilChainEnds(Options());
    EXPECT_EQ(RemoteConfig::OncePerInstallation("first_install_themes", "FirstTheme"), 4);
    EXPECT_EQ(RemoteConfig::OncePerInstallation("first_orientation", "KEY_ORI"), 1);

    // A later start with other remote values keeps what this installation took first.
    wallNow_ += 3 * kDay;
    RemoteConfig::Instance().Reset();
    RemoteConfigService::Instance().Reset();
    // Three days have passed, so the cache is too old and these values really are fetched. With a
    // fresh cache the remote values would still be 4 and 1, and the checks below would prove
    // nothing.
    Answer(200, R"({"first_install_themes": "2", "first_orientation": "0"})");
    RunUntilChainEnds(Options());
    EXPECT_EQ(RemoteConfig::OncePerInstallation("first_install_themes", "FirstTheme"), 4);
    EXPECT_EQ(RemoteConfig::OncePerInstallation("first_orientation", "KEY_ORI"), 1);
}

TEST_F(RemoteConfigTest, TheAddressIsASettingAndOffAsShipped) {
    EXPECT_EQ(RemoteConfig::OptionsFromSettings({}).endpoint, "");
    // Only the options are built from this setting; no chain is started, so the address is not
    // contacted.
    engine::Settings().SetString(RemoteConfig::kEndpointSettingsKey, "https://example.test/rc");
    EXPECT_EQ(RemoteConfig::OptionsFromSettings({}).endpoint, "https://example.test/rc");
}

}  // namespace
}  // namespace Morvik::Spider::Config
