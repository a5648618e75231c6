/*
 * Answers overlap queries by walking every OverlapBox under the scene root on each call, with no
 * spatial index or cache. Area, Point and Of differ only in the centre, the excluded object and
 * the rectangle test they hand to Query, which filters, tests and sorts.
 */
#include "engine/overlap.h"

#include <algorithm>

#include "engine/scene.h"

namespace engine {

Rect OverlapBox::WorldBox() const {
    Rect r = Object().Transform().WorldBounds();
    r.x += inset_;
    r.y += inset_;
    // Both sides lose the inset, so 100 wide with inset 10 becomes 80. The clamp stops a large
    // inset from making the size negative.
    r.width = std::max(0.0f, r.width - 2 * inset_);
    r.height = std::max(0.0f, r.height - 2 * inset_);
    return r;
}

namespace {

bool Passes(const SceneObject& o, const OverlapFilter& f) {
    // The layer is a bit number and must be 0 to 31 for the shift to be defined; layer 3 tests
    // mask bit 8.
    if ((f.layerMask & (1u << o.Layer())) == 0)
        return false;
    return f.tag.empty() || o.Tag() == f.tag;
}

template <typename Test>
std::vector<SceneObject*> Query(Scene& scene, Vec2 centre, const OverlapFilter& filter,
                                const SceneObject* exclude, Test&& test) {
    std::vector<OverlapBox*> boxes;
    scene.Root().GetComponentsInChildren(boxes);
    std::vector<std::pair<float, SceneObject*>> hits;
    for (OverlapBox* box : boxes) {
        if (!box->IsActiveAndEnabled())
            continue;
        SceneObject& o = box->Object();
        if (&o == exclude || !Passes(o, filter))
            continue;
        const Rect r = box->WorldBox();
        if (!test(r))
            continue;
        // Distance runs to the centre of the inset box. An object is added once for each of its
        // boxes that passes.
        hits.emplace_back(Length(r.Center() - centre), &o);
    }
    // Stable, so equally distant boxes keep the order in which they were collected.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<SceneObject*> out;
    out.reserve(hits.size());
    for (auto& [d, o] : hits)
        out.push_back(o);
    return out;
}

}  // namespace

namespace Overlap {

std::vector<SceneObject*> Area(Scene& scene, const Rect& world, const OverlapFilter& filter) {
    return Query(scene, world.Center(), filter, nullptr,
                 [&](const Rect& r) { return r.Overlaps(world); });
}

std::vector<SceneObject*> Point(Scene& scene, Vec2 world, const OverlapFilter& filter) {
    return Query(scene, world, filter, nullptr, [&](const Rect& r) { return r.Contains(world); });
}

std::vector<SceneObject*> Of(SceneObject& object, const OverlapFilter& filter) {
    // Uses the object's plain bounds; an inset on its own OverlapBox plays no part here.
    const Rect world = object.Transform().WorldBounds();
    return Query(object.GetScene(), world.Center(), filter, &object,
                 [&](const Rect& r) { return r.Overlaps(world); });
}

}  // namespace Overlap

}  // namespace engine
