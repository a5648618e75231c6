/*
 * Stands in front of a shared board view behind the board presentation interface, so a caller gets
 * the cinematic through the ordinary win call. The win is the one call with a path of its own: it
 * is counted, the cards are looked up through the GamePlayUI instance, and both cards and callback
 * go to the cinematic manager. With no manager the win goes to the wrapped board like the other
 * calls, so the callback is handed on either way.
 */
#pragma once
// CinematicPresentation: the board's presentation with the win played by CinematicManager. It
// passes every call to the board's own presentation except PlayCinematicWin, which gathers the
// won cards from the foundation slots (each slot's king and the cards on it, in slot order) and
// hands them to the manager with the continuation that asks for the result.
#include <memory>
#include <vector>

#include "board/board_presentation_view.h"

namespace Morvik::Spider::UI {
class CardView;
}

namespace Morvik::Spider::Cinematic {

class CinematicPresentation final : public MVC::IBoardPresentation {
  public:
    // The pointer is stored without a check and the forwarding methods dereference it, so it must
    // not be null.
    explicit CinematicPresentation(std::shared_ptr<UI::BoardPresentationView> board)
        : board_(std::move(board)) {}

    [[nodiscard]] UI::BoardPresentationView& Board() const { return *board_; }
    // The won cards as they lie in the foundation slots.
    [[nodiscard]] static std::vector<UI::CardView*> FoundationCards();
    // Wins requested through this object, whether or not a cinematic could play.
    [[nodiscard]] int WinCount() const { return winCount_; }

    // Takes ownership of the callback and moves it on to whichever side plays the win, so it must
    // not be used here afterwards.
    void PlayCinematicWin(Done onDone) override;

    void DisableInput(bool disable) override { board_->DisableInput(disable); }
    [[nodiscard]] int GetEmptyFoundation() override { return board_->GetEmptyFoundation(); }
    void ShowBoardTextInfo(const std::string& info, float seconds) override {
        board_->ShowBoardTextInfo(info, seconds);
    }
    void CloseBoardTextInfo() override { board_->CloseBoardTextInfo(); }
    void SetDealLabel(const std::string& text) override { board_->SetDealLabel(text); }
    void LoadUIGamePlay() override { board_->LoadUIGamePlay(); }
    // The answer comes from the wrapped board, while PlayCinematicWin clears the flag directly on
    // the GamePlayUI.
    [[nodiscard]] bool IsGameStarted() const override { return board_->IsGameStarted(); }
    void SetGameStarted(bool started) override { board_->SetGameStarted(started); }
    void ShowHintCard(const std::vector<Data::HintData>& hints) override {
        board_->ShowHintCard(hints);
    }
    void SetHinting(bool hinting) override { board_->SetHinting(hinting); }
    void RecheckHintFxShow() override { board_->RecheckHintFxShow(); }
    void PlayFxWinning() override { board_->PlayFxWinning(); }
    void DespawnAllCardView() override { board_->DespawnAllCardView(); }
    // As in the other calls that take a Done, the callback is moved, leaving the board as its
    // holder.
    void MoveRevert(Done onDone) override { board_->MoveRevert(std::move(onDone)); }
    void SpawnCardStockView() override { board_->SpawnCardStockView(); }
    [[nodiscard]] bool GetStockCardSpawned() const override {
        return board_->GetStockCardSpawned();
    }
    void DespawnCard(int cardId) override { board_->DespawnCard(cardId); }
    void MoveChildCardToFoundation(int kingId, int slot, Done onDone) override {
        board_->MoveChildCardToFoundation(kingId, slot, std::move(onDone));
    }
    void MoveCardKToPile(int kingId, int pileId, int anchorCardId, Done onDone) override {
        board_->MoveCardKToPile(kingId, pileId, anchorCardId, std::move(onDone));
    }
    void MoveToPileWithNoCondition(int cardId, const Data::StepUserMove& step) override {
        board_->MoveToPileWithNoCondition(cardId, step);
    }
    void GlideCardToStock(int cardId, float seconds, Done onDone) override {
        board_->GlideCardToStock(cardId, seconds, std::move(onDone));
    }
    void ReloadCardView(int cardId) override { board_->ReloadCardView(cardId); }
    void ShowCardWhenDrag(int cardId, bool show) override {
        board_->ShowCardWhenDrag(cardId, show);
    }
    [[nodiscard]] bool ChangeSpaceCard(int pileId) override {
        return board_->ChangeSpaceCard(pileId);
    }
    [[nodiscard]] bool IsPileScaled(int pileId) const override {
        return board_->IsPileScaled(pileId);
    }
    void HintThisPile(int pileId) override { board_->HintThisPile(pileId); }
    void HintStock() override { board_->HintStock(); }
    void PlaySound(const char* typeSound) override { board_->PlaySound(typeSound); }

  private:
    // Shared ownership keeps the board view alive at least as long as this object.
    std::shared_ptr<UI::BoardPresentationView> board_;
    int winCount_ = 0;
};

}  // namespace Morvik::Spider::Cinematic
