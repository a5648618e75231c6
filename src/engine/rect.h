#pragma once
// Rectangles in local or world units (y up) and the anchored-rectangle arithmetic.
//
//   Rect                    x, y (bottom left), width, height
//   AnchoredRect            anchors, pivot, anchored position and size delta of a rectangle
//   AnchoredRect::Size      the rectangle's size inside a parent of a given size
//   AnchoredRect::LocalPosition  where its pivot lies in the parent's space
//   Offsets                 edges relative to the anchors (offsetMin / offsetMax)
#include "engine/math.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    [[nodiscard]] Vec2 Min() const { return {x, y}; }
    [[nodiscard]] Vec2 Max() const { return {x + width, y + height}; }
    [[nodiscard]] Vec2 Center() const { return {x + width / 2, y + height / 2}; }
    [[nodiscard]] Vec2 Size() const { return {width, height}; }
    [[nodiscard]] bool Contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    // Touching edges do not count as overlapping.
    [[nodiscard]] bool Overlaps(const Rect& o) const {
        return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
    static Rect FromMinMax(Vec2 mn, Vec2 mx) { return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// The placement of a rectangle relative to its parent's rectangle. Anchors are fractions of the
// parent's rectangle; when min and max anchors differ the rectangle stretches with the parent.
struct AnchoredRect {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};  // pivot relative to the anchor reference point
    Vec2 sizeDelta{100, 100};     // size minus the distance between the anchors

    [[nodiscard]] Vec2 Size(Vec2 parentSize) const {
        return Scale(parentSize, anchorMax - anchorMin) + sizeDelta;
    }
    // The pivot's position in the parent's local space, whose origin is the parent's pivot.
    [[nodiscard]] Vec2 LocalPosition(const Rect& parentRect) const {
        const Vec2 anchorRef =
            parentRect.Min() +
            Scale(parentRect.Size(), anchorMin + Scale(anchorMax - anchorMin, pivot));
        return anchorRef + anchoredPosition;
    }
    // Inverse of LocalPosition: the anchored position that puts the pivot at `local`.
    [[nodiscard]] Vec2 AnchoredFromLocal(Vec2 local, const Rect& parentRect) const {
        const Vec2 anchorRef =
            parentRect.Min() +
            Scale(parentRect.Size(), anchorMin + Scale(anchorMax - anchorMin, pivot));
        return local - anchorRef;
    }
    // The rectangle in its own local space (origin at the pivot).
    [[nodiscard]] Rect LocalRect(Vec2 parentSize) const {
        const Vec2 size = Size(parentSize);
        return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    }

    [[nodiscard]] Vec2 OffsetMin() const { return anchoredPosition - Scale(sizeDelta, pivot); }
    [[nodiscard]] Vec2 OffsetMax() const {
        return anchoredPosition + Scale(sizeDelta, Vec2{1, 1} - pivot);
    }
    void SetOffsetMin(Vec2 value) {
        const Vec2 offset = value - OffsetMin();
        sizeDelta = sizeDelta - offset;
        anchoredPosition = anchoredPosition + Scale(offset, Vec2{1, 1} - pivot);
    }
    void SetOffsetMax(Vec2 value) {
        const Vec2 offset = value - OffsetMax();
        sizeDelta = sizeDelta + offset;
        anchoredPosition = anchoredPosition + Scale(offset, pivot);
    }
    // Moves the pivot without moving the rectangle (Unity's editor behaviour).
    void SetPivotKeepingRect(Vec2 newPivot, Vec2 parentSize) {
        const Vec2 size = Size(parentSize);
        anchoredPosition = anchoredPosition + Scale(newPivot - pivot, size) -
                           Scale(Scale(parentSize, anchorMax - anchorMin), newPivot - pivot);
        pivot = newPivot;
    }
};

}  // namespace engine
