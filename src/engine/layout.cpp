/*
 * Places and sizes the children of layout groups. RunLayouts applies the canvas scalers, then
 * gathers the dirty groups and calls ApplyNow on them from the shallowest down, round after round
 * while work remains. ApplyNow picks the children that count, lets the subclass's Arrange turn
 * them into slots measured downwards from the top-left inside the padding, and converts those
 * slots into anchored positions, where y points up. Children and slots are matched by index, so an
 * Arrange must store its slots in child order even when it places them in another.
 */
#include "engine/layout.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "engine/tween.h"

namespace engine {

void LayoutGroup::OnCreated() {
    GetScene().RegisterLayout(this);
}

// The scene was handed a raw pointer in OnCreated, so it has to be withdrawn before the group goes
// away.
void LayoutGroup::OnDestroyed() {
    GetScene().UnregisterLayout(this);
}

// Turns the alignment into the share of free space left before the content: 0, 0.5 or 1 on each
// axis. This relies on the enum listing three columns per row: MiddleRight is 5, giving x = 5 % 3
// * 0.5 = 1 and y = 5 / 3 * 0.5 = 0.5.
Vec2 LayoutGroup::AlignFactors() const {
    const int index = static_cast<int>(alignment_);
    return {static_cast<float>(index % 3) * 0.5f, static_cast<float>(index / 3) * 0.5f};
}

void LayoutGroup::ApplyNow() {
    dirty_ = false;
    SceneObject& self = Object();
    std::vector<SceneObject*> children;
    for (const auto& child : self.Children()) {
        // Skipped children get no slot at all, so the others close up the gap.
        if (!child->ActiveSelf() || child->IsDestroyed())
            continue;
        if (child->GetComponent<LayoutIgnore>())
            continue;
        children.push_back(child.get());
    }
    const Vec2 size = self.Transform().Size();
    const Vec2 inner{size.x - padding_.left - padding_.right,
                     size.y - padding_.top - padding_.bottom};
    std::vector<Slot> slots;
    slots.reserve(children.size());
    Arrange(children, inner, slots);
    // The first Arrange shows how much room the children take. After a resize the slots are
    // computed again, because alignment, stretching and a flexible grid's column count depend on
    // the inner size. With no children the fitted size is the padding alone.
    if (fitWidth_ || fitHeight_) {
        const Vec2 need =
            Extent(slots) + Vec2{padding_.left + padding_.right, padding_.top + padding_.bottom};
        const Vec2 fitted{fitWidth_ ? need.x : size.x, fitHeight_ ? need.y : size.y};
        if (!(fitted == size)) {
            self.Transform().SetSize(fitted);
            const Vec2 innerNow{fitted.x - padding_.left - padding_.right,
                                fitted.y - padding_.top - padding_.bottom};
            slots.clear();
            Arrange(children, innerNow, slots);
        }
    }
    const TweenRunner& tweens = GetScene().Tweens();
    for (std::size_t i = 0; i < children.size() && i < slots.size(); ++i) {
        SceneObject& child = *children[i];
        // A moving child keeps its slot; the group is marked dirty again when the tween ends.
        if (tweens.IsMoving(child))
            continue;
        const Slot& slot = slots[i];
        AnchoredRect r = child.Transform().Anchored();
        const Vec2 childSize = ControlsSize() ? slot.size : child.Transform().Size();
        // Both anchors sit on the group's top-left corner, so a later change of the group's size
        // does not shift the reference point.
        r.anchorMin = r.anchorMax = {0, 1};
        if (ControlsSize())
            r.sizeDelta = slot.size;
        const Vec2 topLeft{padding_.left + slot.offset.x, padding_.top + slot.offset.y};
        // The anchored position locates the pivot, not the corner. A 100 x 50 child with a centred
        // pivot and its top-left at (10, 20) gets (10 + 50, -(20 + 25)) = (60, -45).
        r.anchoredPosition = {topLeft.x + childSize.x * r.pivot.x,
                              -(topLeft.y + childSize.y * (1 - r.pivot.y))};
        child.Transform().PlaceByLayout(r);
    }
    dirty_ = false;  // resizing itself to fit marked it dirty again
}

// Size of the box around the slots. It is measured from the smallest offset rather than from zero,
// so the shift that alignment adds cancels out.
Vec2 LayoutGroup::Extent(const std::vector<Slot>& slots) {
    if (slots.empty())
        return {0, 0};
    Vec2 mn = slots[0].offset, mx = slots[0].offset + slots[0].size;
    for (const Slot& s : slots) {
        mn = {std::min(mn.x, s.offset.x), std::min(mn.y, s.offset.y)};
        mx = {std::max(mx.x, s.offset.x + s.size.x), std::max(mx.y, s.offset.y + s.size.y)};
    }
    return mx - mn;
}

// Lines the children up along the main axis (y for a column, x for a row) and aligns each one
// separately across it.
void LinearLayout::Arrange(const std::vector<SceneObject*>& children, Vec2 inner,
                           std::vector<Slot>& slots) const {
    const Vec2 align = AlignFactors();
    const int main = vertical_ ? 1 : 0;
    auto axis = [](Vec2 v, int a) { return a == 0 ? v.x : v.y; };
    float total = 0;
    std::vector<Vec2> sizes;
    sizes.reserve(children.size());
    for (SceneObject* c : children) {
        Vec2 s = c->Transform().Size();
        if (stretchCross_)
            (vertical_ ? s.x : s.y) = vertical_ ? inner.x : inner.y;
        sizes.push_back(s);
        total += axis(s, main);
    }
    // Gaps lie only between children; the guard also keeps the unsigned size() - 1 from wrapping
    // when there are none.
    if (!children.empty())
        total += spacing_ * static_cast<float>(children.size() - 1);
    // Free space before the first child. Heights 100 and 50 with spacing 10 total 160; in 300 with
    // a factor of 0.5 the cursor starts at 70 and the second child at 180. If the children
    // overflow, this goes negative for centre and end alignment.
    float cursor = (axis(inner, main) - total) * axis(align, main);
    slots.resize(children.size());
    for (std::size_t k = 0; k < children.size(); ++k) {
        // k is the place along the line and i the child put there; storing by i keeps the slots in
        // child order when reversed.
        const std::size_t i = reverse_ ? children.size() - 1 - k : k;
        const Vec2 s = sizes[i];
        Slot slot;
        slot.size = s;
        if (vertical_) {
            slot.offset = {(inner.x - s.x) * align.x, cursor};
            cursor += s.y + spacing_;
        } else {
            slot.offset = {cursor, (inner.y - s.y) * align.y};
            cursor += s.x + spacing_;
        }
        slots[i] = slot;
    }
}

void GridLayout::Arrange(const std::vector<SceneObject*>& children, Vec2 inner,
                         std::vector<Slot>& slots) const {
    const int n = static_cast<int>(children.size());
    // Leaves the slots empty and keeps n at 1 or more for the clamps below, whose upper bound must
    // not fall under the lower.
    if (n == 0)
        return;
    int cols = 1, rows = 1;
    switch (constraint_) {
        case GridConstraint::FixedColumnCount:
            cols = count_;
            rows = (n + cols - 1) / cols;
            break;
        case GridConstraint::FixedRowCount:
            rows = count_;
            cols = (n + rows - 1) / rows;
            break;
        case GridConstraint::Flexible:
            if (axis_ == Axis::Horizontal) {
                // Three cells have only two gaps, so one spacing is added before dividing: width
                // 320, cell 100 and spacing 10 give 330 / 110 = 3. The small extra keeps rounding
                // from losing a column on an exact fit, and at least one column remains.
                cols = std::max(1, static_cast<int>(std::floor((inner.x + spacing_.x + 1e-3f) /
                                                               (cellSize_.x + spacing_.x))));
                rows = (n + cols - 1) / cols;
            } else {
                rows = std::max(1, static_cast<int>(std::floor((inner.y + spacing_.y + 1e-3f) /
                                                               (cellSize_.y + spacing_.y))));
                cols = (n + rows - 1) / rows;
            }
            break;
    }
    // Only the cells in use count when the block is aligned.
    if (axis_ == Axis::Horizontal) {
        // The other count is derived again by rounding up. Five children with four fixed columns
        // filled vertically have 2 rows, hence 3 columns in use.
        cols = std::clamp(cols, 1, n);
        rows = (n + cols - 1) / cols;
    } else {
        rows = std::clamp(rows, 1, n);
        cols = (n + rows - 1) / rows;
    }
    const Vec2 block{cols * cellSize_.x + (cols - 1) * spacing_.x,
                     rows * cellSize_.y + (rows - 1) * spacing_.y};
    const Vec2 align = AlignFactors();
    const Vec2 start{(inner.x - block.x) * align.x, (inner.y - block.y) * align.y};
    const bool fromRight = corner_ == Corner::UpperRight || corner_ == Corner::LowerRight;
    const bool fromBottom = corner_ == Corner::LowerLeft || corner_ == Corner::LowerRight;
    slots.resize(children.size());
    for (int i = 0; i < n; ++i) {
        // Cells are numbered from the upper left along the start axis, then mirrored for the other
        // corners. With 3 columns, child 3 is at column 0, row 1; from the right it moves to
        // column 2.
        int col = axis_ == Axis::Horizontal ? i % cols : i / rows;
        int row = axis_ == Axis::Horizontal ? i / cols : i % rows;
        if (fromRight)
            col = cols - 1 - col;
        if (fromBottom)
            row = rows - 1 - row;
        slots[i].size = cellSize_;
        slots[i].offset = {start.x + col * (cellSize_.x + spacing_.x),
                           start.y + row * (cellSize_.y + spacing_.y)};
    }
}

namespace {
int Depth(const SceneObject& o) {
    int d = 0;
    for (const SceneObject* p = o.Parent(); p; p = p->Parent())
        ++d;
    return d;
}
}  // namespace

void RunLayouts(Scene& scene) {
    for (Canvas* canvas : scene.Canvases()) {
        if (!canvas->IsActiveAndEnabled())
            continue;
        if (auto* scaler = canvas->Object().GetComponent<CanvasScaler>()) {
            if (scaler->Enabled())
                scaler->Apply(scene.GetScreen(), scene.MainCamera());
        }
    }
    // A group can change its children's sizes and so dirty their own groups: go on until
    // nothing is dirty, a few rounds at most (a cycle would be a fault in the scene).
    for (int round = 0; round < 8; ++round) {
        std::vector<std::pair<int, LayoutGroup*>> dirty;
        for (LayoutGroup* group : scene.Layouts()) {
            // A disabled or inactive group keeps its flag without holding up the loop, and is laid
            // out once it is active again.
            if (group->IsDirty() && group->IsActiveAndEnabled()) {
                dirty.emplace_back(Depth(group->Object()), group);
            }
        }
        if (dirty.empty())
            return;
        // Parents go first because placing them can resize a child group, which then arranges
        // itself in its new size within the same round.
        std::stable_sort(dirty.begin(), dirty.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [depth, group] : dirty) {
            // The flag may have been cleared since the list was built, by an ApplyNow made in
            // between.
            if (group->IsDirty())
                group->ApplyNow();
        }
    }
}

}  // namespace engine
