#pragma once
// Anti-aliased coverage of filled polygons over a rectangle of pixels: each edge adds the exact
// area it covers to a per-row accumulation buffer, and a running sum along each row turns those
// areas into coverage between 0 and 1. Overlapping contours of one direction merge (coverage is
// clamped to 1); a contour of the opposite direction cuts a hole.
#include <vector>

#include "tools/theme_generator/geometry.h"

namespace Morvik::Spider::Tools::Themes {

class CoverageMask {
  public:
    // Covers pixels x0 <= x < x0 + width, y0 <= y < y0 + height.
    CoverageMask(int x0, int y0, int width, int height);

    void AddPolygon(const std::vector<Point>& polygon);
    // Turns the accumulated areas into coverage; call once, after the last polygon.
    void Resolve();

    [[nodiscard]] int X0() const { return x0_; }
    [[nodiscard]] int Y0() const { return y0_; }
    [[nodiscard]] int Width() const { return width_; }
    [[nodiscard]] int Height() const { return height_; }
    // Coverage of pixel (x, y) in mask coordinates (0 <= x < Width, 0 <= y < Height).
    [[nodiscard]] float At(int x, int y) const { return cells_[y * stride_ + x]; }

  private:
    void AddLine(Point from, Point to);

    int x0_, y0_, width_, height_, stride_;
    std::vector<float> cells_;
    bool resolved_ = false;
};

}  // namespace Morvik::Spider::Tools::Themes
