#pragma once
// CardView: the view of one card on the board. It shows the face or the back with the tint that
// says whether the card can be picked up, takes the press, drag, drop and tap, animates every
// motion of the card (moves between piles, cards dealt from the stock, runs flying to a
// foundation, undone moves, refused moves) and keeps the spacing to the next card of its pile.
//
// A pile on screen is a chain: the pile's layout parent, its lowest card, the card on that, and
// so on. Each card object holds its picture as its first child (left out of the layout, so a
// flip can scale the picture alone) and the next card of the pile as its second child, placed by
// the card's vertical layout whose top padding is the spacing.
//
//   Setting up     InitCard, LoadView, ReloadCardViewColor, ShowCard, ShowCardWhenDrag
//   Spacing        ReloadPaddingTop, OnScaleCardChange
//   Input          OnPointerDown / OnPointerUp (press, drag, drop, tap)
//   Motions        MoveToPile, MoveToPileWithNoCondition, MoveCardKToPile,
//                  MoveToPileFromStockCard, MoveChildCardToFoundation, MoveCardToFoundation,
//                  GlideToStock, FlipCard, RunAnimFlipCard, AppearCard, Shake
//   Chain          NextCard, GetTotalChild, CloneGroupCard, DespawnGroupClone, SetParent
//
// Every rule decision is asked of GameController; the view only moves views.
#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/sequence.h"
#include "engine/tween.h"
#include "model/card_data.h"
#include "model/step_user_move.h"

namespace engine {
class UiImage;
class VerticalLayout;
class SceneObject;
}  // namespace engine

namespace Morvik::Spider::UI {

class PileView;

class CardView final : public engine::Component,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler,
                       public engine::IBeginDragHandler,
                       public engine::IDragHandler,
                       public engine::IEndDragHandler {
  public:
    // Tuning values of the card template.
    static constexpr float kMoveSpeed = 25;          // follow factor of a dragged copy, per second
    static constexpr float kTimeFlipCard = 0.1f;     // each half of a flip
    static constexpr float kClickThreshold = 0.25f;  // longest press that is still a tap
    // How far (canvas units) a copy may have moved for the release to still count as a tap.
    static constexpr float kTapDistance = 15;
    static constexpr float kShakeDistance = 18;

    int Id = -1;
    int CardOpenInPile = 0;
    bool moveToPileSuccess = false;

    // ---- setting up ----
    // `picture` is the child that draws the card; `layout` places the next card.
    void Bind(engine::UiImage& picture, engine::VerticalLayout& layout);
    void InitCard(const Data::CardRef& data, bool isInitedDeck);
    void LoadView(const Data::CardRef& data, bool isFlipCard, bool isInitedDeck);
    void ReloadCardViewColor(const Data::CardRef& data, bool isFlipCard, bool isInitedDeck);
    void ReloadView();
    void ShowCard(bool isShow);
    void ShowCardWhenDrag(bool isShow);
    // Shows the back whatever the status (stock cards and deal-in copies).
    void ShowBack();
    void SetFake(bool fake) { isFake_ = fake; }
    [[nodiscard]] bool IsFake() const { return isFake_; }
    void SetScaled(bool scaled) { isCardScaled_ = scaled; }
    [[nodiscard]] bool IsCanScaled() const { return isCardScaled_; }
    [[nodiscard]] const Data::CardRef& CardData() const { return cardData_; }
    [[nodiscard]] engine::UiImage& Picture() const { return *picture_; }
    [[nodiscard]] int Padding() const { return tempPadding_; }
    void SetPaddingNow(int padding);
    [[nodiscard]] bool IsPressed() const { return isPointerDown_; }
    // Forgets everything a previous use of this pooled view left (a new spawn).
    void ResetForSpawn();

    // ---- spacing ----
    // Recomputes the distance to the next card; answers whether the card can be picked up.
    bool ReloadPaddingTop(bool isAnim);

    // ---- chain ----
    [[nodiscard]] CardView* NextCard() const;
    [[nodiscard]] int GetTotalChild() const;
    [[nodiscard]] engine::SceneObject* ParentObject() const;
    // Re-parents the card; refuses (and logs) a parent that is the card or lies on it.
    bool SetParent(engine::SceneObject* parent);
    void ResetLocalScaleAllChild();
    void ReloadCardViewParent();
    void ReloadCardViewChild();
    // The moving copy of this card and of the cards on it, under the drag layer.
    CardView* CloneGroupCard();
    CardView* CloneCardFake();
    void DespawnGroupClone();
    [[nodiscard]] CardView* Copy() const { return cardViewFake_; }

    // ---- motions ----
    void MoveToPile(PileView& pileView, bool isFromStock, bool isDraging);
    void MoveToPileWithNoCondition(PileView& pileView, const Data::StepUserMove& step);
    void MoveCardKToPile(PileView& pileView, CardView* lastCard, std::function<void()> onCompleted);
    void MoveToPileFromStockCard(PileView& pileView, std::function<void()> onLanded,
                                 std::function<void()> onChecked);
    void MoveChildCardToFoundation(engine::SceneObject& slot, std::function<void()> onCompleted);
    void MoveCardToFoundation(engine::SceneObject& slot);
    // The undo of a deal: the card shows its back and glides to `target` in `seconds`.
    void GlideToStock(engine::Vec3 target, float seconds, std::function<void()> onDone);
    void FlipCard();
    void RunAnimFlipCard();
    // The deal-in flight of this (still hidden) card from the deal start point.
    void AppearCard();
    void Shake();

    // ---- input ----
    void OnPointerDown(const engine::PointerData& data) override;
    void OnPointerUp(const engine::PointerData& data) override;
    void OnBeginDrag(const engine::PointerData&) override {}
    void OnDrag(const engine::PointerData&) override {}
    void OnEndDrag(const engine::PointerData&) override {}

  protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;
    void OnPause(bool paused) override;

  private:
    void ShowStatusSprite();
    void ApplyTint(bool canMove);
    void OnPointerClickUp();
    void Drop();
    void ReturnCopy(bool resetScales);
    void Restore(bool resetScales);
    // On the next frame, glides the moving copy onto the card, then lands the move.
    void GlideCopyThenLand();
    void LandAfterMove();
    void ReparentOnPile(PileView& pileView, int anchorCardId);
    engine::Sequence IShake();
    engine::Sequence IAppearCard();
    engine::Sequence IMoveChildToFoundation(engine::Ref<engine::SceneObject> slot,
                                            std::function<void()> onCompleted);
    [[nodiscard]] engine::Vec3 WorldPosition() const;

    Data::CardRef cardData_;
    engine::UiImage* picture_ = nullptr;
    engine::VerticalLayout* layout_ = nullptr;
    engine::Ref<engine::SceneObject> parent_;
    bool isFake_ = false;
    bool isCardScaled_ = false;
    int tempPadding_ = 0;
    bool isPointerDown_ = false;
    bool canDrag_ = false;
    float clickDetect_ = 0;
    engine::Vec3 localPos_;
    engine::Vec3 offset_;
    CardView* cardViewFake_ = nullptr;  // pooled: handed back before the card is
    std::vector<CardView*> listCardFakeView_;
    engine::TweenHandle tweenMoveCard_, tweenFlipCard_, tweenAppearCard_, tweenPadding_,
        tweenMoveCardFake_;
    engine::SequenceHandle shake_;
    std::vector<engine::EventToken> tokens_;
    engine::EventToken reloadPaddingToken_ = 0;
};

}  // namespace Morvik::Spider::UI
