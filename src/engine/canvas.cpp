/*
 * Keeps each canvas registered with its scene between creation and destruction, and fits a canvas
 * to the screen. Apply gets a factor from ScaleFactor, scales the transform by it and divides the
 * screen size by it, so the two cancel out to the full screen.
 */
#include "engine/canvas.h"

#include <cmath>

#include "engine/camera.h"
#include "engine/scene.h"
#include "engine/screen.h"

namespace engine {

void Canvas::OnCreated() {
    GetScene().RegisterCanvas(this);
}

void Canvas::OnDestroyed() {
    GetScene().UnregisterCanvas(this);
}

float CanvasScaler::ScaleFactor(Vec2 screen) const {
    if (mode_ == ScaleMode::ConstantPixelSize)
        return constantFactor_ > 0 ? constantFactor_ : 1;
    if (reference_.x <= 0 || reference_.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1;
    // Blending logarithms keeps a 2x wider and 2x taller screen symmetric around 1.
    const float logWidth = std::log2(screen.x / reference_.x);
    const float logHeight = std::log2(screen.y / reference_.y);
    // A screen twice the reference width and of equal height gives logarithms 1 and 0; match 0.5
    // then yields 2^0.5, about 1.41.
    return std::pow(2.0f, Lerp(logWidth, logHeight, match_));
}

void CanvasScaler::Apply(const Screen& screen, const Camera& camera) {
    const Vec2 size{static_cast<float>(screen.Width()), static_cast<float>(screen.Height())};
    const float factor = ScaleFactor(size);
    RectTransform& t = Transform();
    // Dividing by the camera's pixels per unit cancels its zoom, so the canvas still covers the
    // screen.
    const float worldScale = factor / camera.PixelsPerUnit();
    if (!(t.LocalScale() == Vec3{worldScale, worldScale, 1}))
        t.SetLocalScale({worldScale, worldScale, 1});
    const Vec2 canvasSize = size / factor;
    if (!(t.SizeDelta() == canvasSize) || !(t.AnchorMin() == Vec2{0.5f, 0.5f}) ||
        !(t.AnchorMax() == Vec2{0.5f, 0.5f})) {
        t.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        t.SetSizeDelta(canvasSize);
    }
    if (!(t.AnchoredPosition() == camera.Center()))
        t.SetAnchoredPosition(camera.Center());
}

}  // namespace engine
