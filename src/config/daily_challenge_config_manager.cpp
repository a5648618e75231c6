/*
 * Checks the day-to-deal table as a whole before accepting it, then answers lookups by day. Load
 * collects rows in a local list and replaces the public one after the last check, so a failed load
 * keeps the previous table. GetNameMap and checkData read that list, so Load has to succeed first
 * for them to find anything.
 */
#include "config/daily_challenge_config_manager.h"

#include <set>

#include "engine/log.h"
#include "engine/resources.h"

namespace Morvik::Spider::Config {
namespace {

// "dd/MM" of a day that exists in a leap year.
bool IsDayKey(const std::string& text) {
    // The width is fixed: "5/3" is refused, while "05/03" gives day 5 and month 3 below.
    if (text.size() != 5 || text[2] != '/')
        return false;
    for (int i : {0, 1, 3, 4}) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    int day = (text[0] - '0') * 10 + (text[1] - '0');
    int month = (text[3] - '0') * 10 + (text[4] - '0');
    // 2000 is a leap year, so 29/02 passes and 30/02 does not.
    return Utils::DateTime::IsValidDate(2000, month, day);
}

}  // namespace

ConfigLoadResult DailyChallengeConfigManager::Load(const Json& json, const std::string& fileName) {
    std::vector<Data::DailyChallengeMapData> rows;
    std::set<std::string> days;
    ConfigReader reader(fileName, json);
    reader.Rows("ListMapDataChallenge", [&](ConfigReader& row) {
        Data::DailyChallengeMapData entry;
        row.Text("MapID", entry.MapID);
        row.Text("Day", entry.Day);
        // A fault from the two reads already stands, so the checks below do not run on a field
        // that was never filled.
        if (!row.Ok())
            return;
        if (!engine::Resources::IsSafePath(entry.MapID))
            return row.Fail("MapID", "must be a plain deal file name");
        if (!IsDayKey(entry.Day))
            return row.Fail("Day", "must be a calendar day written dd/MM");
        // insert reports false for a day already in the set. A repeat would be unreachable,
        // because GetNameMap stops at the first match.
        if (!days.insert(entry.Day).second)
            return row.Fail("Day", "repeats " + entry.Day);
        rows.push_back(entry);
    });
    // Valid days number 366 and repeats are refused, so a count of 366 proves that no day is
    // missing. The count is left untested once another fault is recorded.
    if (reader.Ok() && rows.size() != 366)
        reader.Fail("ListMapDataChallenge", "must hold one row for each of the 366 days, has " +
                                                std::to_string(rows.size()));
    if (!reader.Ok())
        return reader.Result();
    ListMapDataChallenge = std::move(rows);
    return ConfigLoadResult::Success();
}

std::string DailyChallengeConfigManager::GetNameMap(const Utils::DateTime& date) const {
    const std::string key = date.DayMonthKey();
    for (const Data::DailyChallengeMapData& row : ListMapDataChallenge) {
        if (row.Day == key)
            return row.MapID;
    }
    engine::Log::Warning("DailyChallengeConfigManager: no deal for the day " + key);
    return {};
}

void DailyChallengeConfigManager::checkData() const {
    for (const Data::DailyChallengeMapData& row : ListMapDataChallenge) {
        auto text = engine::Resources::LoadText("Data/DailyChallenge/" + row.MapID);
        // With exceptions turned off, malformed text gives a discarded value. That and the null
        // used for an absent file both fail the is_object test.
        Json parsed = text ? Json::parse(*text, nullptr, false) : Json();
        if (!parsed.is_object() || !parsed.contains("ListCard"))
            engine::Log::Error("DailyChallengeConfigManager Can't load level map : " + row.MapID);
    }
    engine::Log::Error("DailyChallengeConfigManager DONE");
}

}  // namespace Morvik::Spider::Config
