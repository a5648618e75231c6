#pragma once
// ProfileData: the saved player profile: level and experience, chosen theme, title and avatar,
// the themes already seen, the trophy count, the best result, and the game in progress as three
// embedded JSON texts (board, result, game state) so it can be resumed after a restart.
//
// The JSON keys are the field names in declaration order. A text that was never set is written
// as null. Reading is strict about the kinds of the profile's own fields: a profile whose Level
// is a string is a damaged file (its backup is tried), not a level 0.
#include <optional>
#include <string>
#include <vector>

#include "model/json_fields.h"
#include "model/result_data.h"

namespace Morvik::Spider::Data {

class ProfileData {
  public:
    int TotalTrophy = 0;  // solved daily challenges, all time
    int ScoreLeaderboard = 0;
    int Level = 0;
    int Exp = 0;  // experience within the level
    int IdThemeSelected = 0;
    int IdTitleSelected = 0;
    int IdAvataSelected = 0;
    bool IsNewNotiTitle = false;  // an unlocked title not yet seen
    std::vector<int> ListThemeSeen;
    ResultData HighestResult;
    std::optional<std::string> DeskDataJson;   // the board (DeckData)
    std::optional<std::string> MyResultJson;   // the current game's ResultData
    std::optional<std::string> GamestateJson;  // the current game's GameState

    // A new player's values; TotalTrophy is kept.
    void RenewProfile();

    friend bool operator==(const ProfileData&, const ProfileData&) = default;
};

void to_json(Json& json, const ProfileData& profile);
// Throws std::invalid_argument for a field of the wrong kind; absent keys keep their values.
void from_json(const Json& json, ProfileData& profile);

}  // namespace Morvik::Spider::Data
