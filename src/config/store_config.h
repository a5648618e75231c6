#pragma once
// StoreConfig and AdsConfig: the identifiers the advertising, attribution and store components
// need (application ids, the store rating id, the more-games address).
//
// They are plain settings, not secrets: the game ships none built in and keeps no cipher for
// them (an enciphered text whose key is the asset's own name hides nothing). The JSON of an
// AdsConfig is read from "ads_config.json" in the data folder when present, else from the
// built-in "config/ads_config" (shipped with every value empty). A damaged file is logged and
// the values stay empty.
#include <string>

#include <nlohmann/json.hpp>

namespace Morvik::Spider::Config {

struct AdsConfig {
    std::string attributionAppIdAndroid;
    std::string attributionAppIdIos;
    std::string adNetworkAAppIdAndroid;
    std::string adNetworkAAppIdIos;
    std::string adNetworkBAppIdAndroid;
    std::string adNetworkBAppIdIos;
    std::string ratingIdAndroid;
    std::string ratingIdIos;
    std::string moreGamesUrlAndroid;
    std::string moreGamesUrlIos;

    [[nodiscard]] const std::string& AttributionAppId() const { return attributionAppIdAndroid; }
    [[nodiscard]] const std::string& AdNetworkAAppId() const { return adNetworkAAppIdAndroid; }
    [[nodiscard]] const std::string& AdNetworkBAppId() const { return adNetworkBAppIdAndroid; }
    [[nodiscard]] const std::string& MoreGamesUrl() const { return moreGamesUrlAndroid; }
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(AdsConfig, attributionAppIdAndroid,
                                                attributionAppIdIos, adNetworkAAppIdAndroid,
                                                adNetworkAAppIdIos, adNetworkBAppIdAndroid,
                                                adNetworkBAppIdIos, ratingIdAndroid, ratingIdIos,
                                                moreGamesUrlAndroid, moreGamesUrlIos)

class StoreConfig {
  public:
    static StoreConfig& Instance();

    // Read and parsed on first use, then kept.
    [[nodiscard]] const AdsConfig& adsConfig();
    // Uses this JSON text instead of the files (tests); parsed on the next adsConfig().
    void SetAdsConfigText(std::string text);

    static constexpr const char* kLocalFileName = "/ads_config.json";
    static constexpr const char* kBuiltIn = "config/ads_config";

  private:
    StoreConfig() = default;
    std::string adsConfigText_;
    bool hasText_ = false;
    AdsConfig _adsConfig;
    bool inited = false;
};

}  // namespace Morvik::Spider::Config
