#pragma once
// PlaySession: a whole game played from text through the real controller and the headless
// views, one command a line. Used by spider-cli (hint, tap, play) and by the tests.
//
//   m CARD PILE   drag the card (with the cards above it) onto the pile
//   t CARD        tap the card: tap-to-move picks the pile
//   d             deal from the stock
//   u             undo
//   h             hint
//   b             print the board as text rows
// After each command one status line: score, moves, deals left, and what the player was told.
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "controller/game_controller.h"
#include "controller/headless_board_presentation.h"
#include "controller/headless_scheduler.h"

namespace Morvik::Spider::MVC {

class PlaySession {
  public:
    // Installs a fresh model and controller wired to headless views (the settings store in use
    // is not touched beyond what the game itself stores). `services` may hand in the popups,
    // clock, daily year record and profile loader (a session kept in a data folder does); the
    // views and the scheduler are always the session's own.
    explicit PlaySession(std::ostream& out, GameController::Dependencies services = {});

    // Reads a board in the saved JSON form; nothing (and `error`) when it is not a sound board.
    [[nodiscard]] static std::optional<Data::DeckData> ReadBoard(const std::string& text,
                                                                 std::string& error);
    // Makes the board the live one, ready for input.
    void InstallBoard(Data::DeckData deck);
    // Deals a deal file's text as a new game; false (and `error`) for a refused file.
    [[nodiscard]] bool StartDeal(const std::string& dealText, std::string& error);

    // Runs one command line and prints its status line; false for a line that is not a command.
    bool Execute(const std::string& line);
    void PrintBoardJson() const;
    void PrintBoardText() const;
    [[nodiscard]] std::string StatusLine() const;

    [[nodiscard]] HeadlessBoardPresentation& View() { return *view_; }
    [[nodiscard]] HeadlessScheduler& Scheduler() { return *scheduler_; }

  private:
    std::ostream& out_;
    std::shared_ptr<HeadlessScheduler> scheduler_;
    std::shared_ptr<HeadlessBoardPresentation> view_;
    std::vector<std::string> notifies_;
};

// "KS", "TD", "AH": the card's rank and suit; "##" for a face-down card.
[[nodiscard]] std::string CardText(const Data::CardData& card);

}  // namespace Morvik::Spider::MVC
