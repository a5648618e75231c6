#pragma once
// DataChallengeMonth: the daily challenges of one month, the entry of day d at index d - 1.
#include <vector>

#include "model/data_challenge.h"

namespace Morvik::Spider::Data {

class DataChallengeMonth {
  public:
    int IndexMonth = 0;  // 1..12
    std::vector<DataChallenge> ListDayChallengeData;
    bool IsCompleted = false;  // set with the first solved day, never cleared
    bool IsRewarded = false;
    int TotalUnlocked = 0;  // solved days

    // Marks the day of `date` solved; false when the month has no such day or it was solved.
    [[nodiscard]] bool UnlockDailyChallenge(const Utils::DateTime& date);
    [[nodiscard]] int GetTotalDailyCompleted() const;
    void CompleteDailyChallenge() { IsCompleted = true; }
    void RewardItem() { IsRewarded = true; }
};

void to_json(Json& json, const DataChallengeMonth& month);
void from_json(const Json& json, DataChallengeMonth& month);

}  // namespace Morvik::Spider::Data
