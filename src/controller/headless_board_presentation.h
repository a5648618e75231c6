#pragma once
// HeadlessBoardPresentation: the board's views without a screen. It plays the views' side of
// every action the way the real views do, finishing each animation on the next step of the
// scheduler, and records what a player would have seen (notices, hints, flashing piles, sounds,
// the win effects) so tests and the command-line player can read it.
//
//   IBoardPresentation   the calls the controller makes
//   Player input         DragCardToPile, TapCard, TapStock, PressUndo, PressHint: what the card
//                        views, the stock view and the HUD buttons do when touched
//   Records              notices, hints, flashes, sounds, counts of the win effects
#include <map>
#include <string>
#include <vector>

#include "controller/board_presentation.h"
#include "controller/scheduler.h"

namespace Morvik::Spider::MVC {

class HeadlessBoardPresentation final : public IBoardPresentation {
  public:
    explicit HeadlessBoardPresentation(IScheduler& scheduler) : scheduler_(scheduler) {}

    // ---- IBoardPresentation ----
    void DisableInput(bool disable) override { inputDisabled = disable; }
    [[nodiscard]] int GetEmptyFoundation() override;
    void PlayCinematicWin(Done onDone) override;
    void ShowBoardTextInfo(const std::string& info, float seconds) override;
    void CloseBoardTextInfo() override {}
    void SetDealLabel(const std::string& text) override { dealLabel = text; }
    void LoadUIGamePlay() override;
    [[nodiscard]] bool IsGameStarted() const override { return gameStarted_; }
    void SetGameStarted(bool started) override { gameStarted_ = started; }
    void ShowHintCard(const std::vector<Data::HintData>& hints) override;
    void SetHinting(bool hinting) override { isHinting = hinting; }
    void RecheckHintFxShow() override { isHinting = false; }
    void PlayFxWinning() override { ++fxWinningCount; }
    void DespawnAllCardView() override { ++despawnAllCount; }
    void MoveRevert(Done onDone) override;
    void SpawnCardStockView() override { ++stockViews; }
    [[nodiscard]] bool GetStockCardSpawned() const override { return stockViews > 0; }
    void DespawnCard(int cardId) override { (void)cardId; }
    void MoveChildCardToFoundation(int kingId, int slot, Done onDone) override;
    void MoveCardKToPile(int kingId, int pileId, int anchorCardId, Done onDone) override;
    void MoveToPileWithNoCondition(int cardId, const Data::StepUserMove& step) override;
    void GlideCardToStock(int cardId, float seconds, Done onDone) override;
    void ReloadCardView(int cardId) override { (void)cardId; }
    void ShowCardWhenDrag(int cardId, bool show) override { (void)cardId, (void)show; }
    [[nodiscard]] bool ChangeSpaceCard(int pileId) override;
    [[nodiscard]] bool IsPileScaled(int pileId) const override;
    void HintThisPile(int pileId) override { flashedPiles.push_back(pileId); }
    void HintStock() override { ++stockFlashCount; }
    void PlaySound(const char* typeSound) override { sounds.emplace_back(typeSound); }

    // ---- Player input; each answers whether the action was taken ----
    // A drag released over `pileId`: refused when the card may not be picked up or the rank
    // rule says no.
    bool DragCardToPile(int cardId, int pileId);
    // A tap on a face-up card: moves it where tap-to-move says; false (and the shake) on -1.
    bool TapCard(int cardId);
    // A tap on the stock.
    bool TapStock();
    // The HUD's undo and hint buttons (each counts one use, as the HUD does).
    void PressUndo();
    void PressHint();
    // Whether the board takes input now (no animation running).
    [[nodiscard]] bool IsBoardIdle() const;

    // ---- Records ----
    bool inputDisabled = false;
    bool isHinting = false;
    int stockViews = 0;  // the stock's card views, one per deal left
    int fxWinningCount = 0;
    int cinematicCount = 0;
    int despawnAllCount = 0;
    int loadUiCount = 0;
    int shakeCount = 0;
    int stockFlashCount = 0;
    std::string dealLabel;
    std::vector<std::string> notices;
    std::vector<std::vector<Data::HintData>> shownHints;
    std::vector<int> flashedPiles;
    std::vector<std::string> sounds;
    std::vector<int> foundationSlots;  // the slot of every run flown away, in order
    // Drops the records (not the state) between the steps of a script.
    void ClearRecords();

  private:
    // The end of a card's glide after a move: flip the pile it left, then check for a run.
    void FinishMove(int cardId);
    IScheduler& scheduler_;
    bool gameStarted_ = false;
    std::map<int, bool> scaled_;
};

}  // namespace Morvik::Spider::MVC
