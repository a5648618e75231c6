/*
 * Holds the remote configuration as two text maps, one of defaults and one of activated values,
 * behind a single shared instance. The constructor fills the defaults, so lookups work before
 * anything is activated. GetInt parses what GetString returns, so both follow the same order of
 * sources.
 */
#include "config/remote_config_service.h"

#include <charconv>

namespace Morvik::Spider::Config {

// RemoteValueChecker::IsKnownKey looks keys up in this same table, so an entry added here also
// makes its key known there.
const std::map<std::string, std::string>& RemoteConfigService::BuiltInDefaults() {
    static const std::map<std::string, std::string> defaults = {
        {"minimum_app_version", "1.0.0"},
        {"request_update_app_version", "1.0.0"},
        {"first_install_themes", "0"},
        {"ad_flow_config",
         R"({"startShowBanner":0,"startShowInterstitial_pause_game":0,"interstitialAdConfigs":[{"startShow":0,"interval":2}]})"},
        {"first_install_cinematic_sequence", R"({"idCinematic":[0,1,2,3]})"},
        {"first_orientation", "0"},
        {"interstitial_interval", "119"},
        {"first_theme0_cardback", "0"},
    };
    return defaults;
}

RemoteConfigService& RemoteConfigService::Instance() {
    static RemoteConfigService instance;
    return instance;
}

RemoteConfigService::RemoteConfigService() : defaults_(BuiltInDefaults()) {}

void RemoteConfigService::SetDefaults(const std::map<std::string, std::string>& defaults) {
    defaults_ = defaults;
}

// Replaces the whole map instead of merging: a key absent from the new values goes back to its
// default, even if it was activated before.
void RemoteConfigService::Activate(const std::map<std::string, std::string>& values) {
    activated_ = values;
}

std::string RemoteConfigService::GetString(const std::string& key) const {
    if (auto it = activated_.find(key); it != activated_.end())
        return it->second;
    if (auto it = defaults_.find(key); it != defaults_.end())
        return it->second;
    return {};
}

std::optional<int> RemoteConfigService::GetInt(const std::string& key) const {
    std::string text = GetString(key);
    int value = 0;
    // The parse must use up the whole text: "119" gives 119, while "119s", " 119" and the empty
    // text give nothing.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

void RemoteConfigService::Reset() {
    defaults_ = BuiltInDefaults();
    activated_.clear();
}

}  // namespace Morvik::Spider::Config
