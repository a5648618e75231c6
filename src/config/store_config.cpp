/*
 * Reads the ads settings on first request and then answers from the kept copy. Text given to
 * SetAdsConfigText takes precedence over both files.
 */
#include "config/store_config.h"

#include <filesystem>

#include "engine/data_folder.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "services/atomic_file.h"

namespace Morvik::Spider::Config {

StoreConfig& StoreConfig::Instance() {
    static StoreConfig instance;
    return instance;
}

void StoreConfig::SetAdsConfigText(std::string text) {
    adsConfigText_ = std::move(text);
    hasText_ = true;
    // Clearing the flag makes the next adsConfig call parse again; it refills the same object, so
    // references handed out earlier see the new values.
    inited = false;
}

const AdsConfig& StoreConfig::adsConfig() {
    if (inited)
        return _adsConfig;
    // Set before reading, so a missing or damaged source is not tried again on every call.
    inited = true;
    _adsConfig = {};
    std::optional<std::string> text;
    if (hasText_) {
        text = adsConfigText_;
    } else {
        std::string local = engine::DataFolder::Path() + kLocalFileName;
        std::error_code error;
        // The error code overload returns false instead of throwing, so a failed file check leads
        // to the built-in text.
        text = std::filesystem::is_regular_file(local, error)
                   ? Services::AtomicFile::Read(local)
                   : engine::Resources::LoadText(kBuiltIn);
    }
    if (!text)
        return _adsConfig;
    nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (!parsed.is_object()) {
        engine::Log::Error(
            "StoreConfig: the ads settings are not a JSON object; values left empty");
        return _adsConfig;
    }
    try {
        // Absent members stay empty; a member of the wrong type throws.
        _adsConfig = parsed.get<AdsConfig>();
    } catch (const nlohmann::json::exception& e) {
        engine::Log::Error(std::string("StoreConfig: the ads settings are damaged: ") + e.what());
        _adsConfig = {};
    }
    return _adsConfig;
}

}  // namespace Morvik::Spider::Config
