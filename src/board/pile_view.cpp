/*
 * Fills and maintains one pooled column of the tableau. Cards form a chain in which each card is
 * the child of the one beneath it, so lastCard_ decides where the next spawn attaches, and TopCard
 * walks from the layout parent to the chain's end. Bind comes first, then InitPileView for each
 * use, then the spawns in index order from 0.
 */
#include "board/pile_view.h"

#include "board/board_access.h"
#include "board/card_picture_source.h"
#include "board/card_view.h"
#include "engine/graphics.h"
#include "engine/scene_object.h"

namespace Morvik::Spider::UI {

using namespace detail;

void PileView::Bind(engine::SceneObject& layoutParent, engine::UiImage& baseImage,
                    engine::UiImage& hintOverlay, engine::OpacityGroup& group) {
    layoutParent_ = &layoutParent;
    baseImage_ = &baseImage;
    imgHint_ = &hintOverlay;
    canvasGroup_ = &group;
}

void PileView::InitPileView(const Data::PileData& pile) {
    Object().SetActive(true);
    Id = pile.Id;
    isActived = true;
    // A view taken from the pool again may still point at a card of its earlier use; once this is
    // cleared, the first spawn goes to the layout parent.
    lastCard_ = nullptr;
    Object().SetName("Pile_" + std::to_string(Id));
    imgHint_->SetAlpha(0);
    ReloadBase();
    IsScaled = false;
    for (const Data::PileUsing& use : Model().ListPileUsing) {
        if (use.Index == Id)
            IsScaled = use.IsScaled;
    }
    EnableInput(true);
}

void PileView::ReloadBase() {
    baseImage_->SetSprite(Hud().Pictures().GetSpritePile());
    // Without a picture the slot stays visible as a faint white plate.
    if (!baseImage_->GetSprite())
        baseImage_->SetColor({1, 1, 1, 0.18f});
}

const Data::PileData* PileView::GetPileData() const {
    return Model().GetPileDataOnDeck(Id);
}

// An index outside the pile's data or a failed spawn leaves the chain as it was. New-deal cards
// start hidden with an open count of 0; restored ones take the pile's open count and spacing flag
// before InitCard.
void PileView::SpawnCard(int index, bool forNewDeal) {
    const Data::PileData* pile = GetPileData();
    if (!pile || index < 0 || index >= pile->Count())
        return;
    engine::SceneObject* parent = lastCard_ ? &lastCard_->Object() : layoutParent_;
    CardView* card = Pool().SpawnCard(parent);
    if (!card)
        return;
    if (forNewDeal) {
        card->CardOpenInPile = 0;
        card->ShowCard(false);
        card->InitCard(pile->ListCardInPile[static_cast<std::size_t>(index)], true);
    } else {
        card->CardOpenInPile = pile->GetTotalCardOpen();
        card->SetScaled(IsScaled);
        card->InitCard(pile->ListCardInPile[static_cast<std::size_t>(index)], false);
    }
    lastCard_ = card;
}

void PileView::InitCard(int index) {
    SpawnCard(index, true);
}

void PileView::ReloadCard(int index) {
    SpawnCard(index, false);
}

CardView* PileView::FirstCard() const {
    for (const auto& child : layoutParent_->Children()) {
        if (auto* card = child->GetComponent<CardView>())
            return card;
    }
    return nullptr;
}

CardView* PileView::TopCard() const {
    CardView* card = FirstCard();
    while (card && card->NextCard())
        card = card->NextCard();
    return card;
}

void PileView::HintThisPile() {
    // Ends the earlier flash first, so that two timelines do not drive the same overlay; a full
    // flash takes 0.2 + 1.8 + 0.2 = 2.2 seconds.
    tweenColor_.Complete();
    imgHint_->SetAlpha(0);
    tweenColor_ = engine::Tween::Timeline()
                      .Append(engine::Tween::Fade(*imgHint_, 1, 0.2f))
                      .AppendInterval(1.8f)
                      .Append(engine::Tween::Fade(*imgHint_, 0, 0.2f))
                      .Start();
}

void PileView::StopHint() {
    tweenColor_.Kill();
    imgHint_->SetAlpha(0);
}

float PileView::HintAlpha() const {
    return imgHint_->GetColor().a;
}

bool PileView::ChangeSpaceCard() {
    IsScaled = !IsScaled;
    return IsScaled;
}

void PileView::EnableInput(bool enable) {
    canvasGroup_->SetBlocksInput(enable);
}

}  // namespace Morvik::Spider::UI
