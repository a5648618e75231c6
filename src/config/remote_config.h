#pragma once
// RemoteConfig: fetches the remote values once per run, checks and activates them, fixes the
// card-back variant of theme 0 once per installation, and tells start-up when it may go on.
//
// The frame loop drives it: Start(now) once, then Update(now) every frame. The fetch itself
// runs on a worker thread; its result is queued and taken up by Update on the main thread, so
// every change of game state happens there. Sources, in this order:
//   1. "remote_config.json" in the data folder (a local override for testing and support);
//   2. the HTTP(S) address of the setting (settings key "KEY_REMOTE_CONFIG_URL", else
//      "endpoint" of the built-in "config/remote"); empty, as shipped, means no fetch;
//   3. nothing: the built-in defaults stand.
// Values of a good fetch are kept in the data folder. While they are younger than two days a
// start uses them without asking the network (remote values are meant to change rarely, and
// this spares a request per start); a failed fetch activates them whatever their age.
// Without an address the kept values are not used either: the defaults stand.
// isFetchData turns true when the chain ends or `fallbackSeconds` after Start, whichever is
// first, so a missing network delays start-up by at most that long.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "config/remote_value_checker.h"

namespace Morvik::Spider::Config {

struct RemoteConfigOptions {
    std::string endpoint;      // "" = no network fetch
    std::string overrideFile;  // "" = data folder + kOverrideFileName
    RemoteValueLimits limits;
    double fallbackSeconds = 5;
    double fetchTimeoutSeconds = 10;
    std::size_t maxBodyBytes = 64 * 1024;
    std::int64_t cacheMaxAgeSeconds = 2 * 24 * 60 * 60;
    // Seconds since 1970 (UTC); the system clock when empty. Tests move it.
    std::function<std::int64_t()> wallClock;
};

class RemoteConfig {
  public:
    static RemoteConfig& Instance();
    ~RemoteConfig();
    RemoteConfig(const RemoteConfig&) = delete;
    RemoteConfig& operator=(const RemoteConfig&) = delete;

    // Registers the defaults and starts the fetch chain. `now` is the frame clock in seconds.
    void Start(double now, RemoteConfigOptions options);
    // Takes up a finished fetch and applies the fallback time. Main thread, every frame.
    void Update(double now);
    // Ends a running fetch and waits for its worker (at quit, and between tests).
    void Shutdown();
    // Back to the state at creation (tests).
    void Reset();

    [[nodiscard]] bool isFetchData() const { return isFetchData_; }
    [[nodiscard]] int first_theme0_cardback() const { return first_theme0_cardback_; }
    // True once the fetch chain has ended this run (isFetchData may be true earlier).
    [[nodiscard]] bool ChainEnded() const { return chainEnded_; }

    // A value fixed once per installation: the whole number stored under `settingsKey`, or,
    // on the first call of an installation, the remote value of `remoteKey`, stored there for
    // good. Nothing (and nothing stored) when the remote text is not a whole number. Used for
    // the first theme ("first_install_themes" -> "FirstTheme") and the first orientation
    // ("first_orientation" -> "KEY_ORI"). Call it only once the fetch chain has ended, or the
    // default is what gets fixed.
    [[nodiscard]] static std::optional<int> OncePerInstallation(const std::string& remoteKey,
                                                                const std::string& settingsKey);

    // The options the game runs with: the address from the settings, the given theme count.
    [[nodiscard]] static RemoteConfigOptions OptionsFromSettings(const RemoteValueLimits& limits);

    static constexpr const char* kOverrideFileName = "/remote_config.json";
    static constexpr const char* kCacheFileName = "/remote_config_cache.json";
    static constexpr const char* kEndpointSettingsKey = "KEY_REMOTE_CONFIG_URL";
    static constexpr const char* kCardBackSettingsKey = "first_theme0_cardback";
    static constexpr const char* kBuiltInSettings = "config/remote";

  private:
    struct FetchResult {
        bool ok = false;
        std::string body;
        std::string error;
        std::string source;
        bool fromNetwork = false;
    };

    RemoteConfig() = default;
    void Post(FetchResult result);
    void Finish(const FetchResult& result);
    // Checks every value of a JSON object; fills `rejected` with the keys refused.
    [[nodiscard]] std::optional<std::map<std::string, std::string>> CheckedValues(
        const std::string& body, std::set<std::string>& rejected) const;
    // The kept values and when they were fetched, or nothing when there are none usable.
    [[nodiscard]] std::optional<std::pair<std::int64_t, std::map<std::string, std::string>>>
    ReadCache() const;
    void ActivateCache();
    [[nodiscard]] std::int64_t WallNow() const;
    void callBackFetchData(bool cardBackRejected);

    RemoteConfigOptions options_;
    bool started_ = false;
    double startTime_ = 0;
    bool isFetchData_ = false;
    bool chainEnded_ = false;
    int first_theme0_cardback_ = 0;

    std::thread worker_;
    std::atomic<bool> abort_{false};
    std::mutex mutex_;
    std::deque<FetchResult> finished_;
};

}  // namespace Morvik::Spider::Config
