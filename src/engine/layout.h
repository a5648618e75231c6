#pragma once
// Layout groups: place the active children of an object in a column, a row or a grid.
//
//   LayoutGroup       padding, spacing, child alignment; MarkDirty, ApplyNow (forced update)
//   VerticalLayout    top to bottom (or bottom to top when reversed)
//   HorizontalLayout  left to right (or right to left when reversed)
//   GridLayout        fixed cell size, start corner, start axis, fixed row or column count
//   LayoutIgnore      a child carrying it is left out
//   RunLayouts        the frame loop's layout phase
//
// A group recomputes only when marked dirty: by a child added, removed, reordered, shown or
// hidden, by a size change of a child or of the group, or by a change of its settings. The frame
// loop runs layouts after scripts, sequences and tweens and before drawing, so a position read
// one frame later sees the new layout; ApplyNow places the children at once.
//
// Layouts and tweens: a group never moves a child while a position tween (move, anchor move,
// punch) plays on that child. The child keeps its slot, the tween decides where it is, and when
// the tween ends the group is marked dirty and places the child in its slot. A group places its
// children by setting their anchors to its top-left corner and their anchored positions.
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class SceneObject;
class Scene;

enum class Alignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
  public:
    [[nodiscard]] const Padding& GetPadding() const { return padding_; }
    void SetPadding(Padding padding) {
        padding_ = padding;
        MarkDirty();
    }
    [[nodiscard]] Alignment ChildAlignment() const { return alignment_; }
    void SetChildAlignment(Alignment alignment) {
        alignment_ = alignment;
        MarkDirty();
    }

    // Makes the group's own rectangle as wide and / or as tall as its children need (with the
    // padding), e.g. the content of a scroll view that grows with its list.
    void SetFitToChildren(bool width, bool height) {
        fitWidth_ = width;
        fitHeight_ = height;
        MarkDirty();
    }

    void MarkDirty() { dirty_ = true; }
    [[nodiscard]] bool IsDirty() const { return dirty_; }
    // Places the children now, whatever the dirty flag says.
    void ApplyNow();

  protected:
    void OnCreated() override;
    void OnEnabled() override { MarkDirty(); }
    void OnDestroyed() override;

    // Offsets measured from the group's top-left corner, x right and y down.
    struct Slot {
        Vec2 offset;
        Vec2 size;
    };
    // Fills one slot per child, in child order; `inner` is the size inside the padding.
    virtual void Arrange(const std::vector<SceneObject*>& children, Vec2 inner,
                         std::vector<Slot>& slots) const = 0;
    // Whether the group sets its children's sizes (grids do).
    [[nodiscard]] virtual bool ControlsSize() const { return false; }
    [[nodiscard]] Vec2 AlignFactors() const;
    [[nodiscard]] static Vec2 Extent(const std::vector<Slot>& slots);

    Padding padding_;
    Alignment alignment_ = Alignment::UpperLeft;

  private:
    bool dirty_ = true;
    bool fitWidth_ = false;
    bool fitHeight_ = false;
};

class LinearLayout : public LayoutGroup {
  public:
    [[nodiscard]] float Spacing() const { return spacing_; }
    void SetSpacing(float spacing) {
        spacing_ = spacing;
        MarkDirty();
    }
    void SetReverse(bool reverse) {
        reverse_ = reverse;
        MarkDirty();
    }
    // Stretches every child across the group (width of a column, height of a row).
    void SetStretchCross(bool stretch) {
        stretchCross_ = stretch;
        MarkDirty();
    }

  protected:
    explicit LinearLayout(bool vertical) : vertical_(vertical) {}
    void Arrange(const std::vector<SceneObject*>& children, Vec2 inner,
                 std::vector<Slot>& slots) const override;
    [[nodiscard]] bool ControlsSize() const override { return stretchCross_; }

  private:
    bool vertical_;
    bool reverse_ = false;
    bool stretchCross_ = false;
    float spacing_ = 0;
};

class VerticalLayout : public LinearLayout {
  public:
    VerticalLayout() : LinearLayout(true) {}
};

class HorizontalLayout : public LinearLayout {
  public:
    HorizontalLayout() : LinearLayout(false) {}
};

enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class Axis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class GridLayout : public LayoutGroup {
  public:
    void SetCellSize(Vec2 size) {
        cellSize_ = size;
        MarkDirty();
    }
    void SetSpacing(Vec2 spacing) {
        spacing_ = spacing;
        MarkDirty();
    }
    void SetStartCorner(Corner corner) {
        corner_ = corner;
        MarkDirty();
    }
    void SetStartAxis(Axis axis) {
        axis_ = axis;
        MarkDirty();
    }
    void SetConstraint(GridConstraint constraint, int count = 1) {
        constraint_ = constraint;
        count_ = count < 1 ? 1 : count;
        MarkDirty();
    }

  protected:
    void Arrange(const std::vector<SceneObject*>& children, Vec2 inner,
                 std::vector<Slot>& slots) const override;
    [[nodiscard]] bool ControlsSize() const override { return true; }

  private:
    Vec2 cellSize_{100, 100};
    Vec2 spacing_{0, 0};
    Corner corner_ = Corner::UpperLeft;
    Axis axis_ = Axis::Horizontal;
    GridConstraint constraint_ = GridConstraint::Flexible;
    int count_ = 1;
};

class LayoutIgnore : public Component {};

// The layout phase: canvas scalers, then every dirty group, parents before children.
void RunLayouts(Scene& scene);

}  // namespace engine
