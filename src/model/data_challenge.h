#pragma once
// DataChallenge: one calendar day of the daily challenges and whether it has been solved.
#include "model/date_time.h"
#include "model/json_fields.h"

namespace Morvik::Spider::Data {

class DataChallenge {
  public:
    Utils::DateTime CurrentDateTime;  // the day at midnight, local time
    bool IsUnlocked = false;          // solved: won at least once

    DataChallenge() = default;
    explicit DataChallenge(const Utils::DateTime& day) : CurrentDateTime(day) {}
    void UnlockData() { IsUnlocked = true; }
};

// CurrentDateTime is written as ISO text without offset ("2026-03-05T00:00:00").
void to_json(Json& json, const DataChallenge& day);
void from_json(const Json& json, DataChallenge& day);

}  // namespace Morvik::Spider::Data
