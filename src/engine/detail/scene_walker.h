#pragma once
// The walk over the scene shared by drawing and pointer hit tests: every active graphic in
// drawing order with its local-to-screen map, rectangle, opacity, clip and input gating.
#include <vector>

#include "engine/draw_list.h"
#include "engine/math.h"
#include "engine/rect.h"

namespace engine {
class Scene;
class SceneObject;
class Graphic;
}  // namespace engine

namespace engine::detail {

struct GraphicRecord {
    Graphic* graphic = nullptr;
    SceneObject* object = nullptr;
    Affine2 toScreen;
    Rect rect;
    float alpha = 1;
    bool clipped = false;
    ScreenRect clip;
    bool blocksInput = true;   // no opacity group above lets the pointer through
    bool interactable = true;  // no opacity group above is non-interactable
};

// Root objects in canvas sorting order (stable), then depth first in sibling order.
void WalkScene(Scene& scene, std::vector<GraphicRecord>& out);
void EmitDrawList(const std::vector<GraphicRecord>& records, DrawList& out);
// Whether the screen point lies on the record's graphic (clip included).
[[nodiscard]] bool HitsRecord(const GraphicRecord& record, Vec2 screen);

}  // namespace engine::detail
