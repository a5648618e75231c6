#pragma once
// A vector outline: contours of straight and curved segments, flattened to polygons when drawn.
//
//   MoveTo / LineTo / QuadTo / CubicTo / Close   build contours
//   Add                                          appends another path, transformed
//   RoundedRect / Circle / Ellipse / Polygon     common shapes
//   Flatten                                      polygons (one per contour) under a transform
//
// Filling follows the accumulation rule of CoverageMask: a contour inside another one with the
// opposite direction cuts a hole, so outlines are drawn as two contours of opposite directions.
#include <vector>

#include "tools/theme_generator/geometry.h"

namespace Morvik::Spider::Tools::Themes {

struct Bounds {
    double left = 0, top = 0, right = 0, bottom = 0;
    [[nodiscard]] double Width() const { return right - left; }
    [[nodiscard]] double Height() const { return bottom - top; }
};

class Path {
  public:
    Path& MoveTo(double x, double y);
    Path& LineTo(double x, double y);
    Path& QuadTo(double cx, double cy, double x, double y);
    Path& CubicTo(double c1x, double c1y, double c2x, double c2y, double x, double y);
    Path& Close();
    Path& Add(const Path& other, const Affine& transform = {});

    [[nodiscard]] bool Empty() const { return commands_.empty(); }
    // Polygons of the contours under `transform`, curves cut into pieces a fraction of a pixel
    // long.
    [[nodiscard]] std::vector<std::vector<Point>> Flatten(const Affine& transform) const;
    // Bounding box of the flattened outline under `transform`; all zero for an empty path.
    [[nodiscard]] Bounds BoundsUnder(const Affine& transform = {}) const;

    // Contours go clockwise on screen unless `reversed`; a reversed shape inside another cuts a
    // hole.
    [[nodiscard]] static Path RoundedRect(double x, double y, double w, double h, double radius,
                                          bool reversed = false);
    [[nodiscard]] static Path Ellipse(double cx, double cy, double rx, double ry,
                                      bool reversed = false);
    [[nodiscard]] static Path Circle(double cx, double cy, double r, bool reversed = false) {
        return Ellipse(cx, cy, r, r, reversed);
    }
    [[nodiscard]] static Path Polygon(const std::vector<Point>& points);
    // The band between a rounded rectangle and the same rectangle inset by `width`.
    [[nodiscard]] static Path RoundedFrame(double x, double y, double w, double h, double radius,
                                           double width);

  private:
    enum class Kind { Move, Line, Quad, Cubic, Close };
    struct Command {
        Kind kind;
        Point p[3];
    };
    std::vector<Command> commands_;
};

}  // namespace Morvik::Spider::Tools::Themes
