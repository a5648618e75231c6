/*
 * Builds a year of unsolved challenge days, finds a month in it and converts the record to and
 * from JSON. Reading replaces the month list with new records, so a month pointer obtained earlier
 * still refers to the old one.
 */
#include "model/data_challenge_year.h"

namespace Morvik::Spider::Data {

DataChallengeYear DataChallengeYear::Build(int year) {
    DataChallengeYear record;
    record.Year = year;
    for (int month = 1; month <= 12; ++month) {
        auto entry = std::make_shared<DataChallengeMonth>();
        entry->IndexMonth = month;
        // Days are added in ascending order from 1, which puts day d at index d - 1; February 2024
        // gets 29 entries.
        for (int day = 1; day <= Utils::DateTime::DaysInMonth(year, month); ++day)
            entry->ListDayChallengeData.emplace_back(Utils::DateTime(year, month, day));
        record.ListDataChallengeMonth.push_back(std::move(entry));
    }
    return record;
}

// Searches by IndexMonth and not by position, since a list read from JSON may be short or in
// another order.
DataChallengeMonthRef DataChallengeYear::FindMonth(int indexMonth) const {
    for (const DataChallengeMonthRef& month : ListDataChallengeMonth) {
        if (month->IndexMonth == indexMonth)
            return month;
    }
    return nullptr;
}

void to_json(Json& json, const DataChallengeYear& year) {
    Json months = Json::array();
    for (const DataChallengeMonthRef& month : year.ListDataChallengeMonth)
        months.push_back(Json(*month));
    json = Json{{"Year", year.Year}, {"ListDataChallengeMonth", std::move(months)}};
}

void from_json(const Json& json, DataChallengeYear& year) {
    ReadField(json, "Year", year.Year);
    if (const Json* months = FindKey(json, "ListDataChallengeMonth");
        months && months->is_array()) {
        std::vector<DataChallengeMonthRef> list;
        for (const Json& element : *months) {
            if (!element.is_object())
                continue;
            auto month = std::make_shared<DataChallengeMonth>();
            from_json(element, *month);
            list.push_back(std::move(month));
        }
        // Replaced only when the key holds an array; otherwise the current months stay.
        year.ListDataChallengeMonth = std::move(list);
    }
}

}  // namespace Morvik::Spider::Data
