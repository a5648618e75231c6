/*
 * Shows one pack of the stock and turns a click on it into a deal. OnClick asks the controller for
 * the cards; if it gets them, the pack hides itself and IDelayMoveCard sends the cards to their
 * piles one after another. That sequence runs on the StockView and keeps the input held until the
 * last card is done, then hands the pack back to the pool.
 */
#include "board/card_stock_view.h"

#include "board/board_access.h"
#include "board/board_sound.h"
#include "board/card_picture_source.h"
#include "board/card_view.h"
#include "board/stock_view.h"
#include "engine/graphics.h"
#include "engine/scene.h"

namespace Morvik::Spider::UI {

using namespace detail;

void CardStockView::InitCardStock() {
    ReloadViewCard();
    Object().Transform().SetLocalScale(1);
}

void CardStockView::ReloadViewCard() {
    imgCard_->SetSprite(Hud().Pictures().GetSpriteCardBack());
}

void CardStockView::OnEnabled() {
    themeToken_ = Controller().OnSelectItemTheme.Subscribe([this](int) {
        if (imgCard_ != nullptr)
            ReloadViewCard();
    });
    subscribed_ = true;
}

void CardStockView::OnDisabled() {
    // The flag guards the token: without a subscription there is nothing to remove.
    if (subscribed_)
        Controller().OnSelectItemTheme.Unsubscribe(themeToken_);
    subscribed_ = false;
}

void CardStockView::SetCanClick(bool can) {
    isCanClick_ = can;
}

void CardStockView::ShowCardView(bool isShow) {
    SetCanClick(isShow);
    // A hidden pack is only made transparent. Its object stays active, so its position can still
    // serve as the target of the opening flight.
    imgCard_->SetColor(isShow ? engine::Color::White() : engine::Color{1, 1, 1, 0});
}

void CardStockView::MoveCardFromFirstInit() {
    // A copy flies from PosStart to this pack's place, and the pack itself is shown on landing. If
    // the pool has no copy to give, the pack appears at once.
    CardStockView* copy = Pool().SpawnStockFlightCopy(&Hud().DragHolderTrans());
    if (!copy) {
        ShowCardView(true);
        return;
    }
    copy->SetCanClick(false);
    copy->ReloadViewCard();
    copy->imgCard_->SetColor(engine::Color::White());
    copy->Object().Transform().SetPosition(Hud().PosStartTrans().Transform().Position());
    engine::Ref<CardStockView> self = Handle<CardStockView>();
    engine::Ref<CardStockView> copyRef = copy->Handle<CardStockView>();
    engine::Tween::Move(copy->Object(), Object().Transform().Position(), 0.3f)
        .SetEase(engine::Ease::OutCirc)
        .OnComplete([self, copyRef] {
            if (CardStockView* s = self.Get())
                s->ShowCardView(true);
            if (CardStockView* c = copyRef.Get())
                (void)Pool().DespawnCardStock(c);
        })
        .Start();
}

void CardStockView::OnClick() {
    if (!isCanClick_)
        return;
    Hud().IsGameStarted = true;
    Controller().ResetTimeInteractGame();
    Pool().RecheckHintFxShow();
    // Locked before the request, so a second click cannot ask for another deal while this one is
    // pending. The second callback unlocks the pack again.
    SetCanClick(false);
    engine::Ref<CardStockView> self = Handle<CardStockView>();
    Controller().RequestClickOnStockCard(
        [self](std::vector<Data::CardRef> cards) {
            CardStockView* pack = self.Get();
            if (!pack)
                return;
            Hud().Sound().PlaySoundFx(MVC::TypeSound::card_to_Stockpile);
            Controller().SetCanUseItem(false);
            // The blocker stays up, whatever single landings say, until every dealt card has
            // landed, turned over and been checked for a complete run.
            Hud().HoldInput();
            pack->ShowCardView(false);
            pack->SetCanClick(false);
            Hud().Stock().StartSequence(pack->IDelayMoveCard(std::move(cards)));
            Pool().MoveCardSortStock();
        },
        [self] {
            if (CardStockView* pack = self.Get())
                pack->SetCanClick(true);
        },
        Model().IsUnrestrictedDeal());
}

engine::Sequence CardStockView::IDelayMoveCard(std::vector<Data::CardRef> cards) {
    engine::Ref<CardStockView> self = Handle<CardStockView>();
    const engine::Vec3 from = Hud().Stock().GetLastCardOnStock().Transform().Position();
    std::vector<CardView*> views(cards.size(), nullptr);
    // Spawned from the last card to the first, so cards[0], the first to fly, is the newest child
    // of the drag holder.
    for (std::size_t i = cards.size(); i-- > 0;) {
        CardView* view = Pool().SpawnCard(&Hud().DragHolderTrans());
        if (!view)
            continue;
        view->Object().Transform().SetPosition(from);
        view->InitCard(cards[i], false);
        view->ShowCard(false);
        views[i] = view;
    }
    // Counts the cards still on their way. A card without a view or pile is taken off at once, the
    // others when their turn-over has ended; the loop below waits for zero. The counter is shared
    // because the callbacks run later.
    auto pending = std::make_shared<int>(static_cast<int>(cards.size()));
    for (std::size_t i = 0; i < cards.size(); ++i) {
        CardView* view = views[i];
        PileView* pile = Hud().GetPileView(cards[i]->CurrentPileStay);
        if (!view || !pile) {
            --*pending;
            continue;
        }
        view->Picture().SetHitTestable(false);
        view->MoveToPileFromStockCard(*pile, nullptr, [pending] { --*pending; });
        // The pause staggers the deal: the next card leaves while the one before may still be
        // flying.
        co_await engine::Wait::Seconds(Settings().TimeMovePerCardOnStock);
    }
    // A frame loop rather than Wait::Until: a capturing condition as a temporary inside a
    // co_await expression is destroyed twice by g++ 12.
    while (*pending > 0)
        co_await engine::Wait::Frame();
    Controller().SetCanUseItem(true);
    Hud().DisableInput(false);
    // Gives back the hold taken in OnClick.
    Hud().ReleaseInput();
    if (CardStockView* pack = self.Get()) {
        (void)Pool().DespawnCardStock(pack);
    }
}

}  // namespace Morvik::Spider::UI
