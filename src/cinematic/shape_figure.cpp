/*
 * Places markers evenly on a circle whose centre and radius come from two bound scene objects.
 * Bind has to come before InitItem, which does nothing until both are set.
 */
#include "cinematic/shape_figure.h"

#include <cmath>

#include "engine/scene_object.h"

namespace Morvik::Spider::Cinematic {

namespace {
constexpr float kDegToRad = 3.14159265f / 180.0f;

// The vector turned by `degrees` counter-clockwise (y up).
engine::Vec2 RotateVectorByAngle(engine::Vec2 v, float degrees) {
    const float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The point `distance` from `from` along `direction`.
engine::Vec2 GetPointByVectorAndDistanceV2(engine::Vec2 from, engine::Vec2 direction,
                                           float distance) {
    const float length = std::hypot(direction.x, direction.y);
    // A zero direction cannot be normalised; returning the start avoids dividing by zero.
    if (length <= 0)
        return from;
    return {from.x + direction.x / length * distance, from.y + direction.y / length * distance};
}
}  // namespace

void ShapeFigure::Bind(engine::SceneObject& posStart, engine::SceneObject& midPos,
                       engine::Template rectItem) {
    _posStart = &posStart;
    _midPos = &midPos;
    _rectItem = std::move(rectItem);
}

// Turns the arm from the centre to the start object and keeps its length. With the centre at (0,
// 0) and the start at (0, 100), -90 gives (100, 0).
engine::Vec2 ShapeFigure::GetPosSpawnWithRot(float rot) const {
    const engine::Vec3 start = _posStart->Transform().LocalPosition();
    const engine::Vec3 mid = _midPos->Transform().LocalPosition();
    const engine::Vec2 arm{start.x - mid.x, start.y - mid.y};
    const float distance = std::hypot(arm.x, arm.y);
    return GetPointByVectorAndDistanceV2({mid.x, mid.y}, RotateVectorByAngle(arm, rot), distance);
}

void ShapeFigure::InitItem() {
    // Existing markers are kept, so a repeated call adds no duplicates.
    if (!_listTarget.empty() || _totalItem <= 0 || !_posStart || !_midPos)
        return;
    for (int i = 0; i < _totalItem; ++i) {
        // The negative step runs clockwise from the start object: four items use 0, -90, -180 and
        // -270 degrees.
        const engine::Vec2 at =
            GetPosSpawnWithRot(-360.0f / static_cast<float>(_totalItem) * static_cast<float>(i));
        engine::SceneObject& marker = GetScene().Instantiate(_rectItem, &Object());
        marker.Transform().SetLocalPosition({at.x, at.y, 0});
        _listTarget.push_back(&marker);
    }
}

}  // namespace Morvik::Spider::Cinematic
