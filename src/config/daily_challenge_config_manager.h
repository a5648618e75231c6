#pragma once
// DailyChallengeConfigManager: the day-to-deal table of the daily challenges, one row per day of
// the year (29 February included). Read from content/config/daily_challenge.json.
#include <string>
#include <vector>

#include "config/config_reader.h"
#include "model/date_time.h"

namespace Morvik::Spider::Data {

// One row: the deal file of a day, the day written "dd/MM" (05/03 is 5 March).
struct DailyChallengeMapData {
    std::string MapID;
    std::string Day;
};

}  // namespace Morvik::Spider::Data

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

// An empty configuration asset kept for its name.
class NewDailyConfigManager {};

}  // namespace Morvik::Spider::Config
