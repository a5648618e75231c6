/*
 * Ranks game results and copies them to and from JSON. IsNewBest compares score, then moves, then
 * time, and both times go through WholeSeconds first.
 */
#include "model/result_data.h"

#include <algorithm>

namespace Morvik::Spider::Data {

ResultData ResultData::KeepScoreTimeMoves(const ResultData& other) {
    ResultData kept;
    kept.PlayScore = other.PlayScore;
    kept.Time = other.Time;
    kept.Moves = other.Moves;
    return kept;
}

int WholeSeconds(double seconds) {
    // The negated test also catches NaN, since a comparison with NaN is false.
    if (!(seconds > 0))
        return 0;
    // The cap keeps the value within int range before the cast, which drops the fraction.
    return static_cast<int>(std::min(seconds, 1.0e8));
}

bool IsNewBest(const ResultData& now, const ResultData& best) {
    if (now.PlayScore != best.PlayScore)
        return now.PlayScore > best.PlayScore;
    if (now.Moves != best.Moves)
        return now.Moves < best.Moves;
    // Times of 61.9 and 61.2 both become 61, so neither beats the other.
    return WholeSeconds(now.Time) < WholeSeconds(best.Time);
}

void to_json(Json& json, const ResultData& result) {
    json = Json{{"PlayScore", result.PlayScore},
                {"Time", result.Time},
                {"Moves", result.Moves},
                {"Undo", result.Undo},
                {"Hint", result.Hint}};
}

void from_json(const Json& json, ResultData& result) {
    ReadField(json, "PlayScore", result.PlayScore);
    ReadField(json, "Time", result.Time);
    ReadField(json, "Moves", result.Moves);
    ReadField(json, "Undo", result.Undo);
    ReadField(json, "Hint", result.Hint);
}

}  // namespace Morvik::Spider::Data
