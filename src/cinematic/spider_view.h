#pragma once
// SpiderView: the spider of the first win cinematic. It hangs on a thread that runs up off the
// screen, wriggles its body while it hangs, and after a pause lets itself down to a target.
#include <vector>

#include "engine/component.h"
#include "engine/tween.h"

namespace engine {
class SceneObject;
}

namespace Morvik::Spider::Cinematic {

class SpiderView final : public engine::Component {
  public:
    static constexpr float kSize = 1400;  // canvas units before the orientation's scale
    static constexpr float kPortraitScale = 0.2f;
    static constexpr float kLandscapeScale = 0.5f;
    static constexpr float kWaitBeforeDescent = 2;
    static constexpr float kDescentSeconds = 7;

    // Builds the thread and the body under this object and hides it.
    void Build();
    // Shows the spider at the world origin and lets it down to `target` (vertically) later.
    void InitAnimSpider(engine::SceneObject& target, bool portrait);
    void Hide();
    [[nodiscard]] bool IsAnimating() const;

  private:
    engine::SceneObject* body_ = nullptr;
    std::vector<engine::TweenHandle> tweens_;
};

}  // namespace Morvik::Spider::Cinematic
