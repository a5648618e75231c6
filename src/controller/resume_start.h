#pragma once
// ResumeStart: start-up's choice between the stored game and a new deal, made once the profile
// has been loaded (GameController::RequestLoadLocalProfileUser).
//
//   HasStoredGame        the live board (filled from the profile) still holds cards
//   StartGame            resumes it, or starts a new deal
//   Resume               installs the stored board and lets the views show it
//   ShowOnHeadlessBoard  what the HUD's ResumeGame does, for the headless views
//
// A save can be taken while an animation is under way (the player quits while a card glides):
// the model has already moved the cards, but the pile they left may still show a face-down top
// card and the pile they joined may still hold a finished run. Resume completes that work as the
// views would have, so the stored game never comes back stuck.
#include <functional>

#include "controller/headless_board_presentation.h"

namespace Morvik::Spider::MVC {

class ResumeStart {
  public:
    enum class Outcome { Resumed, NewDeal };

    [[nodiscard]] static bool HasStoredGame();

    // `showStoredBoard` builds the board views from the live board at once (the HUD's
    // ResumeGame); `startNewDeal` defaults to the controller's RequestLoadNewDeal.
    static Outcome StartGame(const std::function<void()>& showStoredBoard,
                             const std::function<void()>& startNewDeal = {});

    // Only when HasStoredGame: the model's board becomes the live board with its history and
    // score kept, interrupted flips are made, the views are built, interrupted runs go home.
    static void Resume(const std::function<void()>& showStoredBoard);

    // The headless views' side of a resume: one stock view per deal left, input open.
    static void ShowOnHeadlessBoard(HeadlessBoardPresentation& view);
};

}  // namespace Morvik::Spider::MVC
