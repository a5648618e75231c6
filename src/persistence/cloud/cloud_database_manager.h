#pragma once
// CloudDatabaseManager: keeps the player's trophies, level and experience reconciled with the
// copy on spider-services under node "up1/<player id>", child "data".
//
// On every successful sign-in (LoginSuccess) it waits for the analytics sender's set-up, reads
// the node, takes the larger values on each side (trophies: the larger count; level: the higher
// level with its experience, or on equal levels the larger experience), writes the result into
// the game model, raises LoadUserProfileSuccess and writes the record back. Answers are handled
// on the main thread, in Update().
//
//   Create / Destroy          subscribe to / leave LoginSuccess
//   LoadUserProfile           start a reconciliation for the signed-in player
//   PushUserProfile           write {"data": data} as the children of "/up1/<userID>"
//   DeleteUserProfile         write a new record (trophy 0, lv 1, exp 0) for the signed-in player
//   Update                    the frame loop's call
#include <string>

#include "engine/event.h"
#include "persistence/cloud/user_profile.h"

namespace Morvik::Spider::Persistence {

class CloudDatabaseManager {
  public:
    static CloudDatabaseManager& Instance();

    void Create();
    void Destroy();

    void LoadUserProfile();
    void PushUserProfile(const std::string& data, const std::string& userID);
    void DeleteUserProfile();
    void Update();

    // Where a reconciliation stands (tests and the admin panel).
    enum class Stage { Idle, WaitingForAnalytics, WaitingOneFrame, Reading };
    [[nodiscard]] Stage CurrentStage() const { return stage_; }

    // Applies the reconciliation rules to a stored copy and the local values; the result is what
    // both sides hold afterwards.
    [[nodiscard]] static Data::UserProfile Reconcile(const Data::UserProfile& stored,
                                                     const Data::UserProfile& local);

  private:
    CloudDatabaseManager() = default;
    void Read();

    Stage stage_ = Stage::Idle;
    engine::EventToken loginToken_ = 0;
    std::string readingFor_;
};

}  // namespace Morvik::Spider::Persistence
