#pragma once
// GameState: the game in progress as saved in the profile: which deal, how it was started, the
// undo history and the chosen daily date.
#include <cstdint>
#include <string>
#include <vector>

#include "model/date_time.h"
#include "model/step_user_move.h"

namespace Morvik::Spider::MVC {

class GameState {
  public:
    bool isDailyChallenge = false;
    std::string NameMap;           // the deal in progress
    std::string Winrate;           // the deal's tier value for analytics, "-1" when none
    std::string TrackingGameMode;  // "random", "replay", "daily" or "daily_replay"
    std::string ReplayMapString;   // resource path of the last deal read by name
    std::vector<Data::StepUserMove> moveHistory;  // oldest step first
    std::int64_t _DateTimeSelected = 0;           // binary form of the chosen daily date

    [[nodiscard]] Utils::DateTime DateTimeSelected() const {
        return Utils::DateTime::FromBinary(_DateTimeSelected);
    }
    void SetDateTimeSelected(const Utils::DateTime& date) { _DateTimeSelected = date.ToBinary(); }

    // The analytics tier text of a deal's win rate: "-1" for none (-1), else the rate / 10.
    [[nodiscard]] static std::string WinrateText(int winRate) {
        return winRate == -1 ? "-1" : std::to_string(winRate / 10);
    }
    void SetWinrate(int winRate) { Winrate = WinrateText(winRate); }
};

void to_json(Data::Json& json, const GameState& state);
void from_json(const Data::Json& json, GameState& state);

}  // namespace Morvik::Spider::MVC
