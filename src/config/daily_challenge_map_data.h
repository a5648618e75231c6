#pragma once
// DailyChallengeMapData: one row of the day-to-deal table: the deal file of a day, the day
// written "dd/MM" (05/03 is 5 March).
#include <string>

namespace Morvik::Spider::Data {

struct DailyChallengeMapData {
    std::string MapID;
    std::string Day;
};

}  // namespace Morvik::Spider::Data
