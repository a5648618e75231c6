#pragma once
// GameModelProfile: the profile flows of the game model: loading the profile into the model at
// start-up, taking the saved game in progress back, and writing the model into the profile.
//
//   LoadProfileData          creates the ProfileService and copies the player's values in
//   ParseProfileDataToModel  (returning player) level, best result and the saved game
//   SaveProfileUser          copies the model into the profile and writes it (and the daily
//                            record); GameModel::SaveProfileUser reaches it through the model's
//                            OnSaveProfileUser event, so pause and quit save through here
//   LoadDataDailyChallenge   selects the previous and the current month of the year record
//
// A saved game is taken back whole or not at all: when the board fails the board checks, or
// one of the three texts cannot be read, the model keeps what it had (no board: a new deal
// starts) and a log line says why.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/event.h"
#include "model/date_time.h"
#include "model/game_model.h"
#include "persistence/profile_service.h"

namespace Morvik::Spider::MVC {

class GameModelProfile {
  public:
    // Binds the flows to a model (subscribes to its OnSaveProfileUser).
    explicit GameModelProfile(GameModel& model);
    ~GameModelProfile();
    GameModelProfile(const GameModelProfile&) = delete;
    GameModelProfile& operator=(const GameModelProfile&) = delete;

    // The flows of the process-wide model.
    [[nodiscard]] static GameModelProfile& Instance();
    // Forgets the loaded profile and binds to the process-wide model again. Call it after
    // GameModel::ResetInstance, which replaces the model's events along with the rest of it.
    static void ResetInstance();

    // True for a new player.
    bool LoadProfileData();
    void ParseProfileDataToModel();
    // False when a file could not be written (logged), or when no profile has been loaded yet:
    // saving then would replace the player's file by an empty profile.
    [[nodiscard]] bool SaveProfileUser(bool isSaveDataChallenge);
    void LoadDataDailyChallenge();

    // Nothing until LoadProfileData has run.
    [[nodiscard]] Service::ProfileService* profileService() { return profileService_.get(); }

    // Today for the daily months; the local clock unless a test sets another.
    std::function<Utils::DateTime()> Now = [] { return Utils::DateTime::Now(); };

  private:
    // The parts of the saved game whose texts are not empty, read over the model's values.
    struct SavedGame {
        std::optional<Data::DeckData> deck;
        std::optional<Data::ResultData> result;
        std::optional<GameState> state;
    };
    // The reason the saved game cannot be taken back, or nothing.
    [[nodiscard]] std::optional<std::string> ReadSavedGame(const Data::ProfileData& profile,
                                                           SavedGame& saved) const;
    void ClampLevel(int& level, const char* where) const;

    GameModel& model_;
    std::unique_ptr<Service::ProfileService> profileService_;
    engine::EventToken saveToken_ = 0;
};

}  // namespace Morvik::Spider::MVC
