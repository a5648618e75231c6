/*
 * Converts the four values to and from a JSON object. Reading ignores what ReadField returns, so
 * one bad key does not stop the others from loading, whereas ProfileData throws.
 */
#include "persistence/profile_sync.h"

namespace Morvik::Spider::Data {

void to_json(Json& json, const ProfileSync& sync) {
    json = Json{{"TotalTrophy", sync.TotalTrophy},
                {"ScoreLeaderboard", sync.ScoreLeaderboard},
                {"Level", sync.Level},
                {"Exp", sync.Exp}};
}

void from_json(const Json& json, ProfileSync& sync) {
    ReadField(json, "TotalTrophy", sync.TotalTrophy);
    ReadField(json, "ScoreLeaderboard", sync.ScoreLeaderboard);
    ReadField(json, "Level", sync.Level);
    ReadField(json, "Exp", sync.Exp);
}

}  // namespace Morvik::Spider::Data
