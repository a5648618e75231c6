/*
 * Implements the controller's interface without storing any view: card and pile ids are looked up
 * again on every call, so a view returned to the pool between two calls leaves no stale pointer
 * here. Animated calls return before the movement ends and report through Done, which may be
 * empty.
 */
#pragma once
// BoardPresentationView: the controller's presentation seam played by the real views. Card IDs
// become card views through the pool; every animation call goes to the view that owns it.
#include "controller/board_presentation.h"

namespace Morvik::Spider::UI {

class BoardPresentationView final : public MVC::IBoardPresentation {
  public:
    void DisableInput(bool disable) override;
    // Not a plain query: a slot of 0 or more is reserved by the call, and
    // MoveChildCardToFoundation gives it back.
    [[nodiscard]] int GetEmptyFoundation() override;
    void PlayCinematicWin(Done onDone) override;
    void ShowBoardTextInfo(const std::string& info, float seconds) override;
    void CloseBoardTextInfo() override;
    void SetDealLabel(const std::string& text) override;
    void LoadUIGamePlay() override;
    [[nodiscard]] bool IsGameStarted() const override;
    void SetGameStarted(bool started) override;
    void ShowHintCard(const std::vector<Data::HintData>& hints) override;
    void SetHinting(bool hinting) override;
    void RecheckHintFxShow() override;
    void PlayFxWinning() override;
    void DespawnAllCardView() override;
    void MoveRevert(Done onDone) override;
    void SpawnCardStockView() override;
    [[nodiscard]] bool GetStockCardSpawned() const override;
    void DespawnCard(int cardId) override;
    void MoveChildCardToFoundation(int kingId, int slot, Done onDone) override;
    void MoveCardKToPile(int kingId, int pileId, int anchorCardId, Done onDone) override;
    // There is no Done here; the card view, or the controller when a view is missing, carries the
    // step on.
    void MoveToPileWithNoCondition(int cardId, const Data::StepUserMove& step) override;
    void GlideCardToStock(int cardId, float seconds, Done onDone) override;
    void ReloadCardView(int cardId) override;
    void ShowCardWhenDrag(int cardId, bool show) override;
    [[nodiscard]] bool ChangeSpaceCard(int pileId) override;
    [[nodiscard]] bool IsPileScaled(int pileId) const override;
    void HintThisPile(int pileId) override;
    void HintStock() override;
    void PlaySound(const char* typeSound) override;

    // Goes up by one with each PlayFxWinning call and is not reset by this class.
    int fxWinningCount = 0;
};

}  // namespace Morvik::Spider::UI
