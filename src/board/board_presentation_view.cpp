/*
 * Carries out the controller's requests, which name cards and piles by id, on the views that show
 * them. Card views are looked up in the pool, while piles, foundation and stock come from the HUD.
 * A view may be missing: simple calls then do nothing, and the moves that take an onDone run it at
 * once so that the caller's sequence goes on. Completing a run takes two calls: GetEmptyFoundation
 * reserves a slot and MoveChildCardToFoundation releases it.
 */
#include "board/board_presentation_view.h"

#include "board/board_access.h"
#include "board/board_sound.h"
#include "board/board_text_info.h"
#include "board/card_stock_view.h"
#include "board/card_view.h"
#include "board/foudation_view.h"
#include "board/pile_view.h"
#include "board/stock_view.h"
#include "engine/graphics.h"
#include "engine/log.h"
#include "engine/scene_object.h"

namespace Morvik::Spider::UI {

using namespace detail;

void BoardPresentationView::DisableInput(bool disable) {
    Hud().DisableInput(disable);
}

int BoardPresentationView::GetEmptyFoundation() {
    // The slot is chosen (and reserved) when the run is asked for, so two runs completed by one
    // deal never aim at the same slot.
    const int slot = Hud().GetEmptyFoundation();
    // A negative slot means that none is free; it is returned as it is and nothing is reserved.
    if (slot >= 0)
        Hud().Foundation().Reserve(slot);
    return slot;
}

void BoardPresentationView::PlayCinematicWin(Done onDone) {
    Hud().PlayCinematicWin(std::move(onDone));
}

void BoardPresentationView::ShowBoardTextInfo(const std::string& info, float seconds) {
    Hud().OnShowBoardTextInfo(info, seconds);
}

void BoardPresentationView::CloseBoardTextInfo() {
    Hud().OnCloseBoardTextInfo();
}

void BoardPresentationView::SetDealLabel(const std::string& text) {
    Hud().SetDealLabel(text);
}

void BoardPresentationView::LoadUIGamePlay() {
    Hud().LoadUIGamePlay();
}

bool BoardPresentationView::IsGameStarted() const {
    return Hud().IsGameStarted;
}

void BoardPresentationView::SetGameStarted(bool started) {
    Hud().IsGameStarted = started;
}

void BoardPresentationView::ShowHintCard(const std::vector<Data::HintData>& hints) {
    Pool().ShowHintCard(hints);
}

void BoardPresentationView::SetHinting(bool hinting) {
    // Only the pool's flag changes here; showing hints and checking them again are separate calls.
    Pool().isHint = hinting;
}

void BoardPresentationView::RecheckHintFxShow() {
    Pool().RecheckHintFxShow();
}

void BoardPresentationView::PlayFxWinning() {
    ++fxWinningCount;
    Pool().PlayFxWinning();
}

void BoardPresentationView::DespawnAllCardView() {
    Pool().DespawnAllCardView();
}

void BoardPresentationView::MoveRevert(Done onDone) {
    // Orientation and hand side are read from the model at the moment of the call.
    Pool().MoveRevert(std::move(onDone), Model().IsPotrait(), Model().IsLeftHandedOn());
}

void BoardPresentationView::SpawnCardStockView() {
    CardStockView* pack = Pool().SpawnCardStockView(&Hud().Stock().LayoutCardStock());
    if (pack)
        pack->InitCardStock();
    // The layout is marked dirty even when the pool gave no pack.
    Hud().Stock().LayoutCardStock().MarkLayoutDirty();
}

bool BoardPresentationView::GetStockCardSpawned() const {
    return Pool().GetStockCardSpawned() != nullptr;
}

void BoardPresentationView::DespawnCard(int cardId) {
    if (CardView* card = Pool().GetCardSpawned(cardId))
        (void)Pool().DespawnCard(card);
}

// Sends the run headed by the king to the slot reserved for it. onDone may be empty; otherwise it
// runs once, after the animation or at once when the move cannot be made.
void BoardPresentationView::MoveChildCardToFoundation(int kingId, int slot, Done onDone) {
    CardView* king = Pool().GetCardSpawned(kingId);
    const auto slots = Hud().ListFoundationTrans();
    // The range test also catches the negative slot that GetEmptyFoundation returns when no
    // foundation is free.
    if (!king || slot < 0 || slot >= static_cast<int>(slots.size())) {
        engine::Log::Error("Board: no view or slot for the run of card " + std::to_string(kingId));
        Hud().Foundation().Release(slot);
        if (onDone)
            onDone();
        return;
    }
    // Input is held only after the checks, so the early return above has nothing to release. Each
    // hold is matched by the ReleaseInput in the callback; if that callback never ran, input would
    // stay held.
    Hud().HoldInput();
    king->MoveChildCardToFoundation(*slots[static_cast<std::size_t>(slot)],
                                    [slot, onDone = std::move(onDone)] {
                                        // The slot and the input are released before onDone, so
                                        // whatever it starts no longer finds them taken by this
                                        // run.
                                        Hud().Foundation().Release(slot);
                                        Hud().ReleaseInput();
                                        if (onDone)
                                            onDone();
                                    });
}

void BoardPresentationView::MoveCardKToPile(int kingId, int pileId, int anchorCardId, Done onDone) {
    CardView* king = Pool().GetCardSpawned(kingId);
    PileView* pile = Hud().GetPileView(pileId);
    if (!king || !pile) {
        if (onDone)
            onDone();
        return;
    }
    // An anchor card without a view does not stop the move; the king receives whatever the lookup
    // returned for it.
    king->MoveCardKToPile(*pile, Pool().GetCardSpawned(anchorCardId), std::move(onDone));
}

// Sends a card back to the pile it came from, step.OldPile.
void BoardPresentationView::MoveToPileWithNoCondition(int cardId, const Data::StepUserMove& step) {
    CardView* card = Pool().GetCardSpawned(cardId);
    PileView* pile = Hud().GetPileView(step.OldPile);
    // With no view to animate, the move is still requested from the controller so that the model
    // does not fall behind, and items are enabled again here because no card view will take over
    // the step.
    if (!card || !pile) {
        (void)Controller().RequestMoveCardToNewPileNoCondition(cardId, step.OldPile, false,
                                                               step.ParentStatus, nullptr);
        Controller().SetCanUseItem(true);
        return;
    }
    card->MoveToPileWithNoCondition(*pile, step);
}

void BoardPresentationView::GlideCardToStock(int cardId, float seconds, Done onDone) {
    CardView* card = Pool().GetCardSpawned(cardId);
    if (!card) {
        if (onDone)
            onDone();
        return;
    }
    // The target is the position of the stock's last card when the glide begins; it is not
    // followed if the stock moves later.
    card->GlideToStock(Hud().Stock().GetLastCardOnStock().Transform().Position(), seconds,
                       std::move(onDone));
}

void BoardPresentationView::ReloadCardView(int cardId) {
    if (CardView* card = Pool().GetCardSpawned(cardId))
        card->ReloadView();
}

void BoardPresentationView::ShowCardWhenDrag(int cardId, bool show) {
    if (CardView* card = Pool().GetCardSpawned(cardId))
        card->ShowCardWhenDrag(show);
}

bool BoardPresentationView::ChangeSpaceCard(int pileId) {
    PileView* pile = Hud().GetPileView(pileId);
    // An unknown pile answers false, the same as a pile whose ChangeSpaceCard returns false.
    return pile ? pile->ChangeSpaceCard() : false;
}

bool BoardPresentationView::IsPileScaled(int pileId) const {
    PileView* pile = Hud().GetPileView(pileId);
    return pile && pile->IsScaled;
}

void BoardPresentationView::HintThisPile(int pileId) {
    if (PileView* pile = Hud().GetPileView(pileId))
        pile->HintThisPile();
}

// Shows as much of the hint as it can: without a pack nothing happens, without a frame only the
// text appears, and without an image the frame is placed but not faded.
void BoardPresentationView::HintStock() {
    CardStockView* pack = Pool().GetStockCardSpawned();
    if (!pack)
        return;
    engine::SceneObject* frame = Pool().SpawnHintFx();
    if (frame)
        frame->Transform().SetPosition(pack->Object().Transform().Position() +
                                       engine::Vec3{0, 6, 0});
    Controller().RequestShowBoardTextInfo("Deal another set of cards", 2);
    if (!frame)
        return;
    if (auto* image = frame->GetComponent<engine::UiImage>()) {
        // The image starts fully transparent so that the first fade brings it in from nothing.
        image->SetColor({1, 1, 1, 0});
        // The fades and the pause add up to 0.3 + 1.7 + 0.3 = 2.3 seconds, slightly longer than
        // the 2 second text; only then is the pool asked to check the hint effects again.
        engine::Tween::Timeline()
            .Append(engine::Tween::Fade(*image, 0.85f, 0.3f).SetEase(engine::Ease::Linear))
            .AppendInterval(1.7f)
            .Append(engine::Tween::Fade(*image, 0, 0.3f).SetEase(engine::Ease::Linear))
            .AppendCallback([] { Pool().RecheckHintFxShow(); })
            .SetTarget(*frame)
            .Start();
    }
}

void BoardPresentationView::PlaySound(const char* typeSound) {
    Hud().Sound().PlaySoundFx(typeSound);
}

}  // namespace Morvik::Spider::UI
