#pragma once
// IBoardPresentation: everything the controller asks of the board on screen: the HUD, the card
// pool, the card views (addressed by card ID), the pile views, the stock view and the sound
// player. The controller changes the model first and then asks for the animation; each call that
// takes a continuation calls it once the animation has ended.
//
//   HUD          DisableInput, GetEmptyFoundation, PlayCinematicWin, board notice, deal label,
//                LoadUIGamePlay, IsGameStarted
//   Card pool    ShowHintCard, SetHinting, RecheckHintFxShow, PlayFxWinning, DespawnAllCardView,
//                stock card views (MoveRevert, SpawnCardStockView, GetStockCardSpawned,
//                DespawnCard)
//   Card views   MoveChildCardToFoundation, MoveCardKToPile, MoveToPileWithNoCondition,
//                GlideCardToStock, ReloadCardView, ShowCardWhenDrag
//   Pile views   ChangeSpaceCard, IsPileScaled, HintThisPile
//   Stock view   HintStock
//   Sound        PlaySound
#include <functional>
#include <string>
#include <vector>

#include "model/hint_data.h"
#include "model/step_user_move.h"

namespace Morvik::Spider::MVC {

// The sound effects the controller plays, by their names in the sound table.
struct TypeSound {
    static constexpr const char* cinematic_win = "cinematic_win";
    static constexpr const char* card_to_Stockpile = "card_to_Stockpile";
    static constexpr const char* undo = "undo";
    static constexpr const char* hint = "hint";
    static constexpr const char* wrong_card = "wrong_card";
    static constexpr const char* tap_card = "tap_card";
};

class IBoardPresentation {
  public:
    using Done = std::function<void()>;
    virtual ~IBoardPresentation() = default;

    // ---- HUD ----
    // Raises (true) or lowers (false) the full-screen input blocker over the board.
    virtual void DisableInput(bool disable) = 0;
    // The next empty foundation slot, 0..7.
    [[nodiscard]] virtual int GetEmptyFoundation() = 0;
    virtual void PlayCinematicWin(Done onDone) = 0;
    virtual void ShowBoardTextInfo(const std::string& info, float seconds) = 0;
    virtual void CloseBoardTextInfo() = 0;
    virtual void SetDealLabel(const std::string& text) = 0;
    // Lays the live board out and deals it in; unlocks the buttons when the deal-in ends.
    virtual void LoadUIGamePlay() = 0;
    [[nodiscard]] virtual bool IsGameStarted() const = 0;
    virtual void SetGameStarted(bool started) = 0;

    // ---- Card pool ----
    virtual void ShowHintCard(const std::vector<Data::HintData>& hints) = 0;
    virtual void SetHinting(bool hinting) = 0;
    // Removes the effects of the hints on show.
    virtual void RecheckHintFxShow() = 0;
    virtual void PlayFxWinning() = 0;
    virtual void DespawnAllCardView() = 0;
    // Shifts the stock's card views back by one place, then calls `onDone`.
    virtual void MoveRevert(Done onDone) = 0;
    virtual void SpawnCardStockView() = 0;
    // Whether the stock shows at least one card view.
    [[nodiscard]] virtual bool GetStockCardSpawned() const = 0;
    // Takes the card's view off the board.
    virtual void DespawnCard(int cardId) = 0;

    // ---- Card views ----
    // Moves the King's view (with the run above it) to the drag layer and flies it to `slot`.
    virtual void MoveChildCardToFoundation(int kingId, int slot, Done onDone) = 0;
    // Flies a run from its foundation back onto the pile, on top of `anchorCardId` (-1: the
    // pile's own layout parent).
    virtual void MoveCardKToPile(int kingId, int pileId, int anchorCardId, Done onDone) = 0;
    // Takes a move back: calls RequestMoveCardToNewPileNoCondition with the step, animates the
    // cards home and finishes like a player's move.
    virtual void MoveToPileWithNoCondition(int cardId, const Data::StepUserMove& step) = 0;
    // Shows the card's back and glides it to the stock over `seconds` (the undo of a deal).
    virtual void GlideCardToStock(int cardId, float seconds, Done onDone) = 0;
    // Redraws the card from its record (face, tint).
    virtual void ReloadCardView(int cardId) = 0;
    virtual void ShowCardWhenDrag(int cardId, bool show) = 0;

    // ---- Pile views ----
    // Toggles the pile's compressed spacing; answers the new state.
    [[nodiscard]] virtual bool ChangeSpaceCard(int pileId) = 0;
    [[nodiscard]] virtual bool IsPileScaled(int pileId) const = 0;
    virtual void HintThisPile(int pileId) = 0;

    // ---- Stock view ----
    // Flashes the stock's top card (the hint to deal).
    virtual void HintStock() = 0;

    // ---- Sound ----
    virtual void PlaySound(const char* typeSound) = 0;
};

}  // namespace Morvik::Spider::MVC
