#pragma once
// DataChallengeYear: the stored record of solved daily challenges for one calendar year.
//
// Months are shared records: the game model's two months on offer point at entries of this list,
// and those pointers stay valid however the list itself is rebuilt or moved.
#include <memory>
#include <vector>

#include "model/data_challenge_month.h"

namespace Morvik::Spider::Data {

using DataChallengeMonthRef = std::shared_ptr<DataChallengeMonth>;

class DataChallengeYear {
  public:
    int Year = 0;
    std::vector<DataChallengeMonthRef> ListDataChallengeMonth;  // January first when built

    // The record of `year`: twelve months, one unsolved day per calendar day (leap years kept).
    [[nodiscard]] static DataChallengeYear Build(int year);
    // The first month whose IndexMonth is `indexMonth`, or nullptr.
    [[nodiscard]] DataChallengeMonthRef FindMonth(int indexMonth) const;
};

void to_json(Json& json, const DataChallengeYear& year);
void from_json(const Json& json, DataChallengeYear& year);

}  // namespace Morvik::Spider::Data
