#pragma once
// Canvases: root objects that hold screen-space UI, and the scaler that sizes them.
//
//   Canvas         sorting order between canvases (higher draws later, on top, and is hit first)
//   CanvasScaler   scale with screen size: a reference resolution and a width/height match
//                  weight, both changeable at run time; or a constant pixel size
//
// The canvas's rectangle is the screen divided by the scale factor, centred on the world origin
// (the screen centre). Scalers run at the start of the layout phase, so a screen change is seen
// by every layout in the same frame.
#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class Screen;
class Camera;

class Canvas : public Component {
  public:
    [[nodiscard]] int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

  protected:
    void OnCreated() override;
    void OnDestroyed() override;

  private:
    int sortingOrder_ = 0;
};

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class CanvasScaler : public Component {
  public:
    [[nodiscard]] ScaleMode Mode() const { return mode_; }
    void SetMode(ScaleMode mode) { mode_ = mode; }
    [[nodiscard]] Vec2 ReferenceResolution() const { return reference_; }
    void SetReferenceResolution(Vec2 reference) { reference_ = reference; }
    // 0 matches the width, 1 the height, between blends them (on a logarithmic scale).
    [[nodiscard]] float MatchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float match) { match_ = Clamp01(match); }
    void SetScaleFactor(float factor) { constantFactor_ = factor; }

    [[nodiscard]] float ScaleFactor(Vec2 screenSize) const;
    // Sizes and scales the canvas object for the screen.
    void Apply(const Screen& screen, const Camera& camera);

  private:
    ScaleMode mode_ = ScaleMode::ScaleWithScreenSize;
    Vec2 reference_{1080, 1920};
    float match_ = 0;
    float constantFactor_ = 1;
};

}  // namespace engine
