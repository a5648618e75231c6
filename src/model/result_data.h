#pragma once
// ResultData: the result of one game: score, seconds played, moves, undos and hints used.
#include "model/json_fields.h"

namespace Morvik::Spider::Data {

class ResultData {
  public:
    int PlayScore = 0;
    double Time = 0;  // seconds played
    int Moves = 0;
    int Undo = 0;  // undos used
    int Hint = 0;  // hints used

    // The record kept as the best result: score, time and moves only (undos and hints are
    // not part of a best result).
    [[nodiscard]] static ResultData KeepScoreTimeMoves(const ResultData& other);

    friend bool operator==(const ResultData&, const ResultData&) = default;
};

// Whether `now` beats `best`: a higher score; or the same score in fewer moves; or the same
// score and moves in fewer whole seconds (the time as the result screen shows it). An equal
// result is not a new best. Both the stored best result and the result screen use this rule.
[[nodiscard]] bool IsNewBest(const ResultData& now, const ResultData& best);
// A time in whole seconds; a negative, non-number or absurd time (a damaged record) counts as 0.
[[nodiscard]] int WholeSeconds(double seconds);

void to_json(Json& json, const ResultData& result);
void from_json(const Json& json, ResultData& result);

}  // namespace Morvik::Spider::Data
