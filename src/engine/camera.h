#pragma once
// The main camera: an orthographic view whose world origin is the centre of the screen, y up.
// One world unit is `PixelsPerUnit` screen pixels (1 by default, so canvases and world objects
// share units until a game zooms).
#include "engine/math.h"
#include "engine/screen.h"

namespace engine {

class Camera {
  public:
    explicit Camera(const Screen& screen) : screen_(screen) {}

    [[nodiscard]] float PixelsPerUnit() const { return pixelsPerUnit_; }
    void SetPixelsPerUnit(float ppu) { pixelsPerUnit_ = ppu > 0 ? ppu : 1; }
    // The world point shown at the screen's centre.
    [[nodiscard]] Vec2 Center() const { return center_; }
    void SetCenter(Vec2 center) { center_ = center; }
    // Short side over long side, at most 1.
    [[nodiscard]] float Aspect() const {
        const float w = static_cast<float>(screen_.Width()),
                    h = static_cast<float>(screen_.Height());
        if (w <= 0 || h <= 0)
            return 1;
        return w < h ? w / h : h / w;
    }

    // World -> screen pixels (origin top left, y down).
    [[nodiscard]] Affine2 WorldToScreenMatrix() const {
        const float k = pixelsPerUnit_;
        const float cx = screen_.Width() / 2.0f, cy = screen_.Height() / 2.0f;
        return {k, 0, 0, -k, cx - center_.x * k, cy + center_.y * k};
    }
    [[nodiscard]] Vec2 WorldToScreen(Vec3 world) const {
        return WorldToScreenMatrix().Apply(world.XY());
    }
    [[nodiscard]] Vec3 ScreenToWorld(Vec2 screen) const {
        return {WorldToScreenMatrix().Inverse().Apply(screen), 0};
    }

  private:
    const Screen& screen_;
    float pixelsPerUnit_ = 1;
    Vec2 center_{0, 0};
};

}  // namespace engine
