#pragma once
// SceneObjectUtils: the screen size and camera aspect the board and HUD lay out with, taken
// once and kept for the run (whatever the orientation later becomes).
#include "engine/math.h"

namespace Morvik::Spider::Assets {

class SceneObjectUtils {
  public:
    // (shorter side, longer side) in pixels of the screen when first asked.
    [[nodiscard]] static engine::Vec2 ScreenSize();
    // The main camera's aspect when first asked, at most 1.
    [[nodiscard]] static float CameraAspect();
    static void ResetCameraAspect() { cameraAspect = -1; }
    // Forgets both values (tests).
    static void Reset() {
        _ScreenSize = {};
        cameraAspect = -1;
    }

  private:
    static inline engine::Vec2 _ScreenSize{};
    static inline float cameraAspect = -1;
};

}  // namespace Morvik::Spider::Assets
