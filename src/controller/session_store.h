#pragma once
// SessionStore: a PlaySession's game kept in a data folder, so that a game played partly in one
// run goes on in the next (spider-cli play --data-dir, and the resume tests).
//
//   Open            the folder becomes the data folder: its settings store, the store key
//   Services        the controller collaborators that tie a session to the stored profile
//   LoadProfile     start-up's profile load into the session's fresh model
//   ResumeIfStored  resumes the stored game on the session's headless views, if there is one
//   Save            writes the profile and the daily-challenge record now
//
// Order of use: Open, then PlaySession(out, Services()), then LoadProfile, then ResumeIfStored
// (or a deal of one's own), then Save after every step.
#include <optional>
#include <string>

#include "controller/game_controller.h"
#include "controller/play_session.h"

namespace Morvik::Spider::MVC {

class SessionStore {
  public:
    explicit SessionStore(std::string folder) : folder_(std::move(folder)) {}

    // Nothing when the folder is ready, else what stops it (cannot be created, no usable key).
    [[nodiscard]] std::optional<std::string> Open();
    [[nodiscard]] static GameController::Dependencies Services();
    // The PlaySession's constructor replaced the model; the profile flows bind to it again.
    static void LoadProfile();
    // True when the stored board was resumed (its views built and settled).
    [[nodiscard]] static bool ResumeIfStored(PlaySession& session);
    // False when a file could not be written (logged).
    [[nodiscard]] static bool Save();

    [[nodiscard]] const std::string& Folder() const { return folder_; }

  private:
    std::string folder_;
};

}  // namespace Morvik::Spider::MVC
