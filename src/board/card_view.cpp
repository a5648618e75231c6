/*
 * Drives one card: its picture, its spacing, dragging, and its flights between piles, stock and
 * foundation. A card lying on another is its child in the scene, so a run is a chain walked with
 * NextCard, and moving a card takes along those on it. For drags and pile moves the real cards are
 * hidden while fake copies under the drag holder are seen; the real card is reparented first, the
 * copy glides to its new place, and landing swaps them back. The controller decides which moves
 * are allowed, and its events bring changes of status, scale and theme back here.
 */
#include "board/card_view.h"

#include <algorithm>
#include <cmath>

#include "board/board_access.h"
#include "board/board_sound.h"
#include "board/card_picture_source.h"
#include "board/pile_view.h"
#include "board/stock_view.h"
#include "engine/camera.h"
#include "engine/delayed_call.h"
#include "engine/graphics.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/overlap.h"
#include "engine/scene.h"
#include "engine/time.h"

namespace Morvik::Spider::UI {

using namespace detail;
using engine::Ease;
using engine::Tween;
using engine::Vec3;

namespace {

// Runs `action` on the card one frame later, if the view still exists then.
void NextFrame(CardView& card, std::function<void(CardView&)> action) {
    engine::Ref<CardView> self = card.Handle<CardView>();
    card.GetScene().Delayed().DelayAction(0, [self, action = std::move(action)] {
        if (CardView* c = self.Get())
            action(*c);
    });
}

}  // namespace

void CardView::Bind(engine::UiImage& picture, engine::VerticalLayout& layout) {
    picture_ = &picture;
    layout_ = &layout;
}

// Clears what the previous use of this pooled view left behind. The pointers to fake copies are
// dropped without despawning them, so the copies have to be handed back through DespawnGroupClone
// before the view is reused.
void CardView::ResetForSpawn() {
    Id = -1;
    cardData_.reset();
    CardOpenInPile = 0;
    moveToPileSuccess = false;
    isFake_ = false;
    isCardScaled_ = false;
    isPointerDown_ = false;
    canDrag_ = false;
    clickDetect_ = 0;
    cardViewFake_ = nullptr;
    listCardFakeView_.clear();
    parent_.Reset();
    picture_->Object().Transform().SetLocalScale(1);
    picture_->SetHitTestable(true);
    Object().Transform().SetLocalScale(1);
    SetPaddingNow(0);
}

// ---- setting up ----

void CardView::InitCard(const Data::CardRef& data, bool isInitedDeck) {
    // The parent at this moment is remembered as the card's home, to which Restore and Shake
    // return it, so the view must already be under its pile or card. Null data is allowed and
    // gives the id -1.
    cardData_ = data;
    Id = data ? data->ID : -1;
    Object().Transform().SetLocalScale(1);
    LoadView(data, false, isInitedDeck);
    parent_ = Object().Parent() ? Object().Parent()->Handle() : engine::Ref<engine::SceneObject>{};
}

void CardView::ShowStatusSprite() {
    if (!cardData_)
        return;
    ICardPictureSource& pictures = Hud().Pictures();
    picture_->SetSprite(cardData_->Status == Data::CardStatus::Close
                            ? pictures.GetSpriteCardBack()
                            : pictures.GetSpriteCardFace(cardData_->NumberID));
}

void CardView::ShowBack() {
    picture_->SetSprite(Hud().Pictures().GetSpriteCardBack());
}

// Closed cards get the active colour although they cannot move, so that backs are not dimmed. The
// alpha is carried over because a hidden card has alpha 0 and tinting must not make it visible.
void CardView::ApplyTint(bool canMove) {
    const bool closed = cardData_ && cardData_->Status == Data::CardStatus::Close;
    engine::Color color =
        canMove || closed ? Settings().activeCardColor : Settings().blockCardColor;
    color.a = picture_->GetColor().a;
    picture_->SetColor(color);
}

// Without a flip the picture, colour and spacing are brought up to date at once. With isInitedDeck
// set, colour and visibility are left alone and only the picture, spacing and scale change. With a
// flip only the data is taken over here; RunAnimFlipCard changes the rest on its way.
void CardView::LoadView(const Data::CardRef& data, bool isFlipCard, bool isInitedDeck) {
    cardData_ = data;
    if (data) {
        Id = data->ID;
        Object().SetName(isFake_ ? "CardFake_" + std::to_string(data->ID) + "_(Clone)"
                                 : "Card" + std::to_string(data->ID));
    }
    if (!isFlipCard) {
        ShowStatusSprite();
        if (isInitedDeck) {
            (void)ReloadPaddingTop(true);
        } else {
            ShowCard(true);
            const bool inFoundation = data && data->Location == Data::CardLocation::InFoundation;
            if (!isFake_ && !inFoundation)
                ApplyTint(ReloadPaddingTop(true));
            else if (isFake_)
                (void)ReloadPaddingTop(true);
        }
        Object().Transform().SetLocalScale(1);
        return;
    }
    // An earlier flip is finished rather than stopped, so the new one does not start from a
    // half-turned picture.
    tweenFlipCard_.Complete();
    // The card takes no presses while it turns; ShowCard(true) at the end of the animation
    // switches them on again.
    picture_->SetHitTestable(false);
    RunAnimFlipCard();
}

// Like LoadView, but without a flip it leaves the spacing as it is, so a whole chain can be
// recoloured without any card shifting.
void CardView::ReloadCardViewColor(const Data::CardRef& data, bool isFlipCard, bool isInitedDeck) {
    cardData_ = data;
    if (isFlipCard) {
        tweenFlipCard_.Complete();
        picture_->SetHitTestable(false);
        RunAnimFlipCard();
        return;
    }
    ShowStatusSprite();
    if (!isInitedDeck) {
        ShowCard(true);
        if (!isFake_ && data && data->Location != Data::CardLocation::InFoundation)
            ApplyTint(Controller().RequestCheckCardCanMove(*data));
    }
    Object().Transform().SetLocalScale(1);
}

void CardView::ReloadView() {
    ReloadCardViewColor(cardData_, false, false);
}

// Hiding only makes the picture transparent and deaf to the pointer. The object stays active, so
// it keeps its place in the layout and carries its children. Showing resets the colour to white,
// so a tint has to be applied after this call.
void CardView::ShowCard(bool isShow) {
    picture_->SetColor(isShow ? engine::Color::White() : engine::Color{0, 0, 0, 0});
    picture_->SetHitTestable(isShow);
    Object().Transform().SetLocalScale(1);
}

// Hides or shows this card and the whole run on it. ShowCard turns the pictures white, so on
// showing the tints are worked out again, for this card directly and for the others through
// ReloadView.
void CardView::ShowCardWhenDrag(bool isShow) {
    picture_->SetColor(isShow ? engine::Color::White() : engine::Color{0, 0, 0, 0});
    picture_->SetHitTestable(isShow);
    if (isShow && cardData_ && !isFake_ && cardData_->Location == Data::CardLocation::InPile)
        ApplyTint(Controller().RequestCheckCardCanMove(*cardData_));
    for (CardView* c = NextCard(); c; c = c->NextCard()) {
        c->ShowCard(isShow);
        if (isShow)
            c->ReloadView();
    }
}

// The padding is the top inset of this card's own layout and pushes down the card lying on it. It
// is therefore the strip of this card that stays visible.
void CardView::SetPaddingNow(int padding) {
    tempPadding_ = padding;
    if (layout_)
        layout_->SetPadding({0, 0, static_cast<float>(padding), 0});
}

// ---- spacing ----

bool CardView::ReloadPaddingTop(bool isAnim) {
    // Works in two steps: the configured value is chosen by orientation, state and scaling, then
    // reduced if the pile is long. The return value is not about the spacing: it says whether the
    // card can be moved, and LoadView passes it to ApplyTint.
    if (!cardData_)
        return false;
    const Config::SettingConfigManager& s = Settings();
    const bool portrait = Model().IsPotrait();
    const bool closed = cardData_->Status == Data::CardStatus::Close;
    const bool canMove = Controller().RequestCheckCardCanMove(*cardData_);
    int v = 0;
    if (closed) {
        v = portrait ? (isCardScaled_ ? s.PaddingTopCardCloseScaled : s.PaddingTopCardCloseNormal)
                     : (isCardScaled_ ? s.PaddingTopCardCloseScaledLandscape
                                      : s.PaddingTopCardCloseNormalLandscape);
    } else if (!canMove) {
        v = portrait
                ? (isCardScaled_ ? s.PaddingTopCardCantMoveScaled : s.PaddingTopCardCantMoveNormal)
                : (isCardScaled_ ? s.PaddingTopCardCantMoveScaledLandscape
                                 : s.PaddingTopCardCantMoveNormalLandscape);
    } else {
        // A movable run keeps its normal spacing in a compressed pile.
        v = portrait ? s.PaddingTopCardCanMoveNormal : s.PaddingTopCardCanMoveNormalLandscape;
    }
    const int n = CardOpenInPile;
    int result = v;
    if (closed) {
        const engine::Screen& screen = GetScene().GetScreen();
        // Each open card beyond the limit m takes 5 off the strip of a closed card, down to 10.
        // With v = 30 and m = 8, 11 open cards give 30 - 15 = 15, and 13 would give 5 and so stay
        // at 10.
        const int m = s.GetMaxCardAutoScale(screen.Aspect());
        if (n > m)
            result = std::max(10, v - 5 * (n - m));
    } else if (n > 0) {
        // The face-up part of a pile shares the free height evenly. With no face-up count
        // known yet (n = 0) the configured value stands: there is nothing to share.
        const float h = Object().Transform().Size().y;
        // The height left after the play zone's reserve and the card itself is divided by the
        // number of open cards. With 900 left and 30 cards the share is 30, used if v is at least
        // that; with 100 cards it would be 9 and is raised to 10. v must not be below 10, because
        // std::clamp needs its lower bound to be no greater than the upper.
        const float share = (Hud().CanvasHeight() - Hud().PlayZoneHeightInPixel - h) / n;
        result = static_cast<int>(std::clamp(share, 10.0f, static_cast<float>(v)));
    }
    if (result == tempPadding_)
        return canMove;
    // A fake has to look right in its first frame, and a disabled view has no use for a motion, so
    // both get the value at once.
    if (isFake_ || !isAnim || !IsActiveAndEnabled()) {
        tweenPadding_.Kill();
        SetPaddingNow(result);
        return canMove;
    }
    // Finishing the earlier tween first brings tempPadding_ to its end value, from which the new
    // one starts.
    tweenPadding_.Complete();
    engine::Ref<CardView> self = Handle<CardView>();
    tweenPadding_ = Tween::Int(tempPadding_, result, 0.2f,
                               [self](int value) {
                                   if (CardView* c = self.Get())
                                       c->SetPaddingNow(value);
                               })
                        .SetTarget(Object())
                        .Start();
    return canMove;
}

// ---- chain ----

CardView* CardView::NextCard() const {
    // Returns the first child that is a card. Inactive children are passed over, except in the
    // foundation: there the run under the King is switched off on purpose and still belongs to the
    // chain. Children that are not cards, such as the picture, do not match.
    for (const auto& child : Object().Children()) {
        if (!child->ActiveSelf() && cardData_ &&
            cardData_->Location != Data::CardLocation::InFoundation)
            continue;
        if (auto* card = child->GetComponent<CardView>())
            return card;
    }
    return nullptr;
}

int CardView::GetTotalChild() const {
    int n = 0;
    for (CardView* c = NextCard(); c; c = c->NextCard())
        ++n;
    return n;
}

engine::SceneObject* CardView::ParentObject() const {
    return parent_.Get();
}

// Puts the card on a pile or on another card and makes that its new home. A parent that is this
// card or lies on it is refused, since the chain would then be a ring. False means that nothing
// has changed.
bool CardView::SetParent(engine::SceneObject* parent) {
    if (!parent)
        return false;
    if (parent == &Object() || parent->IsChildOf(Object())) {
        engine::Log::Error("CardView: card " + std::to_string(Id) +
                           " cannot be put under itself or a card lying on it");
        return false;
    }
    // The world position is kept, so the card stays where it was until the new parent's layout
    // places it.
    if (Object().Parent() != parent)
        Object().SetParent(parent, engine::ParentMode::KeepWorld);
    Object().SetAsLastSibling();
    parent->MarkLayoutDirty();
    parent_ = parent->Handle();
    return true;
}

void CardView::ResetLocalScaleAllChild() {
    Object().Transform().SetLocalScale(1);
    for (CardView* c = NextCard(); c; c = c->NextCard())
        c->Object().Transform().SetLocalScale(1);
}

void CardView::ReloadCardViewParent() {
    // Walks down the pile from card to card and stops at the first object that is not a card,
    // which is the pile's own holder. The cards beneath need new tints because what lies on them
    // decides whether they can move.
    for (engine::SceneObject* p = Object().Parent(); p; p = p->Parent()) {
        CardView* card = p->GetComponent<CardView>();
        if (!card)
            break;
        card->ReloadView();
    }
}

void CardView::ReloadCardViewChild() {
    for (CardView* c = NextCard(); c; c = c->NextCard())
        c->ReloadView();
}

// Makes a copy of this card alone, under the drag holder. The card keeps it in cardViewFake_ until
// DespawnGroupClone gives it back to the pool; an earlier copy is returned first. Null means that
// the pool had none, and callers then go on without a flight.
CardView* CardView::CloneCardFake() {
    DespawnGroupClone();
    CardView* copy = Pool().SpawnCardViewFake(&Hud().DragHolderTrans());
    if (!copy)
        return nullptr;
    copy->Object().SetName("CardFake(Clone)");
    copy->isCardScaled_ = isCardScaled_;
    copy->CardOpenInPile = CardOpenInPile;
    copy->InitCard(cardData_, false);
    // InitCard has just worked out spacing and colour for the copy, so the values on show are
    // written over them afterwards.
    copy->SetPaddingNow(tempPadding_);
    // A hidden original has alpha 0; its copy is made white, as it would otherwise be invisible
    // too.
    copy->picture_->SetColor(picture_->GetColor().a > 0 ? picture_->GetColor()
                                                        : engine::Color::White());
    copy->picture_->SetSprite(picture_->GetSprite());
    copy->Object().Transform().SetPosition(WorldPosition());
    // The drag holder does not share the pile's scale, so the copy takes over the original's total
    // scale as its own.
    copy->Object().Transform().SetLocalScale(Object().Transform().LossyScale());
    cardViewFake_ = copy;
    return copy;
}

CardView* CardView::CloneGroupCard() {
    CardView* copy = CloneCardFake();
    if (!copy)
        return nullptr;
    CardView* previous = copy;
    // Each further copy hangs under the one before, so moving the first moves the whole run. If
    // the pool runs dry the chain is just shorter. The first copy is kept in cardViewFake_, the
    // others in listCardFakeView_.
    for (CardView* c = NextCard(); c; c = c->NextCard()) {
        CardView* fake = Pool().SpawnCardViewFake(&previous->Object());
        if (!fake)
            break;
        fake->isCardScaled_ = isCardScaled_;
        fake->CardOpenInPile = c->CardOpenInPile;
        fake->InitCard(c->cardData_, false);
        fake->SetPaddingNow(c->tempPadding_);
        fake->picture_->SetColor(c->picture_->GetColor().a > 0 ? c->picture_->GetColor()
                                                               : engine::Color::White());
        fake->picture_->SetSprite(c->picture_->GetSprite());
        fake->Object().Transform().SetAnchoredPosition({0, 0});
        listCardFakeView_.push_back(fake);
        previous = fake;
    }
    // The copies are placed by their own layouts at once, so the first drawn frame is right.
    for (CardView* f = copy; f; f = f->NextCard())
        f->layout_->ApplyNow();
    return copy;
}

void CardView::DespawnGroupClone() {
    // Top first: a copy handed back takes whatever hangs under it to the pool.
    for (auto it = listCardFakeView_.rbegin(); it != listCardFakeView_.rend(); ++it)
        (void)Pool().DespawnCardFakeView(*it);
    listCardFakeView_.clear();
    if (cardViewFake_)
        (void)Pool().DespawnCardFakeView(cardViewFake_);
    cardViewFake_ = nullptr;
}

Vec3 CardView::WorldPosition() const {
    return Object().Transform().Position();
}

// ---- input ----

void CardView::OnPointerDown(const engine::PointerData& data) {
    // Starts a drag if the controller allows it. A card that cannot be dragged still records the
    // press, because OnPointerClickUp treats it as a tap on a blocked card.
    if (isFake_ || !cardData_)
        return;
    canDrag_ = Controller().IsCanDragCard(Id);
    isPointerDown_ = true;
    if (!canDrag_)
        return;
    // Items stay locked for the whole gesture. Restore, IShake and the end of LandAfterMove are
    // the places that unlock them after it.
    Controller().SetCanUseItem(false);
    // Copied before the originals are hidden, because the copies take their tints from them.
    CardView* copy = CloneGroupCard();
    ShowCardWhenDrag(false);
    tweenMoveCard_.Complete();
    localPos_ = copy ? copy->WorldPosition() : WorldPosition();
    clickDetect_ = 0;
    // The distance from pointer to card is kept, so the card does not jump to the pointer. With
    // the card at x 100 and the press at 130 the offset is -30, and a pointer at 180 leads the
    // card to 150.
    offset_ = Vec3{localPos_.x - data.world.x, localPos_.y - data.world.y, 0};
}

void CardView::OnFrame() {
    if (!isPointerDown_ || !canDrag_ || !cardViewFake_ || isFake_)
        return;
    const float dt = engine::Time::Delta();
    // Seconds since the press, compared with kClickThreshold on release to tell a tap from a drag.
    clickDetect_ += dt;
    const engine::Input& input = GetScene().GetInput();
    const Vec3 pointer = GetScene().MainCamera().ScreenToWorld(input.PointerPosition());
    const Vec3 target{pointer.x + offset_.x, pointer.y + offset_.y, 0};
    // The copy covers a fraction of the remaining way in each frame, so it trails the pointer
    // softly. At f = 0.25 and 80 units to go it moves 20, then 15. The upper limit of 1 stops it
    // from overshooting after a long frame.
    const float f = std::clamp(kMoveSpeed * dt, 0.0f, 1.0f);
    engine::RectTransform& t = cardViewFake_->Object().Transform();
    const Vec3 current = t.Position();
    t.SetPosition({current.x + (target.x - current.x) * f, current.y + (target.y - current.y) * f,
                   current.z + (0 - current.z) * f});
    Controller().ResetTimeInteractGame();
}

void CardView::OnPointerUp(const engine::PointerData&) {
    if (isPointerDown_)
        OnPointerClickUp();
}

void CardView::OnPause(bool) {
    // The engine releases the pointer on a pause, which reaches OnPointerUp; nothing more here.
}

void CardView::OnPointerClickUp() {
    isPointerDown_ = false;
    // A blocked card was neither copied nor locked, so there is nothing to undo. A tap on an open
    // one asks the controller to change the pile's spacing instead.
    if (!canDrag_) {
        if (cardData_ && cardData_->Location == Data::CardLocation::InPile &&
            cardData_->Status == Data::CardStatus::Open) {
            Controller().ResetTimeInteractGame();
            Controller().RequestChangePaddingPile(cardData_->CurrentPileStay);
        }
        return;
    }
    Hud().DisableInput(true);
    const Vec3 copyAt = cardViewFake_ ? cardViewFake_->WorldPosition() : WorldPosition();
    // The real card is hidden but still in its old place, so the distance to the copy tells how
    // far the drag went.
    const Vec3 home = WorldPosition();
    const float moved = engine::Length(copyAt.XY() - home.XY());
    // A tap must be both short and almost still. A quick flick or a long hold counts as a drag and
    // goes to Drop.
    if (clickDetect_ < kClickThreshold && moved <= kTapDistance) {
        DespawnGroupClone();
        engine::Ref<CardView> self = Handle<CardView>();
        Controller().RequestAutoMoveToPile(Id, [self](int pile) {
            CardView* card = self.Get();
            if (!card)
                return;
            // A negative pile means that there is nowhere to go. The blocker raised above and the
            // item lock are then released by IShake.
            if (pile < 0) {
                Hud().Sound().PlaySoundFx(MVC::TypeSound::wrong_card);
                card->tweenMoveCard_.Complete();
                card->Shake();
                card->ShowCardWhenDrag(true);
                return;
            }
            Hud().Sound().PlaySoundFx(MVC::TypeSound::tap_card);
            PileView* target = Hud().GetPileView(pile);
            if (target)
                card->MoveToPile(*target, false, false);
            // Without a target MoveToPile was not called and moveToPileSuccess may be left from an
            // earlier move, so the target is tested first. Either failure puts the card back and
            // releases the input.
            if (!target || !card->moveToPileSuccess)
                card->Restore(false);
        });
        return;
    }
    Drop();
}

void CardView::Drop() {
    CardView* copy = cardViewFake_;
    if (!copy) {
        Restore(false);
        return;
    }
    const Vec3 at = copy->WorldPosition();
    const engine::Vec2 size = Object().Transform().Size();
    const float scale = copy->Object().Transform().LossyScale().x;
    // The area the copy covers on the board, centred on its position. At x 300 with a width of 100
    // and a scale of 0.8 it runs from 260 to 340.
    const engine::Rect box{at.x - size.x * scale / 2, at.y - size.y * scale / 2, size.x * scale,
                           size.y * scale};
    std::vector<engine::SceneObject*> hits =
        engine::Overlap::Area(GetScene(), box, {0xFFFFFFFFu, "Pile"});
    if (hits.empty()) {
        tweenMoveCard_.Complete();
        ReturnCopy(false);
        return;
    }
    auto distance = [at](engine::SceneObject* o) {
        return engine::Length(o->Transform().Position().XY() - at.XY());
    };
    // The nearest pile gets the first try; piles at equal distance keep the order in which they
    // were found.
    std::stable_sort(hits.begin(), hits.end(), [&](engine::SceneObject* a, engine::SceneObject* b) {
        return distance(a) < distance(b);
    });
    for (engine::SceneObject* hit : hits) {
        PileView* pile = hit->GetComponent<PileView>();
        if (!pile)
            continue;
        // A card may overlap several piles. If the nearest refuses the move the next one is tried,
        // and the first to accept ends the search. The copy is kept through a refusal because
        // isDraging is set.
        moveToPileSuccess = false;
        MoveToPile(*pile, false, true);
        if (moveToPileSuccess)
            return;
    }
    engine::Log::Info("play wrong card");
    tweenMoveCard_.Complete();
    ReturnCopy(true);
}

// Sends the copy back to where the drag began and restores the real card on arrival. The blocker
// raised on release stays up until then, so no new press can interrupt the flight.
void CardView::ReturnCopy(bool resetScales) {
    CardView* copy = cardViewFake_;
    if (!copy) {
        Restore(resetScales);
        return;
    }
    engine::Ref<CardView> self = Handle<CardView>();
    tweenMoveCardFake_ = Tween::Move(copy->Object(), localPos_, 0.1f)
                             .SetEase(Ease::Linear)
                             .OnComplete([self, resetScales] {
                                 if (CardView* c = self.Get())
                                     c->Restore(resetScales);
                             })
                             .Start();
}

// Undoes what OnPointerDown did: copies back to the pool, the card back at its home and visible,
// items and input unlocked. parent_ is still the old place, since it changes only after a move has
// been accepted.
void CardView::Restore(bool resetScales) {
    DespawnGroupClone();
    if (engine::SceneObject* p = parent_.Get())
        (void)SetParent(p);
    ShowCardWhenDrag(true);
    if (resetScales)
        ResetLocalScaleAllChild();
    Controller().SetCanUseItem(true);
    Hud().DisableInput(false);
}

// ---- motions ----

void CardView::ReparentOnPile(PileView& pileView, int anchorCardId) {
    // A negative id stands for a pile without cards, so the card goes straight under the pile's
    // holder. The same happens if the anchor has no view or is this card.
    CardView* anchor = anchorCardId >= 0 ? Pool().GetCardSpawned(anchorCardId) : nullptr;
    (void)SetParent(anchor && anchor != this ? &anchor->Object() : &pileView.LayoutParent());
}

void CardView::MoveToPile(PileView& pileView, bool isFromStock, bool isDraging) {
    if (cardViewFake_ && !isDraging)
        DespawnGroupClone();
    // The controller changes the data first, and the view follows only if it agreed. After a
    // refusal nothing has been reparented or hidden here; the caller reads moveToPileSuccess and
    // brings the card back.
    const bool moved =
        Controller().RequestMoveCardToNewPile(Id, pileView.Id, isFromStock, nullptr, nullptr);
    if (!moved) {
        moveToPileSuccess = false;
        return;
    }
    moveToPileSuccess = true;
    if (!isFromStock)
        Controller().RequestUpdateStepMove();
    tweenMoveCard_.Complete();
    // A dragged card already has its copies, and keeping them lets the glide start where the
    // player let go.
    if (!isDraging || !cardViewFake_)
        CloneGroupCard();
    ShowCardWhenDrag(false);
    int anchor = -1;
    // The callback writes to a local variable that is read right after, so it has to run within
    // this call.
    Controller().RequestGetLastCardInPile(pileView.Id, [&anchor](int id) { anchor = id; });
    ReparentOnPile(pileView, anchor);
    Hud().IsGameStarted = true;
    GlideCopyThenLand();
}

void CardView::GlideCopyThenLand() {
    // One frame first, so the pile's layout has placed the card where the copy should land.
    NextFrame(*this, [](CardView& card) {
        card.tweenMoveCard_.Complete();
        // Without a copy there is nothing to fly, but the landing must still happen, because it
        // shows the card and leads to the unlocking.
        if (!card.cardViewFake_) {
            card.LandAfterMove();
            return;
        }
        engine::Ref<CardView> self = card.Handle<CardView>();
        card.tweenMoveCard_ =
            Tween::Move(card.cardViewFake_->Object(), card.WorldPosition(), Settings().TimeMoveCard)
                .SetEase(Ease::Linear)
                .OnComplete([self] {
                    if (CardView* c = self.Get())
                        c->LandAfterMove();
                })
                .Start();
    });
}

void CardView::LandAfterMove() {
    if (!cardData_)
        return;
    // The card that was under this one in the old pile may now be the last there, so the
    // controller is asked to open it.
    Controller().RecheckToOpenLastCardInPile(cardData_->LastPileStay, true);
    // The real cards are shown before the copies go, both in the same call, so no frame is drawn
    // without the card.
    ShowCardWhenDrag(true);
    // ShowCardWhenDrag has just switched hits on; they go off again until the check for a complete
    // run has reported back.
    picture_->SetHitTestable(false);
    DespawnGroupClone();
    ReloadCardViewParent();
    ResetLocalScaleAllChild();
    Hud().DisableInput(true);
    engine::Ref<CardView> self = Handle<CardView>();
    Controller().RequestCheckPackCard(cardData_->CurrentPileStay, [self] {
        if (CardView* c = self.Get())
            c->picture_->SetHitTestable(true);
        Controller().SetCanUseItem(true);
    });
}

void CardView::MoveToPileWithNoCondition(PileView& pileView, const Data::StepUserMove& step) {
    // Carries out a recorded step without asking whether the move is allowed, and unlike
    // MoveToPile it does not report a new step. The flight and the landing are the same.
    DespawnGroupClone();
    (void)Controller().RequestMoveCardToNewPileNoCondition(Id, pileView.Id, false,
                                                           step.ParentStatus, nullptr);
    tweenMoveCard_.Complete();
    CloneGroupCard();
    ShowCardWhenDrag(false);
    int anchor = -1;
    Controller().RequestGetLastCardInPile(pileView.Id, [&anchor](int id) { anchor = id; });
    ReparentOnPile(pileView, anchor);
    // Looked up after the reparenting, so this is the card on which the moved one now lies. If the
    // data has it face down it is turned over with the usual animation.
    if (CardView* under = Object().Parent()->GetComponent<CardView>()) {
        under->ReloadView();
        if (under->cardData_ && under->cardData_->Status == Data::CardStatus::Close)
            under->RunAnimFlipCard();
    }
    Hud().DisableInput(true);
    GlideCopyThenLand();
}

void CardView::MoveCardKToPile(PileView& pileView, CardView* lastCard,
                               std::function<void()> onCompleted) {
    DespawnGroupClone();
    tweenMoveCard_.Complete();
    // Wakes up a run that comes back from the foundation, where the cards under the King were
    // switched off. NextCard passes over inactive cards elsewhere, so the children are walked
    // directly. This has to come before CloneGroupCard, or the copy would show the King alone.
    for (engine::SceneObject* o = &Object();;) {
        engine::SceneObject* next = nullptr;
        for (const auto& child : o->Children()) {
            if (child->GetComponent<CardView>()) {
                child->SetActive(true);
                next = child.get();
                break;
            }
        }
        if (!next)
            break;
        o = next;
    }
    ResetLocalScaleAllChild();
    CloneGroupCard();
    ShowCardWhenDrag(false);
    (void)SetParent(lastCard && lastCard != this ? &lastCard->Object() : &pileView.LayoutParent());
    ResetLocalScaleAllChild();
    const int pileId = pileView.Id;
    // The wait of one frame lets the layout place the card, whose position is then the target. The
    // continuation is moved from lambda to lambda because the landing runs only once.
    NextFrame(*this, [pileId, onCompleted = std::move(onCompleted)](CardView& card) mutable {
        auto land = [pileId, onCompleted = std::move(onCompleted)](CardView& c) mutable {
            c.picture_->SetHitTestable(true);
            c.ShowCardWhenDrag(true);
            c.DespawnGroupClone();
            c.ReloadCardViewParent();
            c.ReloadCardViewChild();
            Controller().RequestReloadPaddingPile(pileId);
            c.ResetLocalScaleAllChild();
            // Unlocked before the continuation: it may start the next undo at once.
            Hud().DisableInput(false);
            Controller().SetCanUseItem(true);
            if (onCompleted)
                onCompleted();
        };
        if (!card.cardViewFake_) {
            land(card);
            return;
        }
        engine::Ref<CardView> self = card.Handle<CardView>();
        card.tweenMoveCard_ =
            Tween::Move(card.cardViewFake_->Object(), card.WorldPosition(), Settings().TimeMoveCard)
                .SetEase(Ease::Linear)
                .OnComplete([self, land = std::move(land)]() mutable {
                    if (CardView* c = self.Get())
                        land(*c);
                })
                .Start();
    });
}

void CardView::MoveToPileFromStockCard(PileView& pileView, std::function<void()> onLanded,
                                       std::function<void()> onChecked) {
    // Deals one card in three stages: a copy flies face down from the card's present position, the
    // real card replaces it on landing, then it turns over. onLanded is called when the flight
    // ends, onChecked after the turn.
    tweenMoveCard_.Complete();
    CardView* copy = CloneCardFake();
    if (copy) {
        // The data may already say that the card is open, so the back is set by hand for the
        // flight.
        copy->ShowBack();
        copy->ShowCard(true);
        copy->Object().SetAsFirstSibling();
    }
    ShowBack();
    ShowCard(false);
    int anchor = -1;
    Controller().RequestGetLastCardInPileFromStock(pileView.Id, [&anchor](int id) { anchor = id; });
    ReparentOnPile(pileView, anchor);
    NextFrame(*this, [onLanded = std::move(onLanded),
                      onChecked = std::move(onChecked)](CardView& card) mutable {
        auto land = [onLanded = std::move(onLanded),
                     onChecked = std::move(onChecked)](CardView& c) mutable {
            c.ShowCard(true);
            // Hits go off after ShowCard, which switches them on, and stay off until the card has
            // turned and the pile has been checked.
            c.picture_->SetHitTestable(false);
            c.ShowBack();
            c.ReloadCardViewParent();
            c.DespawnGroupClone();
            c.ResetLocalScaleAllChild();
            if (onLanded)
                onLanded();
            Hud().DisableInput(true);
            if (c.cardData_)
                Controller().RequestReloadPaddingPile(c.cardData_->CurrentPileStay);
            engine::Ref<CardView> self = c.Handle<CardView>();
            engine::SceneObject& image = c.picture_->Object();
            // The picture is swapped while its width is 0, so the change is not seen. The whole
            // turn takes 0.05 seconds plus twice kTimeFlipCard.
            c.tweenFlipCard_ =
                Tween::Timeline()
                    .AppendInterval(0.05f)
                    .Append(Tween::ScaleX(image, 0, kTimeFlipCard).SetEase(Ease::Linear))
                    .AppendCallback([self] {
                        if (CardView* v = self.Get())
                            v->ShowStatusSprite();
                    })
                    .Append(Tween::ScaleX(image, 1, kTimeFlipCard).SetEase(Ease::Linear))
                    .AppendCallback([self, onChecked = std::move(onChecked)] {
                        CardView* v = self.Get();
                        if (v && v->cardData_) {
                            v->ResetLocalScaleAllChild();
                            v->ShowCard(true);
                            v->ApplyTint(Controller().RequestCheckCardCanMove(*v->cardData_));
                            Controller().RequestCheckPackCard(
                                v->cardData_->CurrentPileStay, [self] {
                                    if (CardView* w = self.Get())
                                        w->picture_->SetHitTestable(true);
                                });
                        }
                        // Called even if the card has lost its data meanwhile. The deal in
                        // CardStockView counts these calls, and a missing one would leave it
                        // waiting with the input held.
                        if (onChecked)
                            onChecked();
                    })
                    .SetTarget(c.Object())
                    .Start();
        };
        card.tweenMoveCardFake_.Complete();
        if (!card.cardViewFake_) {
            land(card);
            return;
        }
        engine::Ref<CardView> self = card.Handle<CardView>();
        card.tweenMoveCardFake_ = Tween::Move(card.cardViewFake_->Object(), card.WorldPosition(),
                                              Settings().SpeedStockCardMove)
                                      .SetEase(Ease::Linear)
                                      .OnComplete([self, land = std::move(land)]() mutable {
                                          if (CardView* c = self.Get())
                                              land(*c);
                                      })
                                      .Start();
    });
}

void CardView::MoveChildCardToFoundation(engine::SceneObject& slot,
                                         std::function<void()> onCompleted) {
    StartSequence(IMoveChildToFoundation(slot.Handle(), std::move(onCompleted)));
}

engine::Sequence CardView::IMoveChildToFoundation(engine::Ref<engine::SceneObject> slotRef,
                                                  std::function<void()> onCompleted) {
    Hud().Sound().PlaySoundFx("card_to_foundation");
    picture_->SetHitTestable(false);
    co_await engine::Wait::Frame();
    std::vector<CardView*> run;
    // The run is collected first, because moving a card under the drag holder breaks the chain
    // that NextCard follows.
    for (CardView* c = NextCard(); c; c = c->NextCard()) {
        c->picture_->SetHitTestable(false);
        run.push_back(c);
    }
    engine::SceneObject* slot = slotRef.Get();
    if (run.empty() || !slot)
        co_return;
    const float slotScale = slot->Transform().LossyScale().x;
    engine::SceneObject& drag = Hud().DragHolderTrans();
    // The top card leaves first, the others follow 0.05 seconds apart and the King comes last.
    // With 12 cards on it the King starts after about 0.6 seconds and arrives after about 1.0; the
    // last of the others has landed at about 0.95.
    for (auto it = run.rbegin(); it != run.rend(); ++it) {
        CardView* card = *it;
        card->Object().SetParent(&drag, engine::ParentMode::KeepWorld);
        engine::Ref<CardView> cardRef = card->Handle<CardView>();
        card->tweenMoveCard_ = Tween::Move(card->Object(), slot->Transform().Position(), 0.4f)
                                   .SetEase(Ease::OutCirc)
                                   .OnComplete([cardRef, slotRef] {
                                       CardView* c = cardRef.Get();
                                       engine::SceneObject* s = slotRef.Get();
                                       if (!c || !s)
                                           return;
                                       if (engine::SceneObject* fx = Pool().SpawnFxEnterFoudation(
                                               Hud().FxHolderLowTrans()))
                                           fx->Transform().SetPosition(s->Transform().Position());
                                       // Landed cards are parked under the slot and switched off;
                                       // they are put back into a chain once the King is there.
                                       c->Object().SetParent(s, engine::ParentMode::ResetLocal);
                                       c->Object().SetActive(false);
                                   })
                                   .Start();
        Tween::Scale(card->Object(), slotScale, 0.4f).SetEase(Ease::OutCirc).Start();
        co_await engine::Wait::Seconds(0.05);
    }
    Object().SetParent(&drag, engine::ParentMode::KeepWorld);
    Object().SetAsLastSibling();
    tweenMoveCard_ =
        Tween::Move(Object(), slot->Transform().Position(), 0.4f).SetEase(Ease::OutCirc).Start();
    Tween::Scale(Object(), slotScale, 0.4f).SetEase(Ease::OutCirc).Start();
    co_await tweenMoveCard_;
    // The slot is looked up again, since it may have been destroyed during the wait.
    slot = slotRef.Get();
    if (!slot)
        co_return;
    Object().SetParent(slot, engine::ParentMode::ResetLocal);
    parent_ = slot->Handle();
    // The run is rebuilt as a chain under the King; only the King is shown on the slot.
    engine::SceneObject* previous = &Object();
    // The order of the run is that of the chain, so each card goes back under the one it lay on.
    // MoveCardKToPile relies on this chain when the run returns to a pile.
    for (CardView* card : run) {
        card->Object().SetParent(previous, engine::ParentMode::ResetLocal);
        card->Object().SetActive(false);
        previous = &card->Object();
    }
    Object().Transform().SetLocalPosition({0, 0, 0});
    picture_->SetHitTestable(false);
    if (onCompleted)
        onCompleted();
}

void CardView::MoveCardToFoundation(engine::SceneObject& slot) {
    ShowCard(true);
    Object().SetParent(&slot, engine::ParentMode::ResetLocal);
    parent_ = slot.Handle();
    picture_->SetHitTestable(false);
}

void CardView::GlideToStock(Vec3 target, float seconds, std::function<void()> onDone) {
    // A flight of the card itself, without a copy. ShowCard comes before ShowBack and the hit
    // test, because it switches hits on and the card must not be pressed on its way.
    DespawnGroupClone();
    Object().SetParent(&Hud().DragHolderTrans(), engine::ParentMode::KeepWorld);
    ShowCard(true);
    ShowBack();
    picture_->SetHitTestable(false);
    tweenMoveCard_.Complete();
    tweenMoveCard_ = Tween::Move(Object(), target, seconds)
                         .OnComplete([onDone = std::move(onDone)] {
                             if (onDone)
                                 onDone();
                         })
                         .Start();
}

// Starts from the back whatever was shown before, and ends with the picture that fits the status.
// RunAnimFlipCard below starts from the present picture instead.
void CardView::FlipCard() {
    tweenFlipCard_.Complete();
    ShowBack();
    ShowCard(true);
    engine::Ref<CardView> self = Handle<CardView>();
    engine::SceneObject& image = picture_->Object();
    tweenFlipCard_ = Tween::Timeline()
                         .AppendInterval(0.05f)
                         .Append(Tween::ScaleX(image, 0, kTimeFlipCard).SetEase(Ease::Linear))
                         .AppendCallback([self] {
                             if (CardView* c = self.Get())
                                 c->ShowStatusSprite();
                         })
                         .Append(Tween::ScaleX(image, 1, kTimeFlipCard).SetEase(Ease::Linear))
                         .AppendCallback([self] {
                             if (CardView* c = self.Get())
                                 c->Object().Transform().SetLocalScale(1);
                         })
                         .SetTarget(Object())
                         .Start();
}

void CardView::RunAnimFlipCard() {
    engine::Ref<CardView> self = Handle<CardView>();
    engine::SceneObject& image = picture_->Object();
    tweenFlipCard_ = Tween::Timeline()
                         .Append(Tween::ScaleX(image, 0, kTimeFlipCard))
                         .AppendCallback([self] {
                             if (CardView* c = self.Get())
                                 c->ShowStatusSprite();
                         })
                         .Append(Tween::ScaleX(image, 1, kTimeFlipCard))
                         .AppendCallback([self] {
                             CardView* c = self.Get();
                             if (!c)
                                 return;
                             c->Object().Transform().SetLocalScale(1);
                             // ShowCard resets the colour to white, so the tint comes after it.
                             // The spacing is renewed as well, since open and closed cards have
                             // different strips.
                             c->ShowCard(true);
                             if (c->cardData_ && !c->isFake_ &&
                                 c->cardData_->Location == Data::CardLocation::InPile)
                                 c->ApplyTint(c->ReloadPaddingTop(true));
                         })
                         .SetTarget(Object())
                         .Start();
}

void CardView::AppearCard() {
    StartSequence(IAppearCard());
}

engine::Sequence CardView::IAppearCard() {
    ShowBack();
    // After one frame the layout has placed the card, and WorldPosition gives the right target for
    // the copy.
    co_await engine::Wait::Frame();
    CardView* copy = Pool().SpawnCardViewFake(&Hud().DragHolderTrans());
    if (!copy) {
        ShowCard(true);
        co_return;
    }
    copy->InitCard(cardData_, false);
    copy->ShowBack();
    // Worked out before the flight and applied on landing, so the tint is the one that held when
    // the card set out.
    const bool canMove = cardData_ && Controller().RequestCheckCardCanMove(*cardData_);
    tweenAppearCard_.Complete();
    copy->Object().Transform().SetPosition(Hud().PosStartTrans().Transform().Position());
    engine::Ref<CardView> self = Handle<CardView>();
    engine::Ref<CardView> copyRef = copy->Handle<CardView>();
    tweenAppearCard_ = Tween::Move(copy->Object(), WorldPosition(), 0.4f)
                           .SetEase(Ease::Linear)
                           .OnComplete([self, copyRef, canMove] {
                               if (CardView* c = self.Get()) {
                                   c->ShowCard(true);
                                   if (!c->isFake_)
                                       c->ApplyTint(canMove);
                               }
                               if (CardView* f = copyRef.Get())
                                   (void)Pool().DespawnCardFakeView(f);
                           })
                           .Start();
}

void CardView::Shake() {
    shake_ = StartSequence(IShake());
}

engine::Sequence CardView::IShake() {
    const int pile = cardData_ ? cardData_->CurrentPileStay : -1;
    // Only the card's own pile is locked, then the full-screen blocker is lowered, so the player
    // can go on elsewhere during the shake.
    Hud().EnableInputPile(pile, false);
    Hud().DisableInput(false);
    // The card first goes home and waits a frame, so that localPos_ is its proper place. It then
    // shakes under the drag holder, where no pile layout can pull it back.
    if (engine::SceneObject* p = parent_.Get())
        (void)SetParent(p);
    co_await engine::Wait::Frame();
    engine::Ref<engine::SceneObject> home = parent_;
    localPos_ = WorldPosition();
    Object().SetParent(&Hud().DragHolderTrans(), engine::ParentMode::KeepWorld);
    engine::TweenHandle punch =
        Tween::Timeline()
            .Append(Tween::PunchPosition(Object(), {kShakeDistance, 0, 0}, 0.1f, 10, 0))
            .Append(Tween::PunchPosition(Object(), {-kShakeDistance, 0, 0}, 0.1f, 10, 0))
            .SetTarget(Object())
            .Start();
    co_await punch;
    if (engine::SceneObject* p = home.Get()) {
        (void)SetParent(p);
        // In a foundation slot the card belongs at the slot's origin; in a pile it returns to the
        // place noted before the shake.
        if (p->Tag() == "Foundation")
            Object().Transform().SetLocalPosition({0, 0, 0});
        else
            Object().Transform().SetPosition(localPos_);
    }
    Controller().SetCanUseItem(true);
    Hud().EnableInputPile(pile, true);
}

// ---- subscriptions ----

void CardView::OnEnabled() {
    MVC::GameController& c = Controller();
    // OnDisabled removes these subscriptions by their index, so their order here has to match the
    // order there. The handlers capture this directly, which works because disabling the view
    // takes them out. Fakes ignore the three events that carry a card id, since they only mirror
    // their original.
    tokens_.clear();
    tokens_.push_back(c.OnStatusCardChange.Subscribe([this](int id, Data::CardStatus, bool flip) {
        if (id == Id && cardData_ && !isFake_)
            LoadView(cardData_, flip, false);
    }));
    tokens_.push_back(c.OnReloadCardData.Subscribe([this](int id) {
        if (id == Id && cardData_ && !isFake_)
            ReloadCardViewColor(cardData_, false, false);
    }));
    tokens_.push_back(c.OnScaleCardChange.Subscribe([this](int id, bool scaled, int open) {
        if (id != Id || isFake_)
            return;
        CardOpenInPile = open;
        isCardScaled_ = scaled;
        (void)ReloadPaddingTop(true);
    }));
    tokens_.push_back(c.OnSelectItemTheme.Subscribe([this](int) { ShowStatusSprite(); }));
    reloadPaddingToken_ =
        GamePlayUI::ReloadCardPadding().Subscribe([this] { (void)ReloadPaddingTop(true); });
}

void CardView::OnDisabled() {
    MVC::GameController& c = Controller();
    // The count is 4 only after OnEnabled has run, so without it there is nothing to remove by
    // index.
    if (tokens_.size() == 4) {
        c.OnStatusCardChange.Unsubscribe(tokens_[0]);
        c.OnReloadCardData.Unsubscribe(tokens_[1]);
        c.OnScaleCardChange.Unsubscribe(tokens_[2]);
        c.OnSelectItemTheme.Unsubscribe(tokens_[3]);
    }
    tokens_.clear();
    GamePlayUI::ReloadCardPadding().Unsubscribe(reloadPaddingToken_);
    // A press in progress is forgotten, so OnFrame and OnPointerUp do not go on with it when the
    // view is used again.
    isPointerDown_ = false;
}

}  // namespace Morvik::Spider::UI
