#pragma once
// CircleCardCinematic: the burst that follows the cards into one point. Its animator's integer
// parameter "State" selects the clip: 1 plays the ring opening and turning with its sparkles,
// 0 shows nothing.
#include <vector>

#include "engine/component.h"
#include "engine/tween.h"

namespace engine {
class Animator;
class SceneObject;
}  // namespace engine

namespace Morvik::Spider::Cinematic {

class CircleCardCinematic final : public engine::Component {
  public:
    static constexpr float kSize = 1200;
    static constexpr float kPortraitScale = 0.45f;
    static constexpr float kLandscapeScale = 1;
    static constexpr int kSparkles = 12;

    // Builds the ring, the sparkles and the animator's clips, then hides.
    void Build();
    void InitAnimAppearCard(bool portrait);
    void Hide();
    [[nodiscard]] int State() const;
    [[nodiscard]] bool IsAnimating() const;

  private:
    engine::Tween AppearClip();

    engine::Animator* anim_ = nullptr;
    engine::SceneObject* ring_ = nullptr;
    engine::SceneObject* halo_ = nullptr;
    std::vector<engine::SceneObject*> sparkles_;
    engine::TweenHandle spin_;
};

}  // namespace Morvik::Spider::Cinematic
