#pragma once
// The placement of a scene object: every object has one, the way every object of a UI scene has
// an anchored rectangle.
//
//   rectangle     anchors, pivot, anchored position, size delta, offsets, Size, LocalRect
//   local         LocalPosition (pivot in the parent's space), LocalRotationZ (degrees), LocalScale
//   world         Position, RotationZ, LossyScale, WorldMatrix, TransformPoint and its inverse
//   corners       WorldCorners, WorldBounds (axis-aligned box of the corners)
//
// Units are world units with y up. Under a canvas they are the canvas's reference units; the main
// camera (camera.h) maps world units to screen pixels. A root object's parent rectangle has zero
// size at the world origin, so for it the anchored position is the local position.
#include <array>

#include "engine/math.h"
#include "engine/rect.h"

namespace engine {

class SceneObject;

class RectTransform {
  public:
    explicit RectTransform(SceneObject& owner) : owner_(owner) {}
    RectTransform(const RectTransform&) = delete;
    RectTransform& operator=(const RectTransform&) = delete;

    // --- rectangle ---
    [[nodiscard]] const AnchoredRect& Anchored() const { return rect_; }
    void SetAnchored(const AnchoredRect& rect);
    [[nodiscard]] Vec2 AnchorMin() const { return rect_.anchorMin; }
    [[nodiscard]] Vec2 AnchorMax() const { return rect_.anchorMax; }
    [[nodiscard]] Vec2 Pivot() const { return rect_.pivot; }
    [[nodiscard]] Vec2 AnchoredPosition() const { return rect_.anchoredPosition; }
    [[nodiscard]] Vec2 SizeDelta() const { return rect_.sizeDelta; }
    [[nodiscard]] Vec2 OffsetMin() const { return rect_.OffsetMin(); }
    [[nodiscard]] Vec2 OffsetMax() const { return rect_.OffsetMax(); }
    void SetAnchors(Vec2 min, Vec2 max);
    void SetAnchorMin(Vec2 v) { SetAnchors(v, rect_.anchorMax); }
    void SetAnchorMax(Vec2 v) { SetAnchors(rect_.anchorMin, v); }
    void SetPivot(Vec2 pivot);
    void SetAnchoredPosition(Vec2 position);
    void SetSizeDelta(Vec2 size);
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    // Sets the size along the axes by changing the size delta (Unity's SetSizeWithCurrentAnchors).
    void SetSize(Vec2 size);
    // Anchors stretched over the whole parent with no margins.
    void StretchToParent();
    // Layout groups only: sets the rectangle without marking the parent's layout dirty again.
    void PlaceByLayout(const AnchoredRect& rect);

    // The rectangle's size, given its parent's current size.
    [[nodiscard]] Vec2 Size() const;
    // The rectangle in local space: origin at the pivot.
    [[nodiscard]] Rect LocalRect() const;

    // --- local ---
    [[nodiscard]] Vec3 LocalPosition() const;
    void SetLocalPosition(Vec3 position);
    [[nodiscard]] float LocalRotationZ() const { return rotationZ_; }
    void SetLocalRotationZ(float degrees);
    [[nodiscard]] Vec3 LocalScale() const { return scale_; }
    void SetLocalScale(Vec3 scale);
    void SetLocalScale(float uniform) { SetLocalScale({uniform, uniform, uniform}); }

    // --- world ---
    [[nodiscard]] Vec3 Position() const;
    void SetPosition(Vec3 world);
    [[nodiscard]] float RotationZ() const;
    void SetRotationZ(float degrees);
    [[nodiscard]] Vec3 LossyScale() const;
    [[nodiscard]] Affine2 WorldMatrix() const;
    [[nodiscard]] Vec3 TransformPoint(Vec3 local) const;
    [[nodiscard]] Vec3 InverseTransformPoint(Vec3 world) const;

    // World corners in the order bottom-left, top-left, top-right, bottom-right.
    [[nodiscard]] std::array<Vec2, 4> WorldCorners() const;
    [[nodiscard]] Rect WorldBounds() const;

    // Internal: the world matrix and size in one walk up the tree.
    struct Resolved {
        Affine2 world;
        Vec2 size;
        Rect localRect;
    };
    [[nodiscard]] Resolved Resolve() const;
    // Same, for a child whose parent has already been resolved (the draw walk).
    [[nodiscard]] Resolved ResolveUnder(const Resolved& parent) const;

  private:
    [[nodiscard]] Rect ParentRect() const;
    void Changed(bool sizeChanged);

    SceneObject& owner_;
    AnchoredRect rect_;
    float z_ = 0;
    float rotationZ_ = 0;
    Vec3 scale_{1, 1, 1};
};

}  // namespace engine
