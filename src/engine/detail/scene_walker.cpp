/*
 * Flattens the scene tree into a list of GraphicRecords that drawing and hit testing both read.
 * WalkScene empties the list, orders the root objects and hands each to Visit, which recurses with
 * its own copy of WalkState, so opacity, gating and clip gathered on one branch don't leak into
 * its siblings. EmitDrawList replays the records in order, and HitsRecord tests one point against
 * one record. Records hold raw pointers into the scene, so they must not outlive the objects they
 * were taken from.
 */
#include "engine/detail/scene_walker.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/graphics.h"
#include "engine/scene.h"

namespace engine::detail {

namespace {

struct WalkState {
    RectTransform::Resolved resolved;
    float alpha = 1;
    bool clipped = false;
    ScreenRect clip;
    bool blocks = true;
    bool interactable = true;
};

// Rectangles that don't overlap give a zero size, not a negative one: {0,0,10,10} with {20,0,5,5}
// becomes {20,0,0,5}, which EmitDrawList then skips.
ScreenRect Intersect(const ScreenRect& a, const ScreenRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// All four corners are mapped because a rotation can make any of them the outermost. The result is
// the upright box around the rotated rectangle, so a rotated mask clips to that box.
ScreenRect ScreenBounds(const Affine2& toScreen, const Rect& r) {
    const Vec2 c[4] = {toScreen.Apply({r.x, r.y}), toScreen.Apply({r.x + r.width, r.y}),
                       toScreen.Apply({r.x, r.y + r.height}),
                       toScreen.Apply({r.x + r.width, r.y + r.height})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // Edges are rounded, not the size, so rectangles that share an edge still meet: 10.4 to 20.6
    // becomes 10 to 21, width 11.
    const int ix0 = static_cast<int>(std::lround(x0)), iy0 = static_cast<int>(std::lround(y0));
    return {ix0, iy0, static_cast<int>(std::lround(x1)) - ix0,
            static_cast<int>(std::lround(y1)) - iy0};
}

void Visit(SceneObject& object, const WalkState& parent, const Affine2& camera,
           std::vector<GraphicRecord>& out) {
    if (!object.ActiveInHierarchy())
        return;
    WalkState state = parent;
    state.resolved = object.Transform().ResolveUnder(parent.resolved);
    const Affine2 toScreen = camera * state.resolved.world;
    // Groups get a pass of their own before any graphic is recorded, so a group also affects
    // graphics on its own object whatever the component order. Nested alphas multiply: 0.5 inside
    // 0.5 gives 0.25.
    for (const auto& c : object.Components()) {
        if (auto* group = dynamic_cast<OpacityGroup*>(c.get()); group && group->Enabled()) {
            state.alpha *= group->Alpha();
            state.blocks = state.blocks && group->BlocksInput();
            state.interactable = state.interactable && group->Interactable();
        }
    }
    for (const auto& c : object.Components()) {
        auto* graphic = dynamic_cast<Graphic*>(c.get());
        if (!graphic || !graphic->IsActiveAndEnabled())
            continue;
        GraphicRecord r;
        r.graphic = graphic;
        r.object = &object;
        r.toScreen = toScreen;
        r.rect = state.resolved.localRect;
        r.alpha = state.alpha;
        r.clipped = state.clipped;
        r.clip = state.clip;
        r.blocksInput = state.blocks;
        r.interactable = state.interactable;
        out.push_back(r);
    }
    // Applied after the object's own graphics were recorded, so a mask clips its children but not
    // itself. A nested mask can only narrow the clip.
    if (auto* mask = object.GetComponent<RectMask>(); mask && mask->Enabled()) {
        const ScreenRect bounds = ScreenBounds(toScreen, state.resolved.localRect);
        state.clip = state.clipped ? Intersect(state.clip, bounds) : bounds;
        state.clipped = true;
    }
    for (const auto& child : object.Children())
        Visit(*child, state, camera, out);
}

int SortingOrderOf(const SceneObject& root) {
    const Canvas* canvas = root.GetComponent<Canvas>();
    return canvas ? canvas->SortingOrder() : 0;
}

}  // namespace

void WalkScene(Scene& scene, std::vector<GraphicRecord>& out) {
    out.clear();
    std::vector<SceneObject*> roots;
    for (const auto& child : scene.Root().Children())
        roots.push_back(child.get());
    // Roots without a Canvas count as order 0; stability keeps sibling order among equals.
    std::stable_sort(roots.begin(), roots.end(), [](const SceneObject* a, const SceneObject* b) {
        return SortingOrderOf(*a) < SortingOrderOf(*b);
    });
    WalkState top;
    top.resolved = scene.Root().Transform().Resolve();
    const Affine2 camera = scene.MainCamera().WorldToScreenMatrix();
    for (SceneObject* root : roots)
        Visit(*root, top, camera, out);
}

void EmitDrawList(const std::vector<GraphicRecord>& records, DrawList& out) {
    for (const GraphicRecord& r : records) {
        DrawContext ctx;
        ctx.toScreen = r.toScreen;
        ctx.rect = r.rect;
        ctx.alpha = r.alpha;
        ctx.clipped = r.clipped;
        ctx.clip = r.clip;
        if (r.clipped && (r.clip.w <= 0 || r.clip.h <= 0))
            continue;
        r.graphic->Emit(ctx, out);
    }
}

bool HitsRecord(const GraphicRecord& r, Vec2 screen) {
    if (r.clipped) {
        const ScreenRect& c = r.clip;
        if (screen.x < c.x || screen.x > c.x + c.w || screen.y < c.y || screen.y > c.y + c.h) {
            return false;
        }
    }
    const Affine2& m = r.toScreen;
    if (m.a * m.d - m.b * m.c == 0)
        return false;  // scaled to nothing
    // The point goes back into local space, so HitTest can compare it with the unrotated
    // rectangle.
    const Vec2 local = m.Inverse().Apply(screen);
    return r.graphic->HitTest(local, r.rect);
}

}  // namespace engine::detail
