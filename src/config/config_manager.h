#pragma once
// ConfigManager: the registry of the configuration assets, read from content/config/*.json.
//
//   Instance()      the process-wide registry; the first use loads the built-in files
//   Load()          reads every file; the first fault names the file and the key, and start-up
//                   stops on it
//   LoadFile()      reads one file by its resource path (for tools and tests)
//
// Each manager keeps its previous values when its file is refused.
#include <string>

#include "config/avata_data.h"
#include "config/config_load_result.h"
#include "config/daily_challenge_config_manager.h"
#include "config/level_user_config_manager.h"
#include "config/new_deal_config_manager.h"
#include "config/setting_config_manager.h"
#include "config/store_config.h"
#include "config/theme_config.h"
#include "config/titles_data.h"

namespace Morvik::Spider::Config {

class ConfigManager {
  public:
    [[nodiscard]] static ConfigManager& Instance();

    int IdConfigAdd = 0;
    SettingConfigManager SettingConfig;
    LevelUserConfigManager LevelUserConfig;
    ThemeConfig ThemeConfigv2;
    DailyChallengeConfigManager DailyChallengeConfig;
    // The store and advertising settings keep their own process-wide object.
    [[nodiscard]] Config::StoreConfig& StoreConfig() const {
        return Config::StoreConfig::Instance();
    }
    NewDealConfigManager NewDealConfig;
    std::vector<Data::DailyChallengeMapData> _listMapDailyChallenge;
    std::vector<Data::NewDealData> _listNewDealData;
    TitlesData titlesData;
    AvataData avataData;

    // Reads all seven files from the content folder; stops at the first fault.
    [[nodiscard]] ConfigLoadResult Load();
    // Reads the file with that resource path ("config/settings.json") into its manager.
    [[nodiscard]] ConfigLoadResult LoadFile(const std::string& fileName);
    [[nodiscard]] bool IsLoaded() const { return loaded_; }

  private:
    ConfigManager() = default;
    bool loaded_ = false;
};

}  // namespace Morvik::Spider::Config
