/*
 * Checks the geometry of the scene from the bottom up: anchored rectangles as plain arithmetic,
 * then transforms and the camera, then canvas scaling, and last the layout groups that place
 * children. No engine runs here, so RunLayouts stands in for the layout part of a frame, and a
 * change to a layout or scaler shows in positions after the next call. Layouts keep a dirty flag
 * and skip work while clean, which several tests rely on. The layout tests share a group of 300 x
 * 200 and read positions as offsets from its top-left corner.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/layout.h"
#include "engine/rect.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "engine/tween.h"

namespace engine {
namespace {

struct AnchorCase {
    const char* name;
    // The cases fill this in the order lower anchor, upper anchor, pivot, anchored position, size
    // delta.
    AnchoredRect rect;
    Vec2 size;      // expected size in a 400 x 200 parent
    Vec2 position;  // expected pivot position in the parent's space (origin at its centre)
    friend void PrintTo(const AnchorCase& c, std::ostream* os) { *os << c.name; }
};

class AnchoredRectMath : public ::testing::TestWithParam<AnchorCase> {};

TEST_P(AnchoredRectMath, SizeAndPositionInsideAParent) {
    const AnchorCase& c = GetParam();
    const Rect parent{-200, -100, 400, 200};
    // The size is the parent's share between the anchors plus the size delta. With margins: 400 *
    // 1 - 20 = 380 and 200 * 1 - 40 = 160. When both anchors are the same point, the delta is the
    // size.
    EXPECT_EQ(c.rect.Size(parent.Size()), c.size);
    // The position starts at the point between the anchors that the pivot picks, then adds the
    // anchored position. For the top-left case that is -200 + 5 = -195 and 100 - 5 = 95. For the
    // right half, pivot x 0 picks the left anchor, the middle of the parent, so x is 0.
    EXPECT_EQ(c.rect.LocalPosition(parent), c.position);
    // Local position and anchored position convert both ways.
    EXPECT_EQ(c.rect.AnchoredFromLocal(c.position, parent), c.rect.anchoredPosition);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnchoredRectMath,
    ::testing::Values(AnchorCase{"CentredFixed",
                                 {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {10, 20}, {50, 60}},
                                 {50, 60},
                                 {10, 20}},
                      AnchorCase{"TopLeftCornerPivotTopLeft",
                                 {{0, 1}, {0, 1}, {0, 1}, {5, -5}, {50, 60}},
                                 {50, 60},
                                 {-195, 95}},
                      AnchorCase{"StretchedWithMargins",
                                 {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}},
                                 {380, 160},
                                 {0, 0}},
                      AnchorCase{"StretchedAcrossTheTopBand",
                                 {{0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 30}},
                                 {400, 30},
                                 {0, 100}},
                      AnchorCase{"RightHalfPivotLeft",
                                 {{.5f, 0}, {1, 1}, {0, .5f}, {0, 0}, {0, 0}},
                                 {200, 200},
                                 {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnchoredRect, OffsetsMoveTheEdgesAndKeepTheOtherEdge) {
    AnchoredRect r;
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.sizeDelta = {0, 0};
    // Each setter changes both size and position so that the opposite edge stays put. After the
    // two calls the size is 400 - 10 - 30 = 360 by 200 - 20 - 40 = 140.
    r.SetOffsetMin({10, 20});
    r.SetOffsetMax({-30, -40});
    const Vec2 parent{400, 200};
    EXPECT_EQ(r.Size(parent), (Vec2{360, 140}));
    const Rect local = r.LocalRect(parent);
    // pos is the pivot in the parent's space and local is the rectangle measured from that pivot,
    // so their sum is an edge. The pivot cancels out, and the edge checks hold wherever it is.
    const Vec2 pos = r.LocalPosition({-200, -100, 400, 200});
    // The rectangle's edges in the parent: left 10 in, bottom 20 in, right 30 in, top 40 in.
    EXPECT_FLOAT_EQ(pos.x + local.x, -200 + 10);
    EXPECT_FLOAT_EQ(pos.y + local.y, -100 + 20);
    EXPECT_FLOAT_EQ(pos.x + local.x + local.width, 200 - 30);
    EXPECT_FLOAT_EQ(pos.y + local.y + local.height, 100 - 40);
    EXPECT_EQ(r.OffsetMin(), (Vec2{10, 20}));
    EXPECT_EQ(r.OffsetMax(), (Vec2{-30, -40}));
}

TEST(Transform, WorldAndScreenConversionThroughTheMainCamera) {
    Scene scene;
    scene.GetScreen().Apply({1080, 1920, {0, 0, 1080, 1920}, 160});
    SceneObject& parent = scene.CreateObject("Parent");
    // The turn takes the child's offset (50, 0) to (0, 50), and adding the parent's (100, 0) gives
    // the world position (100, 50).
    parent.Transform().SetLocalPosition({100, 0, 0});
    parent.Transform().SetLocalRotationZ(90);
    SceneObject& child = scene.CreateObject("Child", &parent);
    child.Transform().SetLocalPosition({50, 0, 0});
    // Rotating the parent a quarter turn counter-clockwise puts the child above it.
    EXPECT_NEAR(child.Transform().Position().x, 100, 1e-3);
    EXPECT_NEAR(child.Transform().Position().y, 50, 1e-3);
    // The way back must undo both the move and the turn, which gives the child's own local offset
    // again.
    const Vec3 back = parent.Transform().InverseTransformPoint(child.Transform().Position());
    EXPECT_NEAR(back.x, 50, 1e-3);
    EXPECT_NEAR(back.y, 0, 1e-3);
    // World origin is the screen centre, y up on the world and down on the screen.
    const Vec2 screen = scene.MainCamera().WorldToScreen(child.Transform().Position());
    EXPECT_NEAR(screen.x, 540 + 100, 1e-3);
    EXPECT_NEAR(screen.y, 960 - 50, 1e-3);
    // The top-left pixel is half a screen left of and above the origin: -1080 / 2 and +1920 / 2.
    const Vec3 world = scene.MainCamera().ScreenToWorld({0, 0});
    EXPECT_NEAR(world.x, -540, 1e-3);
    EXPECT_NEAR(world.y, 960, 1e-3);
}

struct ScalerCase {
    int width, height;
    // 0 follows the width, 1 follows the height, and values between them blend the two.
    float match;
    float factor;
    friend void PrintTo(const ScalerCase& c, std::ostream* os) {
        *os << c.width << "x" << c.height << " match " << c.match;
    }
};

class CanvasScaling : public ::testing::TestWithParam<ScalerCase> {};

TEST_P(CanvasScaling, ScaleWithScreenSize) {
    const ScalerCase& c = GetParam();
    Scene scene;
    scene.GetScreen().Apply({c.width, c.height, {0, 0, c.width, c.height}, 160});
    SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    auto& scaler = canvas.AddComponent<CanvasScaler>();
    scaler.SetReferenceResolution({1080, 1920});
    scaler.SetMatchWidthOrHeight(c.match);
    RunLayouts(scene);
    EXPECT_NEAR(canvas.Transform().LocalScale().x, c.factor, 1e-4);
    // Size times scale must give back the screen, whatever the match. A 1080 x 2400 screen matched
    // by height has scale 2400 / 1920 = 1.25 and a canvas of 864 x 1920 units.
    EXPECT_NEAR(canvas.Transform().Size().x * c.factor, c.width, 1e-2);
    EXPECT_NEAR(canvas.Transform().Size().y * c.factor, c.height, 1e-2);
}

// In the landscape case the blend is the square root of 2 * 0.5625 = 1.125, which is 1.06066; a
// plain average would give 1.28.
INSTANTIATE_TEST_SUITE_P(Cases, CanvasScaling,
                         ::testing::Values(ScalerCase{1080, 1920, 0, 1},
                                           ScalerCase{540, 960, 0.5f, 0.5f},
                                           ScalerCase{1080, 2400, 0, 1},
                                           ScalerCase{1080, 2400, 1, 1.25f},
                                           // Landscape: width 2x, height 0.5625x; halfway is
                                           // the geometric mean.
                                           ScalerCase{2160, 1080, 0.5f, 1.06066f}));

TEST(CanvasScaling, ChangingTheMatchAtRunTimeResizesTheCanvasAndItsLayouts) {
    Scene scene;
    scene.GetScreen().Apply({1080, 2400, {0, 0, 1080, 2400}, 160});
    SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    // The scaler keeps its default reference here. The expected numbers hold for 1080 x 1920
    // matched by width, so the scale starts at 1.
    auto& scaler = canvas.AddComponent<CanvasScaler>();
    SceneObject& panel = scene.CreateObject("Panel", &canvas);
    // The panel has to follow the canvas when its size changes, or the item at its bottom edge
    // would stay where it was.
    panel.Transform().StretchToParent();
    auto& column = panel.AddComponent<VerticalLayout>();
    column.SetChildAlignment(Alignment::LowerCenter);
    SceneObject& item = scene.CreateObject("Item", &panel);
    item.Transform().SetSizeDelta({100, 100});
    RunLayouts(scene);
    // Reads the item's centre in canvas units, which takes the scale out. At the bottom of a 2400
    // unit canvas that is -1200 + 50 = -1150.
    auto inCanvas = [&] {
        return canvas.Transform().InverseTransformPoint(item.Transform().Position()).y;
    };
    EXPECT_NEAR(inCanvas(), -2400 / 2.0f + 50, 1e-2);
    // One setter call must reach the canvas, the stretched panel and the column inside it in a
    // single layout run.
    scaler.SetMatchWidthOrHeight(1);
    RunLayouts(scene);
    // Matching the height scales by 1.25, so the canvas is 1920 units tall.
    EXPECT_NEAR(inCanvas(), -1920 / 2.0f + 50, 1e-2);
    // In world units the scale comes back in: -910 * 1.25 = -1137.5.
    EXPECT_NEAR(item.Transform().Position().y, (-1920 / 2.0f + 50) * 1.25f, 1e-2);
}

// --- layout groups ---

class LayoutTest : public ::testing::Test {
  protected:
    LayoutTest() {
        Time::Reset();
        group = &scene.CreateObject("Group");
        group->Transform().SetSizeDelta({300, 200});
    }
    SceneObject& AddChild(Vec2 size) {
        // Takes the number from the current child count, so the names run from Item0 upwards.
        SceneObject& c = scene.CreateObject("Item" + std::to_string(group->ChildCount()), group);
        c.Transform().SetSizeDelta(size);
        return c;
    }
    // The child's rectangle as offsets from the group's top-left corner (x right, y down).
    Rect Placed(const SceneObject& c) const {
        const Vec2 p = c.Transform().LocalPosition().XY();
        const Rect r = c.Transform().LocalRect();
        // 150 and 100 are half the group's size, so this holds while the group is 300 x 200 with
        // its pivot in the middle. A 100 x 30 child centred at (0, 65) gives x 0 - 50 + 150 = 100
        // and y 100 - (65 - 15 + 30) = 20.
        return {p.x + r.x + 150, 100 - (p.y + r.y + r.height), r.width, r.height};
    }
    Scene scene;
    SceneObject* group;
};

TEST_F(LayoutTest, VerticalColumnWithPaddingSpacingAndCentredChildren) {
    auto& v = group->AddComponent<VerticalLayout>();
    // The third value is the top padding, so the first child starts at y 20 and the second at 20 +
    // 30 + 5 = 55. The sides leave 280 units, in which the children are centred: 10 + (280 - 100)
    // / 2 = 100 and 10 + (280 - 50) / 2 = 125.
    v.SetPadding({10, 10, 20, 0});
    v.SetSpacing(5);
    v.SetChildAlignment(Alignment::UpperCenter);
    SceneObject& a = AddChild({100, 30});
    SceneObject& b = AddChild({50, 40});
    b.Transform().SetPivot({0, 0});  // the pivot must not change where the child lands
    RunLayouts(scene);
    EXPECT_EQ(Placed(a), (Rect{100, 20, 100, 30}));
    EXPECT_EQ(Placed(b), (Rect{125, 55, 50, 40}));
}

TEST_F(LayoutTest, HorizontalRowAlignedRightAndBottomSkipsHiddenChildren) {
    auto& h = group->AddComponent<HorizontalLayout>();
    h.SetSpacing(10);
    h.SetChildAlignment(Alignment::LowerRight);
    SceneObject& a = AddChild({50, 20});
    SceneObject& hidden = AddChild({70, 70});
    // A hidden child takes neither width nor spacing. The row is 50 + 10 + 40 = 100 wide and ends
    // at 300, so a starts at 200 and b at 260. Each sits on the bottom edge by its own height: 200
    // - 20 = 180 and 200 - 40 = 160.
    hidden.SetActive(false);
    SceneObject& b = AddChild({40, 40});
    RunLayouts(scene);
    EXPECT_EQ(Placed(b), (Rect{260, 160, 40, 40}));
    EXPECT_EQ(Placed(a), (Rect{200, 180, 50, 20}));
}

struct GridCase {
    const char* name;
    Corner corner;
    Axis axis;
    GridConstraint constraint;
    // Counts columns or rows, depending on the constraint; the flexible case passes 0 and lets the
    // width decide.
    int count;
    std::vector<Vec2> expected;  // top-left offsets of five children
    friend void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }
};

class GridLayoutCases : public LayoutTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridLayoutCases, FiveCellsOfFiftyWithSpacingTen) {
    const GridCase& c = GetParam();
    auto& grid = group->AddComponent<GridLayout>();
    grid.SetCellSize({50, 50});
    grid.SetSpacing({10, 10});
    grid.SetStartCorner(c.corner);
    grid.SetStartAxis(c.axis);
    grid.SetConstraint(c.constraint, c.count);
    std::vector<SceneObject*> items;
    for (int i = 0; i < 5; ++i)
        items.push_back(&AddChild({10, 10}));
    RunLayouts(scene);
    for (int i = 0; i < 5; ++i) {
        const Rect r = Placed(*items[i]);
        EXPECT_EQ(r.Size(), (Vec2{50, 50})) << "grids size their cells";
        EXPECT_NEAR(r.x, c.expected[i].x, 1e-3) << "child " << i;
        EXPECT_NEAR(r.y, c.expected[i].y, 1e-3) << "child " << i;
    }
}

// Cells repeat every 50 + 10 = 60 units. Five in a row need 5 * 50 + 4 * 10 = 290 of the 300
// available, so the flexible grid doesn't wrap. Starting at the lower right changes the order of
// filling but not where the block lies: child 0 takes the bottom right cell at (60, 120), and the
// odd fifth child ends up in the top row at (60, 0).
INSTANTIATE_TEST_SUITE_P(
    Cases, GridLayoutCases,
    ::testing::Values(GridCase{"FlexibleFillsRowsOfFive",
                               Corner::UpperLeft,
                               Axis::Horizontal,
                               GridConstraint::Flexible,
                               0,
                               {{0, 0}, {60, 0}, {120, 0}, {180, 0}, {240, 0}}},
                      GridCase{"TwoColumns",
                               Corner::UpperLeft,
                               Axis::Horizontal,
                               GridConstraint::FixedColumnCount,
                               2,
                               {{0, 0}, {60, 0}, {0, 60}, {60, 60}, {0, 120}}},
                      GridCase{"TwoColumnsFromTheLowerRight",
                               Corner::LowerRight,
                               Axis::Horizontal,
                               GridConstraint::FixedColumnCount,
                               2,
                               {{60, 120}, {0, 120}, {60, 60}, {0, 60}, {60, 0}}},
                      GridCase{"TwoRowsFillingColumnsFirst",
                               Corner::UpperLeft,
                               Axis::Vertical,
                               GridConstraint::FixedRowCount,
                               2,
                               {{0, 0}, {0, 60}, {60, 0}, {60, 60}, {120, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayoutTest, RecomputesOnlyWhenDirtyAndAfterChildrenChange) {
    auto& v = group->AddComponent<VerticalLayout>();
    SceneObject& a = AddChild({100, 30});
    RunLayouts(scene);
    // Later runs depend on the flag being cleared here; a layout that stayed dirty would undo the
    // move made by hand below.
    EXPECT_FALSE(v.IsDirty());
    // Something moves the child by hand: a clean layout leaves it there.
    a.Transform().SetAnchoredPosition({999, 999});
    RunLayouts(scene);
    EXPECT_EQ(a.Transform().AnchoredPosition(), (Vec2{999, 999}));
    // A new child makes the group dirty and it puts both in place.
    SceneObject& b = AddChild({100, 30});
    EXPECT_TRUE(v.IsDirty());
    RunLayouts(scene);
    EXPECT_EQ(Placed(a).y, 0);
    EXPECT_EQ(Placed(b).y, 30);
    // Reordering is a change too.
    b.SetAsFirstSibling();
    RunLayouts(scene);
    // Reordering alone, with no child added or resized, has to be enough to trigger a new
    // placement.
    EXPECT_EQ(Placed(b).y, 0);
}

TEST_F(LayoutTest, ALayoutLeavesAMovingChildToItsTweenAndPlacesItAfterwards) {
    auto& v = group->AddComponent<VerticalLayout>();
    SceneObject& a = AddChild({100, 30});
    SceneObject& b = AddChild({100, 30});
    RunLayouts(scene);
    Tween::AnchorMove(b, {500, 500}, 0.5f).SetEase(Ease::Linear).Start();
    // Hiding a makes the layout dirty in mid-flight, which is the moment when it would otherwise
    // pull b into the first slot.
    a.SetActive(false);  // b's slot moves up while b flies
    for (int i = 0; i < 10; ++i) {
        Time::Advance(Time::kTargetDelta);
        // The tween moves b before the layout runs, so a layout that ignored the tween would
        // overwrite the step and x would not pass 50.
        scene.Tweens().Update(Time::kTargetDelta);
        RunLayouts(scene);
    }
    EXPECT_GT(b.Transform().AnchoredPosition().x, 50) << "the tween, not the layout, moves b";
    for (int i = 0; i < 30; ++i) {
        Time::Advance(Time::kTargetDelta);
        scene.Tweens().Update(Time::kTargetDelta);
        RunLayouts(scene);
    }
    EXPECT_FALSE(scene.Tweens().IsMoving(b));
    // Nothing else changes after the tween ends, so the layout must remember that it still owes b
    // a place.
    EXPECT_EQ(Placed(b), (Rect{0, 0, 100, 30})) << "placed in its slot once the tween ended";
    (void)v;
}

TEST_F(LayoutTest, AGroupCanGrowToFitItsChildren) {
    auto& v = group->AddComponent<VerticalLayout>();
    v.SetPadding({5, 5, 10, 10});
    v.SetSpacing(4);
    // The width stays at 300 because fitting is switched on for the height alone.
    v.SetFitToChildren(false, true);
    group->Transform().SetPivot({0.5f, 1});  // grows downwards from its top edge
    AddChild({100, 50});
    AddChild({80, 50});
    AddChild({60, 50});
    RunLayouts(scene);
    // The padding, three children and two gaps add up to 10 + 150 + 8 + 10 = 178.
    EXPECT_EQ(group->Transform().Size(), (Vec2{300, 10 + 50 * 3 + 4 * 2 + 10}));
    // The group changed its own size during the run; if that marked it dirty again, it would
    // recompute on every run.
    EXPECT_FALSE(v.IsDirty());
    group->Child(2)->SetActive(false);
    RunLayouts(scene);
    // Hiding one child removes its height and one gap: 10 + 100 + 4 + 10 = 124.
    EXPECT_EQ(group->Transform().Size().y, 10 + 50 * 2 + 4 + 10);
}

TEST_F(LayoutTest, ApplyNowPlacesChildrenWithoutWaitingForTheFrame) {
    auto& h = group->AddComponent<HorizontalLayout>();
    // Run once while the group is empty, so the children added next are placed by ApplyNow and
    // nothing else. Unplaced they would share one spot, giving a distance of 0 instead of 40.
    RunLayouts(scene);
    SceneObject& a = AddChild({40, 40});
    SceneObject& b = AddChild({40, 40});
    h.ApplyNow();
    EXPECT_EQ(Placed(b).x - Placed(a).x, 40);
}

}  // namespace
}  // namespace engine
