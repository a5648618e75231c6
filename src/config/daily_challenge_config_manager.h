#pragma once
// DailyChallengeConfigManager: the day-to-deal table of the daily challenges, one row per day of
// the year (29 February included). Read from content/config/daily_challenge.json.
#include <string>
#include <vector>

#include "config/config_reader.h"
#include "config/daily_challenge_map_data.h"
#include "model/date_time.h"

namespace Morvik::Spider::Config {

class DailyChallengeConfigManager {
  public:
    static constexpr const char* kFileName = "config/daily_challenge.json";

    std::vector<Data::DailyChallengeMapData> ListMapDataChallenge;

    // Needs one row per calendar day, each day once, every MapID a plain file name.
    [[nodiscard]] ConfigLoadResult Load(const Json& json, const std::string& fileName = kFileName);
    // The deal file of that day (the year plays no part); empty with a warning when none.
    [[nodiscard]] std::string GetNameMap(const Utils::DateTime& date) const;
    // Developer check: logs every row whose deal file does not parse as a deal.
    void checkData() const;
};

}  // namespace Morvik::Spider::Config
