#pragma once
// PoolManager: owns every card view on the board. It takes card views, fake card views, pile
// views, stock pack views and effects from the engine's template pools and gives them back;
// plays the deal-in of a new board; shows the hint animation with its move-by-move notice; and
// slides the stock packs when a deal is taken back.
//
//   Card views    SpawnCard, SpawnHintCard, SpawnCardViewFake, DespawnCard,
//                 DespawnCardFakeView, DespawnAllCardView, GetCardSpawned
//   Piles, stock  SpawnPileView, DespawnPileView, SpawnCardStockView, DespawnCardStock,
//                 GetStockCardSpawned, PlayCardStock, MoveCardSortStock, MoveRevert
//   Deal-in       SpawnCardViewOnBoard
//   Hints         ShowHintCard, StopAllHint, RecheckHintFxShow, SpawnHintFx, DespawnHintFx
//   Effects       SpawnFxEnterFoudation, DespawnFxEnterFoundation
//
// Ownership: every pooled object has one owner list here. A view handed back leaves its list at
// once, and a view that is not listed (already handed back, or never spawned) is refused with a
// log line, so nothing is ever returned twice. Hint copies are listed with the fakes, not with
// the real cards, so GetCardSpawned and DespawnAllCardView never meet them.
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/pool.h"
#include "engine/sequence.h"
#include "engine/tween.h"
#include "model/hint_data.h"

namespace engine {
class SceneObject;
}

namespace Morvik::Spider::UI {

class CardView;
class PileView;
class CardStockView;

class PoolManager final : public engine::Component {
  public:
    [[nodiscard]] static PoolManager* Instance();

    // Registers the pools (card size in canvas units).
    void CreatePools(engine::Vec2 cardSize, engine::Vec2 pileSize);

    // ---- card views ----
    CardView* SpawnCard(engine::SceneObject* parent);
    // A copy of a card for the hint animation: listed with the fakes.
    CardView* SpawnHintCard(engine::SceneObject* parent);
    CardView* SpawnCardViewFake(engine::SceneObject* parent);
    // Returns the card and, first, every card stacked on it; false for a card not listed.
    bool DespawnCard(CardView* card);
    bool DespawnCardFakeView(CardView* card);
    void DespawnAllCardView();
    [[nodiscard]] CardView* GetCardSpawned(int id) const;
    [[nodiscard]] const std::vector<CardView*>& ListCardView() const { return listCardView_; }
    [[nodiscard]] const std::vector<CardView*>& ListCardViewFake() const {
        return listCardViewFake_;
    }

    // ---- piles and stock ----
    PileView* SpawnPileView(engine::SceneObject& parent);
    void DespawnPileView(PileView* pile);
    CardStockView* SpawnCardStockView(engine::SceneObject* parent);
    // A pack copy that flies (not listed with the stock's packs).
    CardStockView* SpawnStockFlightCopy(engine::SceneObject* parent);
    bool DespawnCardStock(CardStockView* pack);
    [[nodiscard]] CardStockView* GetStockCardSpawned() const;
    [[nodiscard]] const std::vector<CardStockView*>& ListCardStockView() const {
        return listCardStockView_;
    }
    void PlayCardStock();
    void SetNewparrent(engine::SceneObject& parent);
    void MoveCardSortStock();
    void MoveRevert(std::function<void()> callback, bool portrait, bool leftHanded);

    // ---- deal-in ----
    // Deals the spawned (hidden) cards in: rows 0.2 s apart, completion at the end of the
    // rows, then the face-up cards turn over; `onFlipped` runs when the last flip has ended.
    void SpawnCardViewOnBoard(std::function<void()> onCompleted, std::function<void()> onFlipped);
    [[nodiscard]] bool IsDealingIn() const { return coSpawnCardView_.IsRunning(); }

    // ---- hints ----
    void ShowHintCard(const std::vector<Data::HintData>& hints);
    void StopAllHint();
    void RecheckHintFxShow();
    engine::SceneObject* SpawnHintFx();
    void DespawnHintFx();
    bool isHint = false;

    // ---- effects ----
    // The win particles (kept in the scene, shown on demand) and the layer touch ripples use.
    void BindEffects(engine::SceneObject& fxWinning, engine::SceneObject& touchLayer);
    void PlayFxWinning();
    void StopFxWinning();
    // Touch ripple particles at a world point; they go back to their pool once they have faded.
    void PlayFxTouchPanel(engine::Vec3 world);
    engine::SceneObject* SpawnFxEnterFoudation(engine::SceneObject& content);
    void DespawnFxEnterFoundation(engine::SceneObject& fx);

    // ---- checks (tests, benchmarks) ----
    // Spawned instances of the named pool.
    [[nodiscard]] int SpawnedCount(const std::string& pool) const;

  protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void OnFrame() override;

  private:
    engine::Sequence ISpawnCardViewOnBoard(std::function<void()> onCompleted,
                                           std::function<void()> onFlipped);
    engine::Sequence IShowHint(std::vector<Data::HintData> hints);
    CardView* SpawnFrom(engine::TemplatePools::PoolId pool, engine::SceneObject* parent);
    void DespawnGroupHint();
    void ReturnObject(engine::SceneObject& object);

    engine::TemplatePools::PoolId cardPool_ = engine::TemplatePools::kNoPool;
    engine::TemplatePools::PoolId fakePool_ = engine::TemplatePools::kNoPool;
    engine::TemplatePools::PoolId stockPool_ = engine::TemplatePools::kNoPool;
    engine::TemplatePools::PoolId pilePool_ = engine::TemplatePools::kNoPool;
    engine::TemplatePools::PoolId hintFxPool_ = engine::TemplatePools::kNoPool;
    engine::TemplatePools::PoolId foundationFxPool_ = engine::TemplatePools::kNoPool;
    engine::TemplatePools::PoolId touchFxPool_ = engine::TemplatePools::kNoPool;
    engine::SceneObject* fxWinning_ = nullptr;
    engine::SceneObject* touchLayer_ = nullptr;

    std::vector<CardView*> listCardView_;
    std::vector<CardView*> listCardViewFake_;
    std::vector<CardStockView*> listCardStockView_;
    std::vector<CardStockView*> listStockCopies_;
    std::vector<PileView*> listPileView_;
    std::vector<engine::SceneObject*> listFx_;

    engine::SequenceHandle coSpawnCardView_;
    engine::SequenceHandle corountineHint_;
    std::vector<CardView*> listGroupHint_;
    CardView* cardHintFakeView_ = nullptr;
    engine::SceneObject* objHintFx_ = nullptr;
    CardView* fakecard_ = nullptr;
    engine::TweenHandle tweenCardHint_, tweenHintObj_;
};

}  // namespace Morvik::Spider::UI
