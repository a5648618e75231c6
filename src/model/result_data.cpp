#include "model/result_data.h"

namespace Morvik::Spider::Data {

ResultData ResultData::KeepScoreTimeMoves(const ResultData& other) {
    ResultData kept;
    kept.PlayScore = other.PlayScore;
    kept.Time = other.Time;
    kept.Moves = other.Moves;
    return kept;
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
