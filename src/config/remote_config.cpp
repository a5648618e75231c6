/*
 * Obtains the remote values from an override file, a recent cache or the network, and activates
 * those that pass the checks. Start chooses the source and, whichever it is, the outcome reaches
 * finished_ as a FetchResult. Update must be called repeatedly: it takes the results out and
 * Finish activates them, updates the cache and settles the card back. The worker thread only
 * performs the request and posts its result, so activation and settings stay on the thread that
 * calls Update.
 */
#include "config/remote_config.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "config/csv_value.h"
#include "config/remote_config_service.h"
#include "engine/data_folder.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/settings_store.h"
#include "services/atomic_file.h"
#include "services/http_client.h"

namespace Morvik::Spider::Config {
namespace {

using engine::Log;
using nlohmann::json;

// Also serves as a marker: Finish compares the error with this text to tell switched-off remote
// values from a failed fetch.
constexpr const char* kNoAddressError = "no remote address is set";

std::string CachePath() {
    return engine::DataFolder::Path() + RemoteConfig::kCacheFileName;
}

}  // namespace

RemoteConfig& RemoteConfig::Instance() {
    static RemoteConfig instance;
    return instance;
}

RemoteConfig::~RemoteConfig() {
    // A std::thread destroyed while still joinable terminates the program, so the worker is joined
    // first.
    Shutdown();
}

RemoteConfigOptions RemoteConfig::OptionsFromSettings(const RemoteValueLimits& limits) {
    RemoteConfigOptions options;
    options.limits = limits;
    if (auto text = engine::Resources::LoadText(kBuiltInSettings)) {
        // With exceptions off, malformed text gives a discarded value that is not an object, so it
        // ends in the error branch below.
        json settings = json::parse(*text, nullptr, /*allow_exceptions=*/false);
        if (settings.is_object()) {
            options.endpoint = settings.value("endpoint", "");
            options.fetchTimeoutSeconds =
                settings.value("fetch_timeout_seconds", options.fetchTimeoutSeconds);
        } else {
            Log::Error("RemoteConfig: the built-in settings are not a JSON object; ignored");
        }
    }
    std::string fromSettings = engine::Settings().GetString(kEndpointSettingsKey);
    // Applied last so that it overrides the built-in address; an empty setting leaves that address
    // in force.
    if (!fromSettings.empty())
        options.endpoint = fromSettings;
    return options;
}

void RemoteConfig::Start(double now, RemoteConfigOptions options) {
    if (started_) {
        Log::Warning("RemoteConfig: Start called twice; ignored");
        return;
    }
    started_ = true;
    startTime_ = now;
    options_ = std::move(options);
    if (options_.overrideFile.empty()) {
        options_.overrideFile = engine::DataFolder::Path() + kOverrideFileName;
    }

    // Defaults go in before any source is tried, so lookups have values while the fetch is still
    // running.
    RemoteConfigService::Instance().SetDefaults(RemoteConfigService::BuiltInDefaults());
    Log::Info("Zelk RemoteConfig: SetConfigSettingsAsync : ");
    Log::Info("Zelk RemoteConfig: FetchAsync : ");

    std::error_code error;
    // An existing override file takes precedence over cache and network. One that is unreadable or
    // too large posts a failure instead of moving on to the network. The error_code form keeps a
    // failed file query from throwing; it counts as no file.
    if (std::filesystem::is_regular_file(options_.overrideFile, error)) {
        FetchResult result;
        result.source = options_.overrideFile;
        auto text = Services::AtomicFile::Read(options_.overrideFile);
        if (!text) {
            result.error = "cannot read the file";
        } else if (text->size() > options_.maxBodyBytes) {
            result.error =
                "the file is larger than " + std::to_string(options_.maxBodyBytes) + " bytes";
        } else {
            result.ok = true;
            result.body = std::move(*text);
        }
        Post(std::move(result));
        return;
    }
    if (options_.endpoint.empty()) {
        // Posted rather than just returned, so the next Update still runs Finish and start-up is
        // reported as complete.
        Post({false, "", kNoAddressError, "built-in defaults"});
        return;
    }
    if (auto cache = ReadCache()) {
        // The limit itself is already stale: with a maximum age of 3600, values fetched at 1000
        // are used up to 4599 and fetched anew from 4600.
        std::int64_t age = WallNow() - cache->first;
        // A fetch time in the future (a clock set back) makes the kept values count as stale.
        if (age >= 0 && age < options_.cacheMaxAgeSeconds) {
            Post({true, json(cache->second).dump(), "", "the values kept from the last fetch"});
            return;
        }
    }
    // Must be cleared before the thread starts, since an earlier Shutdown leaves it set and the
    // request watches it.
    abort_ = false;
    // The address is copied, but the other options and abort_ are read through this object. They
    // must therefore stay alive and options_ unchanged until the worker has been joined.
    worker_ = std::thread([this, url = options_.endpoint] {
        Services::HttpRequestOptions request;
        request.timeoutSeconds = options_.fetchTimeoutSeconds;
        request.connectTimeoutSeconds = options_.fetchTimeoutSeconds;
        request.maxBodyBytes = options_.maxBodyBytes;
        request.abort = &abort_;
        request.headers = {"Accept: application/json"};
        Services::HttpResponse response = Services::HttpClient::Get(url, request);
        Post({response.ok, std::move(response.body), response.error, url, true});
    });
}

void RemoteConfig::Post(FetchResult result) {
    // Start and the worker both post, while Update empties the queue, so each access needs the
    // lock.
    std::lock_guard lock(mutex_);
    finished_.push_back(std::move(result));
}

void RemoteConfig::Update(double now) {
    if (!started_)
        return;
    std::deque<FetchResult> finished;
    {
        std::lock_guard lock(mutex_);
        // Swapping empties the queue under a short lock; Finish then does its file work without
        // holding up a worker that wants to post.
        finished.swap(finished_);
    }
    for (const FetchResult& result : finished)
        Finish(result);
    // Checked after the queue, so an answer taken in this same call prevents the warning. Only
    // isFetchData_ is set here: a late answer is still processed by a later Update. With a limit
    // of 5 and a start at 2, the wait ends at 7.
    if (!isFetchData_ && now - startTime_ >= options_.fallbackSeconds) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%g", options_.fallbackSeconds);
        Log::Warning(std::string("RemoteConfig: no answer after ") + seconds +
                     " s; start-up goes on with the values at hand");
        isFetchData_ = true;
    }
}

