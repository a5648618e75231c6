/*
 * Ties each configuration file name to the manager that reads it. Load passes the names one by one
 * to LoadFile, which fetches the text, parses it and hands the JSON to the matching manager.
 * Instance runs Load once on first use.
 */
#include "config/config_manager.h"

#include "engine/log.h"
#include "engine/resources.h"

namespace Morvik::Spider::Config {

ConfigManager& ConfigManager::Instance() {
    static ConfigManager instance;
    static bool attempted = false;
    if (!attempted) {
        // Set before loading, so a failed load is not repeated on each call and a call to Instance
        // from within Load does not start another.
        attempted = true;
        // Code that reaches the registry before start-up has loaded it (tools, tests) gets the
        // built-in files; a fault is logged here and reported again by start-up's own Load().
        if (ConfigLoadResult result = instance.Load(); !result)
            engine::Log::Error("ConfigManager: " + result.message);
    }
    return instance;
}

ConfigLoadResult ConfigManager::LoadFile(const std::string& fileName) {
    // Resource paths have no extension; the file names carry ".json" for the messages.
    std::string resource = fileName;
    // "config/settings.json" becomes "config/settings". The length check keeps the subtraction
    // from wrapping on short names.
    if (resource.size() > 5 && resource.compare(resource.size() - 5, 5, ".json") == 0)
        resource.resize(resource.size() - 5);
    auto text = engine::Resources::LoadText(resource);
    if (!text)
        return ConfigLoadResult::Failure(fileName + ": file missing");
    Json json;
    if (ConfigLoadResult parsed = ConfigReader::Parse(fileName, *text, json); !parsed)
        return parsed;

    // The comparison needs the full name with its extension: "config/avatars" would load and parse
    // but match no manager.
    if (fileName == SettingConfigManager::kFileName)
        return SettingConfig.Load(json, fileName);
    if (fileName == LevelUserConfigManager::kFileName)
        return LevelUserConfig.Load(json, fileName);
    if (fileName == NewDealConfigManager::kFileName)
        return NewDealConfig.Load(json, fileName);
    if (fileName == DailyChallengeConfigManager::kFileName) {
        ConfigLoadResult result = DailyChallengeConfig.Load(json, fileName);
        // The copy is refreshed only on success, so it keeps matching the manager's list when a
        // file is refused.
        if (result)
            _listMapDailyChallenge = DailyChallengeConfig.ListMapDataChallenge;
        return result;
    }
    if (fileName == TitlesData::kFileName)
        return titlesData.Load(json, fileName);
    if (fileName == AvataData::kFileName)
        return avataData.Load(json, fileName);
    if (fileName == ThemeConfig::kFileName)
        return ThemeConfigv2.Load(json, fileName);
    return ConfigLoadResult::Failure(fileName + ": not a configuration file of the game");
}

ConfigLoadResult ConfigManager::Load() {
    for (const char* file :
         {SettingConfigManager::kFileName, LevelUserConfigManager::kFileName,
          NewDealConfigManager::kFileName, DailyChallengeConfigManager::kFileName,
          TitlesData::kFileName, AvataData::kFileName, ThemeConfig::kFileName}) {
        // Files read before the fault keep their new values, and loaded_ is left as it was.
        if (ConfigLoadResult result = LoadFile(file); !result)
            return result;
    }
    loaded_ = true;
    return ConfigLoadResult::Success();
}

}  // namespace Morvik::Spider::Config
