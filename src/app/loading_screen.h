#pragma once
// The loading screen of the first scene: background, logo, a turning loading mark, the maker's
// notice line and the plain "Loading" text, on a canvas above everything else.
#include "app/boot_game.h"

namespace engine {
class Scene;
}

namespace Morvik::Spider {

class LoadingScreen {
  public:
    static constexpr int kSortingOrder = 100;
    [[nodiscard]] static BootGame::Parts Build(engine::Scene& scene);
};

// Turns the loading mark.
class LoadingSpinner final : public engine::Component {
  public:
    static constexpr float kDegreesPerSecond = -270;

  protected:
    void OnFrame() override;
};

}  // namespace Morvik::Spider
