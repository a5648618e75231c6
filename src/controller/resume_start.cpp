/*
 * Chooses between resuming the stored board and starting a new deal, and brings an interrupted
 * board to rest. StartGame tests the model and takes one branch. Resume then works on the model
 * and controller singletons in a fixed order: board installed, face-down tops opened, views built
 * by the callback, finished runs sent off. The profile must already be in the model, since the
 * choice is read from there.
 */
#include "controller/resume_start.h"

#include <string>
#include <utility>

#include "controller/game_controller.h"
#include "engine/log.h"
#include "model/game_model.h"

namespace Morvik::Spider::MVC {
namespace {

int CardsOnPiles(const GameModel& model) {
    int cards = 0;
    for (const Data::PileData& pile : model.DeckData.ListPile)
        cards += pile.Count();
    return cards;
}

// A pile whose top card is face down lost its flip to the end of the save's run.
int OpenInterruptedFlips(GameModel& model, GameController& controller) {
    int flipped = 0;
    for (const Data::PileData& pile : model.DeckData.ListPile) {
        // The empty test comes first, so the last card is only asked for where the pile has one.
        if (pile.IsEmpty() || pile.GetLastCardRealTime()->IsOpen())
            continue;
        controller.RecheckToOpenLastCardInPile(pile.Id, true);
        ++flipped;
    }
    return flipped;
}

}  // namespace

bool ResumeStart::HasStoredGame() {
    return GameModel::Instance().isHaveMap();
}

ResumeStart::Outcome ResumeStart::StartGame(const std::function<void()>& showStoredBoard,
                                            const std::function<void()>& startNewDeal) {
    if (HasStoredGame()) {
        Resume(showStoredBoard);
        return Outcome::Resumed;
    }
    engine::Log::Info("ResumeStart: no stored game; a new deal starts");
    // An empty function tests false, so a caller that passes nothing gets the controller's own new
    // deal.
    if (startNewDeal)
        startNewDeal();
    else
        GameController::Instance().RequestLoadNewDeal();
    return Outcome::NewDeal;
}

void ResumeStart::Resume(const std::function<void()>& showStoredBoard) {
    GameModel& model = GameModel::Instance();
    GameController& controller = GameController::Instance();
    // The board read from the profile is the model's own; installing it again rebuilds the
    // card index and the deals left, and keeps the undo history and the score.
    model.ReplaceDeckData(std::move(model.DeckData), false);
    controller.BeginDeal();
    // Done before the callback below, so that the views are built from a board whose top cards are
    // already turned up.
    const int flipped = OpenInterruptedFlips(model, controller);
    // The count is taken before finished runs leave, so a run still waiting on its pile is
    // included in it.
    engine::Log::Info(
        "ResumeStart: the stored game resumes: " + std::to_string(CardsOnPiles(model)) +
        " cards on the piles, " + std::to_string(model.TotalStockDeck) + " deals left, " +
        std::to_string(model.gameState.moveHistory.size()) + " steps to undo");
    if (flipped > 0)
        engine::Log::Warning("ResumeStart: " + std::to_string(flipped) +
                             " face-down top cards were turned up (the save came mid-move)");
    if (showStoredBoard)
        showStoredBoard();
    // Runs are looked for after the views have been built, so the controller's request finds a
    // board that is already on show.
    for (const Data::PileData& pile : model.DeckData.ListPile) {
        if (pile.IsPackList()) {
            engine::Log::Warning("ResumeStart: pile " + std::to_string(pile.Id) +
                                 " held a finished run; it goes to its foundation now");
            controller.RequestCheckPackCard(pile.Id, nullptr);
        }
    }
}

void ResumeStart::ShowOnHeadlessBoard(HeadlessBoardPresentation& view) {
    GameModel& model = GameModel::Instance();
    // Clearing first keeps one entry per pile when this is called again; each entry starts with
    // its flag false.
    model.ListPileUsing.clear();
    for (const Data::PileData& pile : model.DeckData.ListPile)
        model.ListPileUsing.push_back({pile.Id, false});
    view.stockViews = model.TotalStockDeck;
    view.SetGameStarted(false);
    view.DisableInput(false);
    GameController& controller = GameController::Instance();
    controller.RequestEndCinematic();
    controller.SetCanUseItem(true);
    controller.NotifyOnUpdateResultUser();
}

}  // namespace Morvik::Spider::MVC
