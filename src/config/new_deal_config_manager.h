#pragma once
// NewDealConfigManager: the deal lists new random deals are drawn from, and the tier rule.
//
// One- and two-suit deals come from three lists each, tier 0 (easy) to tier 2 (hard); the tier
// follows the player's streaks within one run of the application. Four-suit deals are drawn
// uniformly from "Map_4_0" .. "Map_4_<TotalMapType4 - 1>". Read from content/config/new_deal.json.
#include <string>
#include <vector>

#include "config/config_reader.h"
#include "config/new_deal_data.h"
#include "config/setting_config_manager.h"

namespace Morvik::Spider::Config {

class NewDealConfigManager {
  public:
    static constexpr const char* kFileName = "config/new_deal.json";

    std::vector<Data::NewDealData> ListNewDealType1_30;
    std::vector<Data::NewDealData> ListNewDealType1_60;
    std::vector<Data::NewDealData> ListNewDealType1_100;
    std::vector<Data::NewDealData> ListNewDealType2_30;
    std::vector<Data::NewDealData> ListNewDealType2_60;
    std::vector<Data::NewDealData> ListNewDealType2_100;
    int TotalMapType4 = 0;
    int randNum = 0;         // the last random index drawn
    int CurrentWinRate = 0;  // the current tier, 0..2

    [[nodiscard]] ConfigLoadResult Load(const Json& json, const std::string& fileName = kFileName);

    // The name of the next random deal for this suit count and these counters; `winRate` gets
    // the entry's win rate, or -1 (four suits, or nothing to draw from).
    [[nodiscard]] std::string GetNameMap(int typeMap, int totalDealPlayed, int winningStreak,
                                         int lossingStreak, int& winRate);
    // Draws from the list of tier `typeWinRate` for the suit count.
    [[nodiscard]] std::string GetNameMapWithWinRate(int typeWinRate, int typeMap, int& winRate);
    // The list that tier and suit count draw from, or nullptr for a suit count without lists.
    [[nodiscard]] const std::vector<Data::NewDealData>* ListFor(int typeWinRate, int typeMap) const;
    // Developer check: logs every listed deal whose file is missing or empty (error level).
    void checkData() const;

    void SetRandomSource(RandomRange random) { random_ = std::move(random); }

  private:
    RandomRange random_ = DefaultRandomRange();
};

}  // namespace Morvik::Spider::Config
