/*
 * Marks and counts the solved days of a month and converts the month to and from JSON. The solved
 * state is held twice, as a flag on each day and as the running total TotalUnlocked, and unlocking
 * a day updates both.
 */
#include "model/data_challenge_month.h"

#include <algorithm>

namespace Morvik::Spider::Data {

bool DataChallengeMonth::UnlockDailyChallenge(const Utils::DateTime& date) {
    for (DataChallenge& day : ListDayChallengeData) {
        const Utils::DateTime& when = day.CurrentDateTime;
        // Compares the calendar date only, so the time of day in `date` does not matter.
        if (when.Year() == date.Year() && when.Month() == date.Month() &&
            when.Day() == date.Day()) {
            // Keeps a second win on the same day from raising TotalUnlocked again.
            if (day.IsUnlocked)
                return false;
            day.UnlockData();
            ++TotalUnlocked;
            return true;
        }
    }
    return false;
}

// Recounts the flags of the days instead of reading TotalUnlocked.
int DataChallengeMonth::GetTotalDailyCompleted() const {
    return static_cast<int>(std::count_if(ListDayChallengeData.begin(), ListDayChallengeData.end(),
                                          [](const DataChallenge& day) { return day.IsUnlocked; }));
}

void to_json(Json& json, const DataChallengeMonth& month) {
    Json days = Json::array();
    for (const DataChallenge& day : month.ListDayChallengeData)
        days.push_back(Json(day));
    json = Json{{"IndexMonth", month.IndexMonth},
                {"ListDayChallengeData", std::move(days)},
                {"IsCompleted", month.IsCompleted},
                {"IsRewarded", month.IsRewarded},
                {"TotalUnlocked", month.TotalUnlocked}};
}

void from_json(const Json& json, DataChallengeMonth& month) {
    ReadField(json, "IndexMonth", month.IndexMonth);
    if (const Json* days = FindKey(json, "ListDayChallengeData"); days && days->is_array()) {
        std::vector<DataChallenge> list;
        for (const Json& element : *days) {
            if (!element.is_object())
                continue;
            // A fresh day for each element, so fields absent from one never carry over from the
            // element before.
            DataChallenge day;
            from_json(element, day);
            list.push_back(day);
        }
        month.ListDayChallengeData = std::move(list);
    }
    ReadField(json, "IsCompleted", month.IsCompleted);
    ReadField(json, "IsRewarded", month.IsRewarded);
    // Taken as stored, not recounted from the days just read.
    ReadField(json, "TotalUnlocked", month.TotalUnlocked);
}

}  // namespace Morvik::Spider::Data
