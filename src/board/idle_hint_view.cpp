/*
 * Searches for one playable move once the controller's idle flag is up and frames the chosen card
 * with a pulsing outline. OnFrame drives it: it reads the flag, asks PickMove at most once per
 * idle spell, then shows the outline, keeps it on its card or takes it down. The card is
 * remembered by id and looked up in the pool again on each frame, so no card pointer is held
 * between frames. Bind has to come first, since OnFrame does nothing without a frame object.
 */
#include "board/idle_hint_view.h"

#include <algorithm>

#include "board/board_access.h"
#include "board/card_view.h"
#include "controller/hint_finder.h"
#include "engine/graphics.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/transform.h"

namespace Morvik::Spider::UI {

using namespace detail;

namespace {

// Half a breath in and out: slow enough to read as a suggestion, not an alarm.
constexpr float kPulseSeconds = 0.9f;
constexpr float kPulseLow = 0.25f;
constexpr float kPulseHigh = 1.0f;

// Passes over stock steps and steps with an empty target list; the first step left wins, so the
// finder's own order decides.
std::optional<Data::StepData> FirstWithTarget(const std::vector<Data::StepData>& steps) {
    for (const Data::StepData& step : steps) {
        if (!step.IsStockCard && !step.ListPileCanMove.empty())
            return step;
    }
    return std::nullopt;
}

}  // namespace

void IdleHintView::Bind(engine::SceneObject& frame, engine::OpacityGroup& group,
                        engine::Vec2 cardSize, float margin) {
    frame_ = &frame;
    group_ = &group;
    cardSize_ = cardSize;
    margin_ = margin;
    frame_->SetActive(false);
}

bool IdleHintView::IsShown() const {
    return frame_ != nullptr && frame_->ActiveSelf();
}

std::optional<Data::StepData> IdleHintView::PickMove(const Data::DeckData& deck) {
    if (auto step = FirstWithTarget(MVC::HintFinder::FindCardWithPackOption(deck)))
        return step;
    if (auto step = FirstWithTarget(MVC::HintFinder::FindCardToMoveBest(deck)))
        return step;
    if (auto step = FirstWithTarget(MVC::HintFinder::FindForHighestPackOneOption(deck)))
        return step;
    return FirstWithTarget(MVC::HintFinder::FindCardWithDifferentTypeCard(deck));
}

void IdleHintView::OnFrame() {
    if (!frame_)
        return;
    const MVC::GameModel& model = Model();
    PoolManager* pool = PoolManager::Instance();
    const bool boardFree = pool != nullptr && !pool->isHint && !pool->IsDealingIn() &&
                           model.IsCanHint && model.IsCanRedo && !model.IsWinGame();
    if (!Controller().IsShowedHintAfk) {
        Hide();
        // Clearing the mark here is what lets the next idle spell search again.
        searched_ = false;
        return;
    }
    // A busy board or a card gone from the pool takes the outline down. The searched mark stays
    // set, so the outline does not come back until the idle flag has dropped and risen again.
    if (IsShown()) {
        CardView* card = boardFree ? pool->GetCardSpawned(cardId_) : nullptr;
        if (card == nullptr)
            Hide();
        else
            FollowCard(*card);
        return;
    }
    // A board busy with a deal, a run or a hint is looked at again once it is quiet.
    if (searched_ || !boardFree)
        return;
    searched_ = true;
    const std::optional<Data::StepData> move = PickMove(model.DeckData);
    if (!move)
        return;
    if (CardView* card = pool->GetCardSpawned(move->IdCard))
        Show(*card);
}

void IdleHintView::Show(CardView& card) {
    cardId_ = card.Id;
    frame_->SetActive(true);
    frame_->SetAsLastSibling();
    FollowCard(card);
    // The fade starts from the low end and swings back and forth without end; giving it the frame
    // as target is what lets Hide and OnDestroyed kill it.
    group_->SetAlpha(kPulseLow);
    (void)engine::Tween::Fade(*group_, kPulseHigh, kPulseSeconds)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetTarget(*frame_)
        .Start();
}

void IdleHintView::Hide() {
    if (!IsShown())
        return;
    GetScene().Tweens().KillTweensOf(*frame_);
    frame_->SetActive(false);
    cardId_ = -1;
}

void IdleHintView::FollowCard(CardView& card) {
    // The outline spans the card and every card stacked on it, since they move together.
    CardView* last = &card;
    while (CardView* next = last->NextCard())
        last = next;
    engine::SceneObject* parentObject = frame_->Parent();
    engine::RectTransform* parent = parentObject ? &parentObject->Transform() : nullptr;
    auto local = [parent](engine::Vec3 world) {
        return parent ? parent->InverseTransformPoint(world) : world;
    };
    const engine::Vec3 top = local(card.Object().Transform().Position());
    const engine::Vec3 lastTop = local(last->Object().Transform().Position());
    // Card heights are in the cards' own units; the cards may be scaled with their pile.
    const float cardScale = card.Object().Transform().LossyScale().y /
                            (parent ? std::max(parent->LossyScale().y, 1e-6f) : 1.0f);
    // For a card 150 high at scale 1 whose last stacked card sits 60 lower, the height is 60 + 150
    // = 210; a margin of 6 makes the frame 222 high and lifts its position 6 above the card's top.
    const float height = (top.y - lastTop.y) + cardSize_.y * cardScale;
    frame_->Transform().SetLocalPosition({top.x, top.y + margin_, 0});
    frame_->Transform().SetSizeDelta(
        {cardSize_.x * cardScale + 2 * margin_, std::max(height, 0.0f) + 2 * margin_});
}

void IdleHintView::OnDestroyed() {
    if (frame_ != nullptr)
        GetScene().Tweens().KillTweensOf(*frame_);
}

}  // namespace Morvik::Spider::UI
