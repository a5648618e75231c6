/*
 * Plays the part of the card, stock and HUD views so that a game can run without a screen. Player
 * input goes to the controller, which changes the model and calls back into this class; those
 * calls record what would be seen or put their completion callback on the scheduler. A move
 * changes the model at once, while FinishMove opens the card beneath and checks for a run after
 * the glide time. Until that scheduled work has run the board is not idle, so a script has to
 * advance the scheduler between inputs.
 */
#include "controller/headless_board_presentation.h"

#include "config/config_manager.h"
#include "controller/game_controller.h"
#include "model/game_model.h"

namespace Morvik::Spider::MVC {
namespace {

const Config::SettingConfigManager& Settings() {
    return Config::ConfigManager::Instance().SettingConfig;
}

GameController& Controller() {
    return GameController::Instance();
}

}  // namespace

// Returns the first empty slot: with slots 0 to 2 filled, that is 3. When all are filled it falls
// back to the last index, and an empty list gives -1.
int HeadlessBoardPresentation::GetEmptyFoundation() {
    const auto& foundations = GameModel::Instance().DeckData.ListFoundation;
    for (std::size_t i = 0; i < foundations.size(); ++i) {
        if (foundations[i].IsEmpty())
            return static_cast<int>(i);
    }
    return static_cast<int>(foundations.size()) - 1;
}

void HeadlessBoardPresentation::PlayCinematicWin(Done onDone) {
    ++cinematicCount;
    // The cinematic opens the result four seconds after it starts.
    scheduler_.Schedule(4.0, std::move(onDone));
}

void HeadlessBoardPresentation::ShowBoardTextInfo(const std::string& info, float seconds) {
    (void)seconds;
    notices.push_back(info);
}

// Call it after the deal is in the model, because the stock count is taken from there. Clearing
// gameStarted_ keeps an untouched board from being reported as given up.
void HeadlessBoardPresentation::LoadUIGamePlay() {
    ++loadUiCount;
    gameStarted_ = false;
    scaled_.clear();
    stockViews = GameModel::Instance().TotalStockDeck;
    Controller().RequestEndCinematic();
    inputDisabled = true;
    Controller().SetCanUseItem(false);
    // The deal-in animation: the buttons unlock when the last card has landed.
    scheduler_.Schedule(0, [this] {
        inputDisabled = false;
        Controller().SetCanUseItem(true);
    });
}

void HeadlessBoardPresentation::ShowHintCard(const std::vector<Data::HintData>& hints) {
    shownHints.push_back(hints);
    const int size = static_cast<int>(hints.size());
    // Seven hints give "Move 1 of 7" to "Move 5 of 7" and then the closing notice, while
    // shownHints keeps all seven.
    for (int i = 0; i < size && i < 5; ++i)
        notices.push_back("Move " + std::to_string(i + 1) + " of " + std::to_string(size));
    if (size > 5)
        notices.push_back("Additional moves not shown");
}

void HeadlessBoardPresentation::MoveRevert(Done onDone) {
    scheduler_.Schedule(0, std::move(onDone));
}

void HeadlessBoardPresentation::MoveChildCardToFoundation(int kingId, int slot, Done onDone) {
    (void)kingId;
    foundationSlots.push_back(slot);
    scheduler_.Schedule(0, std::move(onDone));
}

void HeadlessBoardPresentation::MoveCardKToPile(int kingId, int pileId, int anchorCardId,
                                                Done onDone) {
    (void)kingId, (void)pileId, (void)anchorCardId;
    scheduler_.Schedule(0, std::move(onDone));
}

// Used by undo: the card goes back to step.OldPile in the model immediately, and only the
// follow-up in FinishMove waits for the glide.
void HeadlessBoardPresentation::MoveToPileWithNoCondition(int cardId,
                                                          const Data::StepUserMove& step) {
    (void)Controller().RequestMoveCardToNewPileNoCondition(cardId, step.OldPile, false,
                                                           step.ParentStatus, nullptr);
    inputDisabled = true;
    scheduler_.Schedule(Settings().TimeMoveCard, [this, cardId] { FinishMove(cardId); });
}

void HeadlessBoardPresentation::GlideCardToStock(int cardId, float seconds, Done onDone) {
    (void)cardId;
    scheduler_.Schedule(seconds, std::move(onDone));
}

bool HeadlessBoardPresentation::ChangeSpaceCard(int pileId) {
    // A pile not seen before starts as false, so its first toggle returns true.
    scaled_[pileId] = !scaled_[pileId];
    return scaled_[pileId];
}

bool HeadlessBoardPresentation::IsPileScaled(int pileId) const {
    auto it = scaled_.find(pileId);
    return it != scaled_.end() && it->second;
}

void HeadlessBoardPresentation::FinishMove(int cardId) {
    GameController& controller = Controller();
    // The card is looked up again by id because the board may have changed during the glide.
    const Data::CardRef card = GameModel::Instance().FindCard(cardId);
    if (!card)
        return;
    // LastPileStay is the pile the card left and CurrentPileStay the one it landed on; the first
    // gets its last card opened, the second is checked for a run.
    controller.RecheckToOpenLastCardInPile(card->LastPileStay, true);
    inputDisabled = true;
    controller.RequestCheckPackCard(card->CurrentPileStay,
                                    [] { Controller().SetCanUseItem(true); });
}

bool HeadlessBoardPresentation::IsBoardIdle() const {
    const GameModel& model = GameModel::Instance();
    return !inputDisabled && model.IsCanHint && model.IsCanRedo;
}

bool HeadlessBoardPresentation::DragCardToPile(int cardId, int pileId) {
    GameController& controller = Controller();
    controller.ResetTimeInteractGame();
    if (inputDisabled || !controller.IsCanDragCard(cardId))
        return false;
    // The buttons are locked before the move is tried, so a refusal has to unlock them again.
    controller.SetCanUseItem(false);
    if (!controller.RequestMoveCardToNewPile(cardId, pileId, false, nullptr, nullptr)) {
        controller.SetCanUseItem(true);
        return false;
    }
    gameStarted_ = true;
    controller.RequestUpdateStepMove();
    inputDisabled = true;
    // A zero-second delay, then the glide into place.
    controller.RequestDelayAction(0, [this, cardId] {
        scheduler_.Schedule(Settings().TimeMoveCard, [this, cardId] { FinishMove(cardId); });
    });
    return true;
}

bool HeadlessBoardPresentation::TapCard(int cardId) {
    GameController& controller = Controller();
    if (inputDisabled)
        return false;
    // Stays -1 when the controller offers no pile, which leads to the shake. The callback writes
    // to this local, so it must run before the call returns.
    int target = -1;
    controller.RequestAutoMoveToPile(cardId, [&target](int pile) { target = pile; });
    if (target < 0) {
        PlaySound(TypeSound::wrong_card);
        ++shakeCount;
        return false;
    }
    PlaySound(TypeSound::tap_card);
    return DragCardToPile(cardId, target);
}

bool HeadlessBoardPresentation::TapStock() {
    GameController& controller = Controller();
    controller.ResetTimeInteractGame();
    if (inputDisabled || stockViews <= 0)
        return false;
    gameStarted_ = true;
    bool dealt = false;
    // Scheduled work looks the controller up when it runs: a test may have replaced it.
    controller.RequestClickOnStockCard(
        [this, &dealt](std::vector<Data::CardRef> cards) {
            dealt = true;
            --stockViews;
            PlaySound(TypeSound::card_to_Stockpile);
            const double gap = Settings().TimeMovePerCardOnStock;
            const double glide = Settings().SpeedStockCardMove;
            for (std::size_t i = 0; i < cards.size(); ++i) {
                // The pile is read now, since the card may have moved by the time the check runs.
                const int pile = cards[i]->CurrentPileStay;
                // With a gap of 0.1 and a glide of 0.3, ten cards land from 0.3 to 1.2 seconds,
                // and the unlock below follows at 1.3.
                scheduler_.Schedule(gap * static_cast<double>(i) + glide,
                                    [pile] { Controller().RequestCheckPackCard(pile, nullptr); });
            }
            // After the last card has landed (and checked its pile) the buttons unlock.
            scheduler_.Schedule(gap * static_cast<double>(cards.size()) + glide, [this] {
                Controller().SetCanUseItem(true);
                inputDisabled = false;
            });
        },
        nullptr, GameModel::Instance().IsUnrestrictedDeal());
    return dealt;
}

void HeadlessBoardPresentation::PressUndo() {
    // The press is counted before the controller decides, so a refused undo still adds to
    // undo_use.
    ++GameModel::Instance().MyResult.Undo;
    Controller().RequestUndo();
}

void HeadlessBoardPresentation::PressHint() {
    ++GameModel::Instance().MyResult.Hint;
    Controller().RequestHint();
}

// Counters, stockViews and dealLabel are kept; only the lists are emptied.
void HeadlessBoardPresentation::ClearRecords() {
    notices.clear();
    shownHints.clear();
    flashedPiles.clear();
    sounds.clear();
    foundationSlots.clear();
}

}  // namespace Morvik::Spider::MVC
