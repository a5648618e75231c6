/*
 * Fills the stock with packs, either at once or as a staggered fly-in, under the parent of the
 * corner layout in use. ChangeLayout picks that parent and must run before the methods that read
 * it, since layoutCardStock_ starts null. Both fills take their number of packs from PackCount.
 */
#include "board/stock_view.h"

#include "board/board_access.h"
#include "board/card_stock_view.h"
#include "engine/layout.h"
#include "engine/scene.h"

namespace Morvik::Spider::UI {

using namespace detail;

int StockView::PackCount(int stockCards, int totalPile) {
    if (totalPile <= 0)
        return 0;
    // Rounds up, so a part-filled pack still counts: 50 cards in packs of 10 give 5, and 43 give 4
    // + 1 = 5.
    return stockCards / totalPile + (stockCards % totalPile > 0 ? 1 : 0);
}

void StockView::ChangeLayout(int type) {
    for (engine::SceneObject* p : parents_)
        p->SetActive(false);
    // A type outside 0..3 leaves the four parents hidden and layoutCardStock_ on its former
    // parent.
    if (type < 0 || type > 3)
        return;
    layoutCardStock_ = parents_[static_cast<std::size_t>(type)];
    layoutCardStock_->SetActive(true);
    Pool().SetNewparrent(*layoutCardStock_);
}

engine::SceneObject& StockView::GetLastCardOnStock() const {
    // Walks backwards, so the last active child wins; with none active the parent itself is
    // returned.
    for (auto it = layoutCardStock_->Children().rbegin(); it != layoutCardStock_->Children().rend();
         ++it) {
        if ((*it)->ActiveSelf())
            return **it;
    }
    return *layoutCardStock_;
}

void StockView::InitStockCard(int stockCards, int totalPile) {
    const int packs = PackCount(stockCards, totalPile);
    engine::Ref<StockView> self = Handle<StockView>();
    // The call runs later, so it holds a handle and starts nothing if the view is gone by then.
    GetScene().Delayed().Call([self, packs] {
        if (StockView* s = self.Get())
            s->StartSequence(s->IInitStock(packs));
    });
}

engine::Sequence StockView::IInitStock(int packs) {
    co_await engine::Wait::Frame();
    for (int i = 0; i < packs; ++i) {
        CardStockView* pack = Pool().SpawnCardStockView(layoutCardStock_);
        if (!pack)
            break;
        pack->Object().Transform().SetAnchoredPosition({0, 0});
        pack->InitCardStock();
        pack->ShowCardView(false);
        engine::Ref<CardStockView> ref = pack->Handle<CardStockView>();
        // Pack i sets off after i * 0.05 s, so the fifth pack, i = 4, waits 0.2 s.
        GetScene().Delayed().DelayAction(i * 0.05, [ref] {
            if (CardStockView* p = ref.Get())
                p->MoveCardFromFirstInit();
        });
    }
    layoutCardStock_->MarkLayoutDirty();
    // During a new board's deal-in the board opens only once its cards have turned over; the
    // deal-in's own completion unlocks it then.
    if (!Pool().IsDealingIn())
        Controller().SetCanUseItem(true);
    // Input opens once the fly-ins are queued, not once they have landed.
    Hud().DisableInput(false);
}

void StockView::SpawnCardStockOnBoard(int stockCards, int totalPile) {
    const int packs = PackCount(stockCards, totalPile);
    for (int i = 0; i < packs; ++i) {
        CardStockView* pack = Pool().SpawnCardStockView(layoutCardStock_);
        if (!pack)
            break;
        pack->InitCardStock();
        pack->ShowCardView(true);
    }
}

}  // namespace Morvik::Spider::UI
