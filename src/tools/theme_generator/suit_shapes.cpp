/*
 * Draws the four suit symbols from hand-placed curves in the unit square. Pieces picks the
 * outlines for a suit number, and Draw maps them onto a box on the canvas and fills them one by
 * one. The spade, heart and diamond are one contour each, while the club is built from overlapping
 * parts.
 */
#include "tools/theme_generator/suit_shapes.h"

#include <cassert>

namespace Morvik::Spider::Tools::Themes {
namespace {

// Runs from the notch down the left side to the tip and back up the right. The right side mirrors
// the left at 1 - x, as with 0.18 and 0.82, so a change to one side needs its twin. Control points
// may leave the unit square, as -0.02 does, while the curve stays inside.
Path Heart() {
    Path p;
    p.MoveTo(0.5, 0.24);
    p.CubicTo(0.44, 0.08, 0.29, 0.04, 0.18, 0.06);
    p.CubicTo(0.04, 0.09, -0.02, 0.24, 0.03, 0.40);
    p.CubicTo(0.09, 0.60, 0.32, 0.76, 0.5, 0.97);
    p.CubicTo(0.68, 0.76, 0.91, 0.60, 0.97, 0.40);
    p.CubicTo(1.02, 0.24, 0.96, 0.09, 0.82, 0.06);
    p.CubicTo(0.71, 0.04, 0.56, 0.08, 0.5, 0.24);
    p.Close();
    return p;
}

Path Diamond() {
    Path p;
    p.MoveTo(0.5, 0.0);
    // The control point lies nearer the centre than the straight edge, so the sides bend slightly
    // inwards.
    p.QuadTo(0.66, 0.27, 0.88, 0.5);
    p.QuadTo(0.66, 0.73, 0.5, 1.0);
    p.QuadTo(0.34, 0.73, 0.12, 0.5);
    p.QuadTo(0.34, 0.27, 0.5, 0.0);
    p.Close();
    return p;
}

Path Spade() {
    Path p;
    p.MoveTo(0.5, 0.02);
    p.CubicTo(0.38, 0.2, 0.02, 0.38, 0.03, 0.6);
    p.CubicTo(0.04, 0.78, 0.28, 0.86, 0.46, 0.68);
    p.QuadTo(0.44, 0.86, 0.3, 0.98);
    p.LineTo(0.7, 0.98);
    p.QuadTo(0.56, 0.86, 0.54, 0.68);
    p.CubicTo(0.72, 0.86, 0.96, 0.78, 0.97, 0.6);
    p.CubicTo(0.98, 0.38, 0.62, 0.2, 0.5, 0.02);
    p.Close();
    return p;
}

std::vector<Path> Club() {
    // The lower lobes are 0.48 apart but 0.43 wide, which leaves a gap of 0.05 that the stem, 0.06
    // wide at its top, covers.
    const double r = 0.215;
    std::vector<Path> pieces;
    pieces.push_back(Path::Circle(0.5, 0.25, r));
    pieces.push_back(Path::Circle(0.26, 0.58, r));
    pieces.push_back(Path::Circle(0.74, 0.58, r));
    // Fills the gap between the three lobes.
    pieces.push_back(Path::Polygon({{0.5, 0.3}, {0.7, 0.55}, {0.3, 0.55}}));
    Path stem;
    stem.MoveTo(0.47, 0.5);
    stem.LineTo(0.53, 0.5);
    stem.QuadTo(0.55, 0.86, 0.7, 0.98);
    stem.LineTo(0.3, 0.98);
    stem.QuadTo(0.45, 0.86, 0.47, 0.5);
    stem.Close();
    pieces.push_back(stem);
    return pieces;
}

}  // namespace

std::vector<Path> SuitShapes::Pieces(int suit) {
    // With asserts compiled out, a number outside 0 to 3 falls through to the diamond.
    assert(suit >= 0 && suit < 4);
    switch (suit) {
        case kSpades:
            return {Spade()};
        case kHearts:
            return {Heart()};
        case kClubs:
            return Club();
        default:
            return {Diamond()};
    }
}

void SuitShapes::Draw(Canvas& canvas, int suit, double x, double y, double size,
                      const Colour& colour, const Affine& extra) {
    // The box mapping comes first, so `extra` works in canvas pixels. With a box at (10, 10) of
    // size 20, the symbol's centre lands on (20, 20), and a half turn about (50, 50) takes it to
    // (80, 80).
    const Affine box = extra.After(Affine::Box(x, y, size, size));
    for (const Path& piece : Pieces(suit))
        canvas.Fill(piece, colour, box);
}

}  // namespace Morvik::Spider::Tools::Themes
