#pragma once
// ProfileSync: the few profile values a cloud record would carry (trophies, leaderboard score,
// level, experience). The game keeps one, filled by nothing yet.
#include "model/json_fields.h"

namespace Morvik::Spider::Data {

class ProfileSync {
  public:
    int TotalTrophy = 0;
    int ScoreLeaderboard = 0;
    int Level = 1;
    int Exp = 0;

    friend bool operator==(const ProfileSync&, const ProfileSync&) = default;
};

void to_json(Json& json, const ProfileSync& sync);
// Absent or mistyped keys keep their values.
void from_json(const Json& json, ProfileSync& sync);

}  // namespace Morvik::Spider::Data
