#pragma once
// PileView: the base of one tableau pile: the empty-pile picture, the layout parent where the
// pile's lowest card sits, the overlay that flashes when a hint points at the pile, the pile's
// compressed-spacing flag and an opacity group that turns the pile's input on and off. Its
// rectangle covers the whole column, so a dropped card finds the pile anywhere in it.
#include "engine/component.h"
#include "engine/tween.h"
#include "model/pile_data.h"

namespace engine {
class SceneObject;
class UiImage;
class OpacityGroup;
}  // namespace engine

namespace Morvik::Spider::UI {

class CardView;

class PileView final : public engine::Component {
  public:
    int Id = 0;
    bool isActived = false;
    bool IsScaled = false;

    void Bind(engine::SceneObject& layoutParent, engine::UiImage& baseImage,
              engine::UiImage& hintOverlay, engine::OpacityGroup& group);
    void InitPileView(const Data::PileData& pile);
    // Spawns the pile's card `index` for a new deal (hidden) or a restored game (shown at once).
    void InitCard(int index);
    void ReloadCard(int index);
    void HintThisPile();
    void StopHint();
    [[nodiscard]] bool ChangeSpaceCard();
    void SetLastCard(CardView* card) { lastCard_ = card; }
    [[nodiscard]] engine::SceneObject& LayoutParent() const { return *layoutParent_; }
    // The lowest card of the pile on screen, or none.
    [[nodiscard]] CardView* FirstCard() const;
    [[nodiscard]] CardView* TopCard() const;
    void EnableInput(bool enable);
    void ReloadBase();
    [[nodiscard]] const Data::PileData* GetPileData() const;
    [[nodiscard]] float HintAlpha() const;

  private:
    void SpawnCard(int index, bool forNewDeal);
    engine::SceneObject* layoutParent_ = nullptr;
    engine::UiImage* baseImage_ = nullptr;
    engine::UiImage* imgHint_ = nullptr;
    engine::OpacityGroup* canvasGroup_ = nullptr;
    CardView* lastCard_ = nullptr;
    engine::TweenHandle tweenColor_;
};

}  // namespace Morvik::Spider::UI
