/*
 * Works out sizes, positions and world matrices of scene objects from an anchored rectangle, a
 * depth, a rotation and a scale. Nothing derived is cached: each query walks up to the root and
 * combines the values on the way back, so it reflects the latest setters at the cost of that walk.
 * Setters that touch size, anchors or pivot go through Changed, which marks layouts dirty; those
 * for position, rotation and scale only store their value.
 */
#include "engine/transform.h"

#include <algorithm>

#include "engine/scene_object.h"

namespace engine {

void RectTransform::SetAnchored(const AnchoredRect& rect) {
    rect_ = rect;
    Changed(true);
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    rect_.anchorMin = min;
    rect_.anchorMax = max;
    Changed(true);
}

void RectTransform::SetPivot(Vec2 pivot) {
    rect_.pivot = pivot;
    Changed(true);
}

// Marks no layout dirty, because neither this rectangle's size nor that of its descendants depends
// on its position. This keeps moving an object every frame cheap.
void RectTransform::SetAnchoredPosition(Vec2 position) {
    rect_.anchoredPosition = position;
}

void RectTransform::SetSizeDelta(Vec2 size) {
    // Setting the same size again stops here and causes no layout work.
    if (size == rect_.sizeDelta)
        return;
    rect_.sizeDelta = size;
    Changed(true);
}

void RectTransform::SetOffsetMin(Vec2 v) {
    rect_.SetOffsetMin(v);
    Changed(true);
}

void RectTransform::SetOffsetMax(Vec2 v) {
    rect_.SetOffsetMax(v);
    Changed(true);
}

void RectTransform::SetSize(Vec2 size) {
    const Vec2 parentSize = ParentRect().Size();
    // The anchors already supply a share of the parent's size, so only the rest goes into the
    // delta. With a parent 200 wide, anchors at 0.25 and 0.75 and a wanted width of 150, the delta
    // becomes 150 - 100 = 50.
    SetSizeDelta(size - Scale(parentSize, rect_.anchorMax - rect_.anchorMin));
}

void RectTransform::StretchToParent() {
    rect_.anchorMin = {0, 0};
    rect_.anchorMax = {1, 1};
    rect_.anchoredPosition = {0, 0};
    rect_.sizeDelta = {0, 0};
    Changed(true);
}

Vec2 RectTransform::Size() const {
    return rect_.Size(ParentRect().Size());
}

Rect RectTransform::LocalRect() const {
    return rect_.LocalRect(ParentRect().Size());
}

Rect RectTransform::ParentRect() const {
    if (!owner_.parent_)
        return {};
    // LocalRect asks for its own parent rectangle in turn, so this recurses up to the root.
    return owner_.parent_->transform_.LocalRect();
}

Vec3 RectTransform::LocalPosition() const {
    return {rect_.LocalPosition(ParentRect()), z_};
}

void RectTransform::SetLocalPosition(Vec3 position) {
    // Converts back through the current parent rectangle and anchors. If either changes later, the
    // anchored position stays and the local position shifts.
    rect_.anchoredPosition = rect_.AnchoredFromLocal(position.XY(), ParentRect());
    z_ = position.z;
}

void RectTransform::SetLocalRotationZ(float degrees) {
    rotationZ_ = degrees;
}

void RectTransform::SetLocalScale(Vec3 scale) {
    scale_ = scale;
}

RectTransform::Resolved RectTransform::Resolve() const {
    if (!owner_.parent_) {
        Resolved r;
        r.size = rect_.Size({0, 0});
        r.localRect = rect_.LocalRect({0, 0});
        // A root's parent rectangle has no size, so the anchored position serves directly as the
        // local one.
        r.world = Affine2::Compose(rect_.anchoredPosition, rotationZ_, scale_.XY());
        return r;
    }
    return ResolveUnder(owner_.parent_->transform_.Resolve());
}

RectTransform::Resolved RectTransform::ResolveUnder(const Resolved& parent) const {
    Resolved r;
    r.size = rect_.Size(parent.size);
    r.localRect = rect_.LocalRect(parent.size);
    const Vec2 local = rect_.LocalPosition(parent.localRect);
    // The parent's matrix stands on the left, so a point first gets this object's scale, rotation
    // and offset and then the parent's.
    r.world = parent.world * Affine2::Compose(local, rotationZ_, scale_.XY());
    return r;
}

Affine2 RectTransform::WorldMatrix() const {
    return Resolve().world;
}

Vec3 RectTransform::Position() const {
    // Depth lies outside the 2D matrix: the z values up the chain are simply added, untouched by
    // rotation or scale.
    float z = z_;
    for (const SceneObject* p = owner_.parent_; p; p = p->parent_)
        z += p->transform_.z_;
    const Affine2 m = WorldMatrix();
    return {m.tx, m.ty, z};
}

void RectTransform::SetPosition(Vec3 world) {
    if (!owner_.parent_) {
        SetLocalPosition(world);
        return;
    }
    const Affine2 parentWorld = owner_.parent_->transform_.WorldMatrix();
    // The parent's inverse turns the world point into the parent's space, the space
    // SetLocalPosition expects.
    const Vec2 local = parentWorld.Inverse().Apply(world.XY());
    const float parentZ = owner_.parent_->transform_.Position().z;
    SetLocalPosition({local, world.z - parentZ});
}

float RectTransform::RotationZ() const {
    return WorldMatrix().RotationDegrees();
}

void RectTransform::SetRotationZ(float degrees) {
    const float parentRotation =
        owner_.parent_ ? owner_.parent_->transform_.WorldMatrix().RotationDegrees() : 0.0f;
    // Stores the difference to the parent's world angle: 90 degrees under a parent turned by 30 is
    // kept as 60.
    rotationZ_ = degrees - parentRotation;
}

Vec3 RectTransform::LossyScale() const {
    // The matrix yields only the x and y scales, so z is multiplied up the chain by hand.
    float z = scale_.z;
    for (const SceneObject* p = owner_.parent_; p; p = p->parent_)
        z *= p->transform_.scale_.z;
    const Vec2 s = WorldMatrix().ScaleXY();
    return {s.x, s.y, z};
}

Vec3 RectTransform::TransformPoint(Vec3 local) const {
    return {WorldMatrix().Apply(local.XY()), Position().z + local.z};
}

Vec3 RectTransform::InverseTransformPoint(Vec3 world) const {
    return {WorldMatrix().Inverse().Apply(world.XY()), world.z - Position().z};
}

std::array<Vec2, 4> RectTransform::WorldCorners() const {
    const Resolved r = Resolve();
    const Rect& lr = r.localRect;
    return {r.world.Apply({lr.x, lr.y}), r.world.Apply({lr.x, lr.y + lr.height}),
            r.world.Apply({lr.x + lr.width, lr.y + lr.height}),
            r.world.Apply({lr.x + lr.width, lr.y})};
}

Rect RectTransform::WorldBounds() const {
    const auto corners = WorldCorners();
    // A rotated rectangle gets a larger box: a 2 by 2 square turned by 45 degrees has bounds about
    // 2.83 wide.
    Vec2 mn = corners[0], mx = corners[0];
    for (const Vec2& c : corners) {
        mn = {std::min(mn.x, c.x), std::min(mn.y, c.y)};
        mx = {std::max(mx.x, c.x), std::max(mx.y, c.y)};
    }
    return Rect::FromMinMax(mn, mx);
}

void RectTransform::PlaceByLayout(const AnchoredRect& rect) {
    // Position and pivot are left out of the comparison, since they do not change the size that
    // descendants stretch to.
    const bool sizeChanged = !(rect.sizeDelta == rect_.sizeDelta) ||
                             !(rect.anchorMin == rect_.anchorMin) ||
                             !(rect.anchorMax == rect_.anchorMax);
    rect_ = rect;
    if (sizeChanged)
        owner_.MarkSubtreeLayoutsDirty();
}

void RectTransform::Changed(bool sizeChanged) {
    if (!sizeChanged)
        return;
    // Stretching descendants change size with this rectangle, so their groups recompute too.
    owner_.MarkLayoutDirty();
    owner_.MarkSubtreeLayoutsDirty();
}

}  // namespace engine