// Nothing is returned only when the body is not a JSON object. A refused value drops just its own
// key, which is noted in `rejected`, and an empty object gives an empty map that still counts as
// an answer.
std::optional<std::map<std::string, std::string>> RemoteConfig::CheckedValues(
    const std::string& body, std::set<std::string>& rejected) const {
    json document = json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (!document.is_object())
        return std::nullopt;
    // Both a plain object of key -> value and the service form {"entries": {...}} are taken.
    if (auto entries = document.find("entries");
        entries != document.end() && entries->is_object()) {
        // The json assignment takes its operand by value, so the nested object is copied before
        // the document that holds it is replaced.
        document = *entries;
    }
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : document.items()) {
        if (std::optional<std::string> checked =
                RemoteValueChecker::Check(key, value, options_.limits)) {
            values[key] = std::move(*checked);
        } else {
            rejected.insert(key);
        }
    }
    return values;
}

// Cache age must hold across restarts, so it is measured in wall-clock seconds since the epoch,
// apart from the `now` passed to Start and Update. A clock given in the options takes its place.
std::int64_t RemoteConfig::WallNow() const {
    if (options_.wallClock)
        return options_.wallClock();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Says nothing about age: Start applies the age limit itself, while ActivateCache accepts values
// however old.
std::optional<std::pair<std::int64_t, std::map<std::string, std::string>>> RemoteConfig::ReadCache()
    const {
    auto text = Services::AtomicFile::Read(CachePath());
    if (!text)
        return std::nullopt;
    json cache = json::parse(*text, nullptr, /*allow_exceptions=*/false);
    // Presence and type are tested before any read, because get on a wrong type would throw and
    // indexing an absent key would insert a null.
    if (!cache.is_object() || !cache.contains("fetched_at") ||
        !cache["fetched_at"].is_number_integer() || !cache.contains("values") ||
        !cache["values"].is_object()) {
        Log::Warning("RemoteConfig: the kept values of the last fetch are damaged; not used");
        return std::nullopt;
    }
    // Kept values are checked again: the rules (or the shipped themes) may have changed.
    std::set<std::string> rejected;
    auto checked = CheckedValues(cache["values"].dump(), rejected);
    if (!checked)
        return std::nullopt;
    return std::make_pair(cache["fetched_at"].get<std::int64_t>(), std::move(*checked));
}

// Used when a result brought no usable values: even stale kept values are preferred to the
// defaults, which stay active if there is no cache.
void RemoteConfig::ActivateCache() {
    auto cache = ReadCache();
    if (!cache)
        return;
    Log::Info("RemoteConfig: using the values of the last good fetch");
    RemoteConfigService::Instance().Activate(cache->second);
}

void RemoteConfig::Finish(const FetchResult& result) {
    Log::Info("Zelk RemoteConfig: ActivateAsync : ");
    std::set<std::string> rejected;
    std::optional<std::map<std::string, std::string>> values;
    if (result.ok) {
        values = CheckedValues(result.body, rejected);
        if (!values) {
            Log::Error("RemoteConfig: the answer of " + result.source +
                       " is not a JSON object; the defaults stay");
        }
    } else if (result.error == kNoAddressError) {
        // Remote values switched off (no address): the usual case, not a fault.
        Log::Info("RemoteConfig: no remote address is set; the built-in values are used");
    } else {
        Log::Warning("RemoteConfig: fetch from " + result.source + " failed: " + result.error);
    }
    if (values) {
        RemoteConfigService::Instance().Activate(*values);
        // Only network answers are kept; a local override or the kept values themselves are
        // not written back (that would make old values look freshly fetched).
        if (result.fromNetwork) {
            // Holds the checked values, so refused keys do not reach the cache. A failed write is
            // ignored because the values are already active for this run.
            json cache = {{"fetched_at", WallNow()}, {"values", *values}};
            (void)Services::AtomicFile::Write(CachePath(), cache.dump());
        }
    } else {
        ActivateCache();
    }
    // Runs on every outcome, and after activation, because it reads the card back from the active
    // values.
    callBackFetchData(rejected.contains(kCardBackSettingsKey));
}

void RemoteConfig::callBackFetchData(bool cardBackRejected) {
    engine::SettingsStore& settings = engine::Settings();
    int stored = settings.GetInt(kCardBackSettingsKey, -1);
    // -1 means nothing is stored yet. A stored variant wins over the remote value, so an
    // installation keeps its first card back.
    if (stored != -1) {
        first_theme0_cardback_ = stored;
    } else {
        std::string text = RemoteConfigService::Instance().GetString(kCardBackSettingsKey);
        std::optional<int> variant = ParseInt(text);
        if (variant) {
            first_theme0_cardback_ = *variant;
            // A refused remote value leaves the default for this run only: storing it would
            // fix the default for good although the next start may get a correct value.
            if (!cardBackRejected)
                settings.SetInt(kCardBackSettingsKey, *variant);
        } else {
            Log::Error("RemoteConfig: \"first_theme0_cardback\" = \"" + text +
                       "\" is not a whole number; variant 0 is used");
        }
    }
    // Unlike isFetchData_, which the time limit in Update can also set, this flag is set only once
    // a result has been processed.
    chainEnded_ = true;
    isFetchData_ = true;
}

// The first readable value is stored and returned from then on: if 3 was stored, a later remote 5
// still gives 3. A call made before the remote values are active would fix the default in the same
// way. Unreadable text stores nothing, so the next call tries again.
std::optional<int> RemoteConfig::OncePerInstallation(const std::string& remoteKey,
                                                     const std::string& settingsKey) {
    engine::SettingsStore& settings = engine::Settings();
    if (settings.HasKey(settingsKey))
        return settings.GetInt(settingsKey);
    std::string text = RemoteConfigService::Instance().GetString(remoteKey);
    std::optional<int> value = ParseInt(text);
    if (!value) {
        Log::Error("RemoteConfig: \"" + remoteKey + "\" = \"" + text + "\" is not a whole number");
        return std::nullopt;
    }
    settings.SetInt(settingsKey, *value);
    return value;
}

void RemoteConfig::Shutdown() {
    // Set before joining so that a running request can stop early instead of holding up the join.
    // Repeated calls do no harm, as a joined thread is no longer joinable.
    abort_ = true;
    if (worker_.joinable())
        worker_.join();
}

void RemoteConfig::Reset() {
    // Must come before the lock: the worker needs mutex_ to post its result, so joining it while
    // holding the mutex would deadlock. It also ends the worker's use of options_ before they are
    // cleared.
    Shutdown();
    std::lock_guard lock(mutex_);
    finished_.clear();
    options_ = {};
    started_ = false;
    startTime_ = 0;
    isFetchData_ = false;
    chainEnded_ = false;
    first_theme0_cardback_ = 0;
    abort_ = false;
}

}  // namespace Morvik::Spider::Config
