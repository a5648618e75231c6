// The theme painter's rasteriser: coverage must be exact-area, holes and overlaps must follow
// the contour directions, and scaling down must not darken transparent edges.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "tools/theme_generator/canvas.h"
#include "tools/theme_generator/colour.h"
#include "tools/theme_generator/coverage_mask.h"
#include "tools/theme_generator/path.h"

namespace Morvik::Spider::Tools::Themes {
namespace {

// Adds up the coverage of every pixel, a half-covered one counting 0.5, which gives the area in
// square pixels. Parts outside the size by size mask do not count. Resolve has to come after the
// last polygon and before the first At.
double CoveredArea(const Path& path, int size = 64) {
    CoverageMask mask(0, 0, size, size);
    for (const auto& polygon : path.Flatten({}))
        mask.AddPolygon(polygon);
    mask.Resolve();
    double area = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x)
            area += mask.At(x, y);
    }
    return area;
}

// The tolerance belongs to the shape: the circle gets 2.0 on about 1257, because flattening
// replaces its curve with straight edges.
struct AreaCase {
    std::string name;
    Path path;
    double area;
    double tolerance;
};

// GoogleTest finds this overload by the argument's type and prints the name instead of the raw
// bytes of the struct.
void PrintTo(const AreaCase& c, std::ostream* os) {
    *os << c.name;
}

class CoverageAreaTest : public testing::TestWithParam<AreaCase> {};

TEST_P(CoverageAreaTest, CoveredAreaEqualsTheShapesArea) {
    const AreaCase& c = GetParam();
    EXPECT_NEAR(CoveredArea(c.path), c.area, c.tolerance) << c.name;
}

// Both lists start at the same corner but run round the square in opposite directions. Inside
// another square, the reversed one cuts a hole where the normal one would merge.
Path Square(double x, double y, double side, bool reversed = false) {
    if (reversed)
        return Path::Polygon({{x, y}, {x, y + side}, {x + side, y + side}, {x + side, y}});
    return Path::Polygon({{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}});
}

// The areas are worked out by hand. The overlapping squares span 2 to 22 and 12 to 32 and share 10
// x 10, hence 700. The clipped one keeps 0 to 20 each way, hence 400, and the one starting at 54
// keeps 10 of its 30 columns. Tests are named by index because GoogleTest does not allow the
// spaces of the case names in a test name.
INSTANTIATE_TEST_SUITE_P(
    Shapes, CoverageAreaTest,
    testing::Values(AreaCase{"square on the pixel grid", Square(4, 4, 10), 100, 1e-3},
                    AreaCase{"square off the grid", Square(4.3, 7.65, 10.5), 110.25, 1e-3},
                    AreaCase{"thin sliver", Square(10.2, 10.2, 0.4), 0.16, 1e-3},
                    AreaCase{"triangle", Path::Polygon({{2, 2}, {42, 2}, {2, 32}}), 600, 1e-2},
                    AreaCase{"circle", Path::Circle(32, 32, 20), std::numbers::pi * 400, 2.0},
                    AreaCase{"hole cut by a reversed contour",
                             Square(2, 2, 40).Add(Square(12, 12, 10, true)), 1600 - 100, 1e-2},
                    AreaCase{"overlap of one direction counts once",
                             Square(2, 2, 20).Add(Square(12, 12, 20)), 400 + 400 - 100, 1e-2},
                    AreaCase{"shape clipped by the mask's edges", Square(-10, -10, 30), 400, 1e-2},
                    AreaCase{"shape beyond the right edge", Square(54, 4, 30), 10 * 30, 1e-2}),
    [](const testing::TestParamInfo<AreaCase>& info) { return std::to_string(info.index); });

TEST(CoverageMaskTest, AHalfCoveredPixelIsHalfCovered) {
    CoverageMask mask(0, 0, 4, 4);
    // The square ends at 2.5, so pixel 2 is half covered along an edge and 0.5 x 0.5 = 0.25
    // covered at the corner.
    for (const auto& polygon : Square(0, 0, 2.5).Flatten({}))
        mask.AddPolygon(polygon);
    mask.Resolve();
    EXPECT_FLOAT_EQ(mask.At(1, 1), 1.0f);
    EXPECT_NEAR(mask.At(2, 1), 0.5f, 1e-5);
    EXPECT_NEAR(mask.At(2, 2), 0.25f, 1e-5);
    EXPECT_FLOAT_EQ(mask.At(3, 1), 0.0f);
}

TEST(CanvasTest, ScalingDownAveragesWithoutDarkeningTransparentPixels) {
    // One opaque red pixel and three transparent ones become a quarter-opaque pure red.
    Canvas canvas(2, 2);
    canvas.Fill(Square(0, 0, 1), Colour{1, 0, 0, 1});
    const Colour result = canvas.Resampled(1, 1).At(0, 0);
    EXPECT_NEAR(result.a, 0.25f, 1e-5);
    // Colour is weighted by alpha; a plain average over the four pixels would give a red of 0.25.
    EXPECT_NEAR(result.r, 1.0f, 1e-5);
    EXPECT_NEAR(result.g, 0.0f, 1e-5);
}

TEST(CanvasTest, TransparentPixelsGiveZeroBytesWhateverWasPaintedUnderThem) {
    // The colour parts are not zero, so the zero bytes expected below can only come from the
    // alpha.
    Canvas canvas(1, 1, Colour{0.3f, 0.6f, 0.9f, 0.0f});
    const auto bytes = canvas.ToRgba8();
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0, 0, 0, 0}));
}

struct ColourCase {
    std::string text;
    bool valid;
    Colour expected;
};

// The quotes keep the empty text visible in the test output.
void PrintTo(const ColourCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class ColourParseTest : public testing::TestWithParam<ColourCase> {};

TEST_P(ColourParseTest, ParsesOnlyHexColours) {
    const ColourCase& c = GetParam();
    const auto colour = Colour::Parse(c.text);
    ASSERT_EQ(colour.has_value(), c.valid) << c.text;
    // A refused text has no colour to read, so its expected value is ignored.
    if (!c.valid)
        return;
    // The tolerance is smaller than one step of a byte, 1/255 or about 0.0039, so a channel that
    // is off by one fails.
    EXPECT_NEAR(colour->r, c.expected.r, 1e-3);
    EXPECT_NEAR(colour->g, c.expected.g, 1e-3);
    EXPECT_NEAR(colour->b, c.expected.b, 1e-3);
    EXPECT_NEAR(colour->a, c.expected.a, 1e-3);
}

// Two hex digits make a channel: 80 is 128 and 40 is 64, each divided by 255. Without a fourth
// pair alpha is 1. The refused texts lack the #, have five digits, use a letter beyond f, or are
// empty.
INSTANTIATE_TEST_SUITE_P(Texts, ColourParseTest,
                         testing::Values(ColourCase{"#ff0080", true, {1, 0, 128 / 255.0f, 1}},
                                         ColourCase{"#FFFFFF40", true, {1, 1, 1, 64 / 255.0f}},
                                         ColourCase{"ff0080", false, {}},
                                         ColourCase{"#ff008", false, {}},
                                         ColourCase{"#gg0080", false, {}},
                                         ColourCase{"", false, {}}));

}  // namespace
}  // namespace Morvik::Spider::Tools::Themes
