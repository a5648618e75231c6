/*
 * Measures the screen and the main camera once and answers from static fields afterwards; while no
 * scene runs nothing is stored, so the next call tries again.
 */
#include "assets/scene_object_utils.h"

#include <algorithm>

#include "engine/camera.h"
#include "engine/scene.h"
#include "engine/screen.h"

namespace Morvik::Spider::Assets {

engine::Vec2 SceneObjectUtils::ScreenSize() {
    if (_ScreenSize.x == 0 && _ScreenSize.y == 0) {
        if (auto* scene = engine::Scene::Current()) {
            const auto w = static_cast<float>(scene->GetScreen().Width());
            const auto h = static_cast<float>(scene->GetScreen().Height());
            // Sorting the sides makes 1920 x 1080 and 1080 x 1920 both give {1080, 1920}.
            _ScreenSize = {std::min(w, h), std::max(w, h)};
        }
    }
    return _ScreenSize;
}

float SceneObjectUtils::CameraAspect() {
    if (cameraAspect == -1) {
        if (auto* scene = engine::Scene::Current()) {
            float aspect = scene->MainCamera().Aspect();
            // A landscape aspect is inverted: 16:9, about 1.78, becomes 0.5625.
            if (aspect > 1)
                aspect = 1 / aspect;
            cameraAspect = aspect;
        }
    }
    // The fallback of 1 is returned without being stored, so a later call can still measure.
    return cameraAspect == -1 ? 1.0f : cameraAspect;
}

}  // namespace Morvik::Spider::Assets
