#pragma once
// 2-D overlap queries over boxes taken from object rectangles.
//
//   OverlapBox        marks an object as a box for the queries (its rectangle's world bounds,
//                     optionally grown or shrunk by `Inset`)
//   OverlapFilter     a mask of layers and an optional tag
//   Overlap::Area     the boxes overlapping a world rectangle, nearest centre first
//   Overlap::Point    the boxes containing a world point, nearest centre first
//   Overlap::Of       the boxes overlapping another object's rectangle (itself excluded)
#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/rect.h"

namespace engine {

class Scene;
class SceneObject;

class OverlapBox : public Component {
  public:
    // Positive shrinks the box on every side, negative grows it (world units).
    void SetInset(float inset) { inset_ = inset; }
    [[nodiscard]] Rect WorldBox() const;

  private:
    float inset_ = 0;
};

struct OverlapFilter {
    std::uint32_t layerMask = 0xFFFFFFFFu;
    std::string tag;  // empty: any tag
};

namespace Overlap {
[[nodiscard]] std::vector<SceneObject*> Area(Scene& scene, const Rect& world,
                                             const OverlapFilter& filter = {});
[[nodiscard]] std::vector<SceneObject*> Point(Scene& scene, Vec2 world,
                                              const OverlapFilter& filter = {});
[[nodiscard]] std::vector<SceneObject*> Of(SceneObject& object, const OverlapFilter& filter = {});
}  // namespace Overlap

}  // namespace engine
