/*
 * Takes the board's cards, piles, stock packs and effects from template pools, keeps lists of the
 * cards, piles and packs that are out, and runs the deal-in and hint animations over them.
 * CreatePools has to run before cards, piles, packs, hint frames or foundation effects are
 * spawned, and BindEffects before the win and touch effects do anything. A despawn of a card, pile
 * or pack goes by the lists, so one not listed is refused. The deal-in walks the card list in
 * spawn order, while hints fly copies that are listed apart from the real cards.
 */
#include "board/pool_manager.h"

#include <algorithm>

#include "board/board_access.h"
#include "board/board_sound.h"
#include "board/board_text_info.h"
#include "board/card_stock_view.h"
#include "board/card_view.h"
#include "board/pile_view.h"
#include "engine/camera.h"
#include "engine/delayed_call.h"
#include "engine/graphics.h"
#include "engine/input.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/overlap.h"
#include "engine/scene.h"

namespace Morvik::Spider::UI {

using namespace detail;
using engine::SceneObject;
using engine::Tween;

namespace {

PoolManager* g_instance = nullptr;

constexpr const char* kCardPool = "CardObj";
constexpr const char* kFakePool = "CardFakeView";
constexpr const char* kStockPool = "CardStockView";
constexpr const char* kPilePool = "PileView";
constexpr const char* kHintFxPool = "FxHint";
constexpr const char* kFoundationFxPool = "FxFoundation";
constexpr const char* kTouchFxPool = "FxTouchPanel";
constexpr float kTouchFxSeconds = 0.45f;

// Builds one card object. The pivot at the top centre makes it hang down from its position, and
// the layout on the root places the next card of the chain. The picture is a child that the layout
// skips, so it takes no room among the chained cards. Fake cards let the pointer through.
engine::Template CardTemplate(const char* name, engine::Vec2 size, bool fake) {
    return {name, [size, fake](SceneObject& root) {
                root.Transform().SetSizeDelta(size);
                root.Transform().SetPivot({0.5f, 1});
                SceneObject& image = root.GetScene().CreateObject("Image", &root);
                image.Transform().StretchToParent();
                auto& picture = image.AddComponent<engine::UiImage>();
                picture.SetHitTestable(!fake);
                image.AddComponent<engine::LayoutIgnore>();
                auto& layout = root.AddComponent<engine::VerticalLayout>();
                auto& card = root.AddComponent<CardView>();
                card.Bind(picture, layout);
                card.SetFake(fake);
            }};
}

// Removes the item and reports whether it was there; the despawn methods use that answer to stop
// at an item already returned.
template <typename T>
bool Unlist(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}

}  // namespace

PoolManager* PoolManager::Instance() {
    return g_instance;
}

void PoolManager::OnCreated() {
    g_instance = this;
}

void PoolManager::OnDestroyed() {
    // Only the current instance clears the pointer, so a manager destroyed after a newer one was
    // created leaves the newer one in place.
    if (g_instance == this)
        g_instance = nullptr;
}

void PoolManager::CreatePools(engine::Vec2 cardSize, engine::Vec2 pileSize) {
    engine::TemplatePools& pools = GetScene().Pools();
    cardPool_ = pools.Add({CardTemplate(kCardPool, cardSize, false), 110, 0, true, false, true});
    fakePool_ = pools.Add({CardTemplate(kFakePool, cardSize, true), 40, 0, true, false, true});
    stockPool_ = pools.Add({{kStockPool,
                             [cardSize](SceneObject& root) {
                                 root.Transform().SetSizeDelta(cardSize);
                                 auto& image = root.AddComponent<engine::UiImage>();
                                 root.AddComponent<CardStockView>().Bind(image);
                             }},
                            8,
                            0,
                            true,
                            false,
                            true});
    pilePool_ = pools.Add(
        {{kPilePool,
          [cardSize, pileSize](SceneObject& root) {
              engine::Scene& scene = root.GetScene();
              root.SetTag("Pile");
              root.Transform().SetSizeDelta(pileSize);
              root.Transform().SetPivot({0.5f, 1});
              root.AddComponent<engine::OverlapBox>();
              auto& group = root.AddComponent<engine::OpacityGroup>();
              // Base, hint and layout parent share one card-sized spot at the top centre of the
              // column, and each is kept out of the root's layout. They are created in that order
              // so that the hint draws over the base and the cards over both.
              auto place = [&](SceneObject& o) {
                  o.AddComponent<engine::LayoutIgnore>();
                  o.Transform().SetAnchors({0.5f, 1}, {0.5f, 1});
                  o.Transform().SetPivot({0.5f, 1});
                  o.Transform().SetSizeDelta(cardSize);
                  o.Transform().SetAnchoredPosition({0, 0});
              };
              SceneObject& base = scene.CreateObject("Base", &root);
              place(base);
              auto& baseImage = base.AddComponent<engine::UiImage>();
              baseImage.SetHitTestable(false);
              SceneObject& hint = scene.CreateObject("Hint", &root);
              place(hint);
              auto& hintImage = hint.AddComponent<engine::UiImage>();
              hintImage.SetColor({1, 0.85f, 0.2f, 0});
              hintImage.SetHitTestable(false);
              SceneObject& layoutParent = scene.CreateObject("LayoutParent", &root);
              place(layoutParent);
              layoutParent.AddComponent<engine::VerticalLayout>();
              root.AddComponent<PileView>().Bind(layoutParent, baseImage, hintImage, group);
          }},
         10,
         0,
         true,
         false,
         true});
    hintFxPool_ = pools.Add({{kHintFxPool,
                              [cardSize](SceneObject& root) {
                                  // The frame is 12 larger than the card both ways: for a 100 by
                                  // 150 card it is 112 by 162, and IShowHint raises it by 6, which
                                  // leaves a rim 6 wide on each side.
                                  root.Transform().SetSizeDelta(cardSize + engine::Vec2{12, 12});
                                  root.Transform().SetPivot({0.5f, 1});
                                  auto& image = root.AddComponent<engine::UiImage>();
                                  image.SetColor({1, 0.9f, 0.3f, 0.0f});
                                  image.SetHitTestable(false);
                              }},
                             4,
                             0,
                             true,
                             false,
                             true});
    foundationFxPool_ = pools.Add({{kFoundationFxPool,
                                    [](SceneObject& root) {
                                        engine::ParticleSettings s;
                                        s.ratePerSecond = 0;
                                        s.lifetime = 0.5f;
                                        s.startColor = {1, 0.95f, 0.6f, 1};
                                        root.AddComponent<engine::ParticleEmitter>(s);
                                    }},
                                   4,
                                   0,
                                   true,
                                   false,
                                   true});
}

void PoolManager::BindEffects(SceneObject& fxWinning, SceneObject& touchLayer) {
    fxWinning_ = &fxWinning;
    touchLayer_ = &touchLayer;
    touchFxPool_ = GetScene().Pools().Add({{kTouchFxPool,
                                            [](SceneObject& root) {
                                                engine::ParticleSettings s;
                                                s.ratePerSecond = 0;
                                                s.lifetime = kTouchFxSeconds;
                                                s.speedMin = 40;
                                                s.speedMax = 120;
                                                s.gravity = {0, 0};
                                                s.startSize = 14;
                                                s.endSize = 2;
                                                s.startColor = {1, 1, 1, 0.8f};
                                                s.endColor = {1, 1, 1, 0};
                                                root.AddComponent<engine::ParticleEmitter>(s);
                                            }},
                                           4,
                                           0,
                                           true,
                                           false,
                                           true});
}

void PoolManager::PlayFxWinning() {
    if (!fxWinning_)
        return;
    fxWinning_->SetActive(true);
    if (auto* emitter = fxWinning_->GetComponent<engine::ParticleEmitter>())
        emitter->Play();
}

void PoolManager::StopFxWinning() {
    if (!fxWinning_)
        return;
    // Stop ends the emission and Clear drops the particles still in the air, so the next
    // PlayFxWinning does not begin with leftovers.
    if (auto* emitter = fxWinning_->GetComponent<engine::ParticleEmitter>()) {
        emitter->Stop();
        emitter->Clear();
    }
    fxWinning_->SetActive(false);
}

void PoolManager::PlayFxTouchPanel(engine::Vec3 world) {
    if (!touchLayer_)
        return;
    SceneObject* fx = GetScene().Pools().Spawn(touchFxPool_, touchLayer_);
    if (!fx)
        return;
    fx->Transform().SetLocalScale(1);
    fx->Transform().SetPosition({world.x, world.y, 0});
    if (auto* emitter = fx->GetComponent<engine::ParticleEmitter>()) {
        emitter->Clear();
        emitter->Burst(10);
    }
    // The effect goes back after the same 0.45 seconds its particles live. The delayed call holds
    // a handle and asks the pool first, because the effect may be gone or already returned by
    // then.
    engine::Ref<SceneObject> ref = fx->Handle();
    GetScene().Delayed().Call(
        [ref] {
            SceneObject* o = ref.Get();
            if (o && o->GetScene().Pools().IsSpawned(*o))
                (void)o->GetScene().Pools().Despawn(*o);
        },
        kTouchFxSeconds);
}

int PoolManager::SpawnedCount(const std::string& pool) const {
    engine::TemplatePools& pools = GetScene().Pools();
    return pools.SpawnedCount(pools.GetPool(pool));
}

void PoolManager::ReturnObject(SceneObject& object) {
    if (!GetScene().Pools().Despawn(object))
        engine::Log::Warning("PoolManager: " + object.Name() + " was not taken from a pool");
}

// ---- card views ----

CardView* PoolManager::SpawnFrom(engine::TemplatePools::PoolId pool, SceneObject* parent) {
    SceneObject* object = GetScene().Pools().Spawn(pool, parent);
    if (!object)
        return nullptr;
    auto* card = object->GetComponent<CardView>();
    // A pooled view can carry the state of its last use, so card state, position and scale are all
    // reset before it is handed out.
    card->ResetForSpawn();
    object->Transform().SetLocalPosition({0, 0, 0});
    object->Transform().SetLocalScale(1);
    return card;
}

CardView* PoolManager::SpawnCard(SceneObject* parent) {
    CardView* card = SpawnFrom(cardPool_, parent);
    if (!card)
        return nullptr;
    card->SetFake(false);
    card->Picture().SetHitTestable(true);
    // Spawn order is list order, and the deal-in cuts the list into rows by it, so cards have to
    // be spawned in the order they should appear.
    listCardView_.push_back(card);
    return card;
}

CardView* PoolManager::SpawnHintCard(SceneObject* parent) {
    CardView* card = SpawnFrom(fakePool_, parent);
    if (!card)
        return nullptr;
    card->SetFake(true);
    card->Picture().SetHitTestable(false);
    listCardViewFake_.push_back(card);
    return card;
}

CardView* PoolManager::SpawnCardViewFake(SceneObject* parent) {
    return SpawnHintCard(parent);
}

// Returns true only for a listed card; null or an unlisted one gives a warning. A child card in
// neither list is detached, so that it does not go into the pool under its parent.
bool PoolManager::DespawnCard(CardView* card) {
    if (!card ||
        std::find(listCardView_.begin(), listCardView_.end(), card) == listCardView_.end()) {
        engine::Log::Warning("PoolManager: DespawnCard of a card view that is not on the board");
        return false;
    }
    // The chain first, top down: each card takes what lies on it to the pool otherwise.
    std::vector<SceneObject*> children;
    // Collected first, because the loop below can detach children and so change the list being
    // walked.
    for (const auto& child : card->Object().Children()) {
        if (child->GetComponent<CardView>())
            children.push_back(child.get());
    }
    for (SceneObject* child : children) {
        CardView* next = child->GetComponent<CardView>();
        if (!DespawnCard(next) && !DespawnCardFakeView(next))
            child->SetParent(nullptr);
    }
    card->DespawnGroupClone();
    card->SetScaled(false);
    Unlist(listCardView_, card);
    ReturnObject(card->Object());
    return true;
}

bool PoolManager::DespawnCardFakeView(CardView* card) {
    if (!card || !Unlist(listCardViewFake_, card))
        return false;
    std::vector<SceneObject*> children;
    for (const auto& child : card->Object().Children()) {
        if (child->GetComponent<CardView>())
            children.push_back(child.get());
    }
    for (SceneObject* child : children)
        (void)DespawnCardFakeView(child->GetComponent<CardView>());
    // Running tweens are finished first; left alone they would go on moving or fading an object
    // that the pool may hand out again.
    GetScene().Tweens().CompleteTweensOf(card->Object());
    card->CardOpenInPile = 0;
    ReturnObject(card->Object());
    // A hint's fade ends at alpha 0 and the group stays on the pooled object. A later use as a
    // chained copy, where IShowHint sets no alpha, would be invisible without this.
    if (auto* group = card->Object().GetComponent<engine::OpacityGroup>())
        group->SetAlpha(1);
    return true;
}

// Each pass takes out the front entry and possibly the cards lying on it, so the loops start from
// the front again instead of holding an iterator that the removals would invalidate.
void PoolManager::DespawnAllCardView() {
    while (!listCardView_.empty())
        (void)DespawnCard(listCardView_.front());
    while (!listCardViewFake_.empty())
        (void)DespawnCardFakeView(listCardViewFake_.front());
    while (!listCardStockView_.empty())
        (void)DespawnCardStock(listCardStockView_.front());
    while (!listStockCopies_.empty())
        (void)DespawnCardStock(listStockCopies_.front());
    listCardView_.clear();
    listCardStockView_.clear();
}

CardView* PoolManager::GetCardSpawned(int id) const {
    for (CardView* card : listCardView_) {
        if (card->Id == id && !card->IsFake())
            return card;
    }
    return nullptr;
}

// ---- piles and stock ----

PileView* PoolManager::SpawnPileView(SceneObject& parent) {
    SceneObject* object = GetScene().Pools().Spawn(pilePool_, &parent);
    if (!object)
        return nullptr;
    object->Transform().SetLocalPosition({0, 0, 0});
    object->Transform().SetLocalScale(1);
    auto* pile = object->GetComponent<PileView>();
    listPileView_.push_back(pile);
    return pile;
}

void PoolManager::DespawnPileView(PileView* pile) {
    if (!pile || !Unlist(listPileView_, pile))
        return;
    pile->IsScaled = false;
    pile->StopHint();
    ReturnObject(pile->Object());
}

CardStockView* PoolManager::SpawnCardStockView(SceneObject* parent) {
    SceneObject* object = GetScene().Pools().Spawn(stockPool_, parent);
    if (!object)
        return nullptr;
    auto* pack = object->GetComponent<CardStockView>();
    pack->ReloadViewCard();
    object->Transform().SetLocalScale(1);
    pack->ShowCardView(true);
    listCardStockView_.push_back(pack);
    return pack;
}

// A copy uses the same pool as the packs but is listed apart, so PlayCardStock does not click it
// and the stock moves do not shift it. LayoutIgnore keeps the parent's layout from pulling it into
// place while it flies.
CardStockView* PoolManager::SpawnStockFlightCopy(SceneObject* parent) {
    SceneObject* object = GetScene().Pools().Spawn(stockPool_, parent);
    if (!object)
        return nullptr;
    auto* pack = object->GetComponent<CardStockView>();
    object->Transform().SetLocalScale(1);
    object->AddComponent<engine::LayoutIgnore>();
    listStockCopies_.push_back(pack);
    return pack;
}

bool PoolManager::DespawnCardStock(CardStockView* pack) {
    if (!pack)
        return false;
    if (!Unlist(listCardStockView_, pack) && !Unlist(listStockCopies_, pack))
        return false;
    // The marker belongs to flight copies; left on, the same object would be skipped by the layout
    // when the pool hands it out as a normal pack.
    if (auto* ignore = pack->Object().GetComponent<engine::LayoutIgnore>())
        GetScene().Destroy(*ignore);
    pack->ShowCardView(true);
    ReturnObject(pack->Object());
    return true;
}

CardStockView* PoolManager::GetStockCardSpawned() const {
    return listCardStockView_.empty() ? nullptr : listCardStockView_.back();
}

void PoolManager::PlayCardStock() {
    if (CardStockView* pack = GetStockCardSpawned())
        pack->OnClick();
}

// Packs keep their local offsets under the new parent until its layout runs, which marking it
// dirty asks for. Flight copies stay under the parent they have.
void PoolManager::SetNewparrent(SceneObject& parent) {
    for (CardStockView* pack : listCardStockView_)
        pack->Object().SetParent(&parent, engine::ParentMode::KeepLocal);
    parent.MarkLayoutDirty();
}

void PoolManager::MoveCardSortStock() {
    engine::Log::Info("move stock Anim");
    // Each pack moves to where the next one stands and the last stays put: packs at 0, 20 and 40
    // end at 20, 40 and 40. Testing i + 1 against the size also copes with an empty list, where
    // size() - 1 would wrap around.
    for (std::size_t i = 0; i + 1 < listCardStockView_.size(); ++i) {
        Tween::Move(listCardStockView_[i]->Object(),
                    listCardStockView_[i + 1]->Object().Transform().Position(), 0.2f)
            .Start();
    }
}

void PoolManager::MoveRevert(std::function<void()> callback, bool portrait, bool leftHanded) {
    engine::Log::Info("move revert");
    if (listCardStockView_.empty()) {
        if (callback)
            callback();
        return;
    }
    // One tween alone carries the callback, so it runs once however many packs move: the last
    // pack's in portrait, the first pack's in landscape.
    const std::size_t carrier = portrait ? listCardStockView_.size() - 1 : 0;
    for (std::size_t i = 0; i < listCardStockView_.size(); ++i) {
        SceneObject& o = listCardStockView_[i]->Object();
        const engine::Vec2 at = o.Transform().AnchoredPosition();
        // In portrait a pack at x = 100 goes to 60, or to 140 when left-handed; in landscape it
        // rises by 22 and the hand makes no difference.
        const engine::Vec2 to = portrait ? engine::Vec2{at.x + (leftHanded ? 40.0f : -40.0f), at.y}
                                         : engine::Vec2{at.x, at.y + 22};
        Tween tween = Tween::AnchorMove(o, to, 0.35f);
        if (i == carrier && callback)
            tween.OnComplete(callback);
        tween.Start();
    }
}

// ---- deal-in ----

void PoolManager::SpawnCardViewOnBoard(std::function<void()> onCompleted,
                                       std::function<void()> onFlipped) {
    Hud().Sound().PlaySoundFx("deal_card");
    StopSequence(coSpawnCardView_);
    coSpawnCardView_ =
        StartSequence(ISpawnCardViewOnBoard(std::move(onCompleted), std::move(onFlipped)));
}

engine::Sequence PoolManager::ISpawnCardViewOnBoard(std::function<void()> onCompleted,
                                                    std::function<void()> onFlipped) {
    // The card list is read one frame after the start, so cards spawned later in the starting
    // frame are still dealt.
    co_await engine::Wait::Frame();
    std::vector<engine::Ref<CardView>> run;
    for (CardView* card : listCardView_) {
        if (!card->IsFake())
            run.push_back(card->Handle<CardView>());
    }
    // Shared, because the rows run as separate sequences and fill it while this one waits. The row
    // lambda captures nothing and takes its data as parameters, which are copied into its own
    // coroutine frame; captures would live in the closure object and could vanish before the row
    // ends.
    auto toFlip = std::make_shared<std::vector<engine::Ref<CardView>>>();
    // Each row deals one card a frame, alongside the others.
    auto row = [](std::vector<engine::Ref<CardView>> cards,
                  std::shared_ptr<std::vector<engine::Ref<CardView>>> flips) -> engine::Sequence {
        for (const engine::Ref<CardView>& ref : cards) {
            if (CardView* card = ref.Get()) {
                card->AppearCard();
                if (card->CardData() && card->CardData()->Status == Data::CardStatus::Open)
                    flips->push_back(ref);
            }
            co_await engine::Wait::Frame();
        }
    };
    // Six rows of ten in list order, so 60 cards at most: with 54 cards, row 5 begins at 50 and
    // ends at min(60, 54) = 54. A shorter deal still waits for its empty rows, so onCompleted
    // comes after about 6 x 0.2 = 1.2 seconds.
    for (int r = 0; r < 6; ++r) {
        const std::size_t begin = static_cast<std::size_t>(r) * 10;
        if (begin < run.size()) {
            const std::size_t end = std::min(begin + 10, run.size());
            StartSequence(
                row(std::vector<engine::Ref<CardView>>(run.begin() + begin, run.begin() + end),
                    toFlip));
        }
        co_await engine::Wait::Seconds(0.2);
    }
    if (onCompleted)
        onCompleted();
    co_await engine::Wait::Seconds(0.5);
    // A copy, so a row finishing late cannot resize the vector while the loop below waits between
    // flips.
    std::vector<engine::Ref<CardView>> flips = *toFlip;
    // Turns the cards from the lowest pile number up, keeping the dealt order within a pile; a
    // card that is gone or has no data counts as pile 0.
    std::stable_sort(flips.begin(), flips.end(), [](const auto& a, const auto& b) {
        const CardView* x = a.Get();
        const CardView* y = b.Get();
        const int px = x && x->CardData() ? x->CardData()->CurrentPileStay : 0;
        const int py = y && y->CardData() ? y->CardData()->CurrentPileStay : 0;
        return px < py;
    });
    for (const engine::Ref<CardView>& ref : flips) {
        if (CardView* card = ref.Get())
            card->FlipCard();
        co_await engine::Wait::Seconds(0.02);
    }
    // The last flip runs 0.05 s late and takes two halves.
    co_await engine::Wait::Seconds(0.05 + 2 * CardView::kTimeFlipCard);
    if (onFlipped)
        onFlipped();
}

// ---- hints ----

void PoolManager::OnFrame() {
    const engine::Input& input = GetScene().GetInput();
    if (isHint && input.AnyKeyDown())
        StopAllHint();
    if (input.PointerDownThisFrame())
        PlayFxTouchPanel(GetScene().MainCamera().ScreenToWorld(input.PointerPosition()));
}

SceneObject* PoolManager::SpawnHintFx() {
    RecheckHintFxShow();
    SceneObject* fx = GetScene().Pools().Spawn(hintFxPool_, &Hud().DragHolderTrans());
    if (!fx)
        return nullptr;
    fx->Transform().SetLocalScale(1);
    objHintFx_ = fx;
    return fx;
}

void PoolManager::DespawnHintFx() {
    if (!objHintFx_)
        return;
    GetScene().Tweens().CompleteTweensOf(*objHintFx_);
    SceneObject* fx = objHintFx_;
    objHintFx_ = nullptr;
    ReturnObject(*fx);
}

void PoolManager::RecheckHintFxShow() {
    DespawnHintFx();
}

void PoolManager::DespawnGroupHint() {
    // Copies were listed from the one nearest the leading card outwards, so popping from the back
    // returns the topmost first, before the copy it rests on. The leading copy is not in this list
    // and goes last.
    while (!listGroupHint_.empty()) {
        CardView* copy = listGroupHint_.back();
        listGroupHint_.pop_back();
        (void)DespawnCardFakeView(copy);
    }
    Hud().StopAllHintPileAndStock();
    if (cardHintFakeView_) {
        (void)DespawnCardFakeView(cardHintFakeView_);
        cardHintFakeView_ = nullptr;
    }
}

void PoolManager::ShowHintCard(const std::vector<Data::HintData>& hints) {
    StopSequence(corountineHint_);
    corountineHint_ = StartSequence(IShowHint(hints));
}

// Shows up to five hints one after another, each as a copy of the run flying to its target while
// the real cards stay put. The hints come by value because the coroutine may outlive the caller's
// vector.
engine::Sequence PoolManager::IShowHint(std::vector<Data::HintData> hints) {
    co_await engine::Wait::Frame();
    const int total = static_cast<int>(hints.size());
    const int count = std::min(total, 5);
    for (int k = 0; k < count; ++k) {
        const Data::HintData& hint = hints[static_cast<std::size_t>(k)];
        CardView* moving = GetCardSpawned(hint.IdCard);
        PileView* targetPile = Hud().GetPileView(hint.IdPileTarget);
        // A hint whose card or pile is not on screen is skipped, though it still counts toward the
        // five and toward the total in the text.
        if (!moving || !targetPile)
            continue;
        CardView* destination = targetPile->TopCard();
        // An empty target pile has no top card: the copy lands on the pile's own base.
        SceneObject& landingParent =
            destination ? destination->Object() : targetPile->LayoutParent();
        CardView* copy = SpawnHintCard(&Hud().DragHolderTrans());
        if (!copy)
            break;
        cardHintFakeView_ = copy;
        copy->CardOpenInPile = moving->CardOpenInPile;
        copy->InitCard(moving->CardData(), false);
        copy->SetPaddingNow(moving->Padding());
        copy->Object().Transform().SetPosition(moving->Object().Transform().Position());
        // The group fades the whole run as one, because the other copies are children of this one.
        // It may be there already from an earlier hint that used the same pooled object.
        auto* group = copy->Object().GetComponent<engine::OpacityGroup>();
        if (!group)
            group = &copy->Object().AddComponent<engine::OpacityGroup>();
        group->SetAlpha(1);
        CardView* previous = copy;
        // Each copy is parented to the previous one, as on the board. If a spawn fails, the run is
        // shown only as far as it got.
        for (CardView* c = moving->NextCard(); c; c = c->NextCard()) {
            CardView* fake = SpawnHintCard(&previous->Object());
            if (!fake)
                break;
            fake->CardOpenInPile = c->CardOpenInPile;
            fake->InitCard(c->CardData(), false);
            fake->SetPaddingNow(c->Padding());
            listGroupHint_.push_back(fake);
            previous = fake;
        }
        SceneObject* frame = SpawnHintFx();
        if (frame) {
            // The frame glows around the copy: drawn just below it.
            frame->SetSiblingIndex(copy->Object().SiblingIndex());
            frame->Transform().SetPosition(moving->Object().Transform().Position() +
                                           engine::Vec3{0, 6, 0});
            if (auto* image = frame->GetComponent<engine::UiImage>())
                image->SetColor({1, 0.9f, 0.3f, 0.85f});
        }
        // A hidden card put on the target lets the layout work out where the next card would land.
        // Its position is read a frame later, and it is taken away again before the flight. If it
        // cannot be spawned, the parent's own position serves as the landing point.
        fakecard_ = SpawnHintCard(&landingParent);
        if (fakecard_)
            fakecard_->ShowCard(false);
        co_await engine::Wait::Frame();
        engine::Vec3 landing = landingParent.Transform().Position();
        if (fakecard_) {
            landing = fakecard_->Object().Transform().Position();
            (void)DespawnCardFakeView(fakecard_);
            fakecard_ = nullptr;
        }
        Controller().RequestShowBoardTextInfo(
            "Move " + std::to_string(k + 1) + " of " + std::to_string(total), 1);
        // Held by a shared pointer because the timeline's callback can run after StopAllHint has
        // ended this coroutine, when a plain local would be gone.
        auto done = std::make_shared<bool>(false);
        tweenCardHint_ =
            Tween::Timeline()
                .Append(Tween::Move(copy->Object(), landing, 0.5f).SetEase(engine::Ease::InSine))
                .Append(Tween::Fade(*group, 0, 0.5f))
                .AppendCallback([this, done] {
                    RecheckHintFxShow();
                    DespawnGroupHint();
                    *done = true;
                })
                .Start();
        if (frame) {
            auto* image = frame->GetComponent<engine::UiImage>();
            tweenHintObj_ = Tween::Timeline()
                                .Append(Tween::Move(*frame, landing + engine::Vec3{0, 6, 0}, 0.5f)
                                            .SetEase(engine::Ease::InSine))
                                .Append(Tween::Fade(*image, 0, 0.5f))
                                .SetTarget(*frame)
                                .Start();
        }
        // See CardStockView::IDelayMoveCard: no capturing condition inside co_await.
        while (!*done)
            co_await engine::Wait::Frame();
    }
    // With 8 hints, the first five are played, counted up to Move 5 of 8, and this text covers the
    // other three.
    if (total > 5)
        Controller().RequestShowBoardTextInfo("Additional moves not shown", 2);
}

void PoolManager::StopAllHint() {
    // The sequence goes first: with the tweens finished, it could otherwise see its flag set and
    // start the next hint. The clean-up further down repeats what the timeline's callback does,
    // because the stop may come before that timeline was built; once the fields are empty, the
    // repeat finds nothing to return.
    StopSequence(corountineHint_);
    tweenCardHint_.Complete();
    tweenHintObj_.Complete();
    RecheckHintFxShow();
    DespawnGroupHint();
    // Still set when the stop falls in the frame between spawning the hidden card and reading its
    // position.
    if (fakecard_) {
        (void)DespawnCardFakeView(fakecard_);
        fakecard_ = nullptr;
    }
    Controller().RequestCloseBoardTextInfo();
    isHint = false;
}

// ---- effects ----

SceneObject* PoolManager::SpawnFxEnterFoudation(SceneObject& content) {
    SceneObject* fx = GetScene().Pools().Spawn(foundationFxPool_, &content);
    if (!fx)
        return nullptr;
    fx->Transform().SetLocalScale(1);
    if (auto* emitter = fx->GetComponent<engine::ParticleEmitter>()) {
        emitter->Clear();
        emitter->Burst(12);
    }
    // The effect goes back after 0.6 seconds, a little past the 0.5 seconds its particles live, so
    // the burst has ended by then. Both handles are checked because the effect or this manager may
    // be gone.
    engine::Ref<SceneObject> ref = fx->Handle();
    engine::Ref<PoolManager> self = Handle<PoolManager>();
    GetScene().Delayed().Call(
        [ref, self] {
            if (ref && self)
                self->DespawnFxEnterFoundation(*ref.Get());
        },
        0.6);
    return fx;
}

void PoolManager::DespawnFxEnterFoundation(SceneObject& fx) {
    if (GetScene().Pools().IsSpawned(fx))
        ReturnObject(fx);
}

}  // namespace Morvik::Spider::UI
