/*
 * Records outlines as a list of drawing commands and turns them into polygons on demand. The
 * builder methods just append commands, and the ready-made shapes are written in terms of them.
 * Flatten replays the list under a transform, cutting curves into straight pieces, and BoundsUnder
 * measures the polygons that Flatten returns. Direction matters throughout, because a reversed
 * contour inside another cuts a hole.
 */
#include "tools/theme_generator/path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Morvik::Spider::Tools::Themes {
namespace {

double Distance(Point a, Point b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

// Pieces for a curve whose control polygon is `length` pixels long: about one per 1.5 px, so
// the polygon stays well within a tenth of a pixel of the curve at card sizes.
int PiecesFor(double length) {
    // A length of 30 gives 22 pieces. Even a tiny curve gets 2, and from 381 pixels on the count
    // stays at 256.
    return std::clamp(static_cast<int>(length / 1.5) + 2, 2, 256);
}

}  // namespace

Path& Path::MoveTo(double x, double y) {
    commands_.push_back({Kind::Move, {{x, y}, {}, {}}});
    return *this;
}

Path& Path::LineTo(double x, double y) {
    commands_.push_back({Kind::Line, {{x, y}, {}, {}}});
    return *this;
}

// The end point sits in the last slot used by the kind: p[1] here, p[2] for a cubic, p[0] for a
// line. Flatten relies on this order.
Path& Path::QuadTo(double cx, double cy, double x, double y) {
    commands_.push_back({Kind::Quad, {{cx, cy}, {x, y}, {}}});
    return *this;
}

Path& Path::CubicTo(double c1x, double c1y, double c2x, double c2y, double x, double y) {
    commands_.push_back({Kind::Cubic, {{c1x, c1y}, {c2x, c2y}, {x, y}}});
    return *this;
}

Path& Path::Close() {
    commands_.push_back({Kind::Close, {}});
    return *this;
}

Path& Path::Add(const Path& other, const Affine& transform) {
    for (Command command : other.commands_) {
        // Transforming the control points transforms the curve itself, because the map is affine.
        // The unused slots are transformed too, which does no harm, as Flatten does not read them.
        for (Point& p : command.p)
            p = transform.Apply(p);
        commands_.push_back(command);
    }
    return *this;
}

// Points are transformed before curves are cut, so the number of pieces follows the final size in
// pixels: a shape defined in the unit square still comes out smooth when it is drawn large.
std::vector<std::vector<Point>> Path::Flatten(const Affine& transform) const {
    std::vector<std::vector<Point>> contours;
    std::vector<Point> current;
    Point last;
    auto finish = [&] {
        // Fewer than three points enclose no area and are dropped. The clear below also puts the
        // moved-from vector back into a known state for the next contour.
        if (current.size() >= 3)
            contours.push_back(std::move(current));
        current.clear();
    };
    for (const Command& command : commands_) {
        switch (command.kind) {
            case Kind::Move:
                // Ends a contour that was left without Close, so a Move can follow straight on.
                finish();
                last = transform.Apply(command.p[0]);
                current.push_back(last);
                break;
            case Kind::Line:
                last = transform.Apply(command.p[0]);
                current.push_back(last);
                break;
            case Kind::Quad: {
                const Point c = transform.Apply(command.p[0]);
                const Point end = transform.Apply(command.p[1]);
                const int pieces = PiecesFor(Distance(last, c) + Distance(c, end));
                // Starts at 1 because the start point is already in the list. The last step has t
                // = 1 exactly, so the piece ends on the curve's end point and the next segment
                // joins without a gap.
                for (int i = 1; i <= pieces; ++i) {
                    const double t = static_cast<double>(i) / pieces;
                    const double u = 1 - t;
                    current.push_back({u * u * last.x + 2 * u * t * c.x + t * t * end.x,
                                       u * u * last.y + 2 * u * t * c.y + t * t * end.y});
                }
                // Set after the loop, since the formula above needs the start of the curve in
                // `last` for every piece.
                last = end;
                break;
            }
            case Kind::Cubic: {
                const Point c1 = transform.Apply(command.p[0]);
                const Point c2 = transform.Apply(command.p[1]);
                const Point end = transform.Apply(command.p[2]);
                const int pieces =
                    PiecesFor(Distance(last, c1) + Distance(c1, c2) + Distance(c2, end));
                for (int i = 1; i <= pieces; ++i) {
                    const double t = static_cast<double>(i) / pieces;
                    const double u = 1 - t;
                    // Cubic Bernstein weights, which add up to 1: at t = 0.5 they are 0.125,
                    // 0.375, 0.375 and 0.125.
                    const double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t,
                                 w3 = t * t * t;
                    current.push_back({w0 * last.x + w1 * c1.x + w2 * c2.x + w3 * end.x,
                                       w0 * last.y + w1 * c1.y + w2 * c2.y + w3 * end.y});
                }
                last = end;
                break;
            }
            // The first point is not repeated, so the edge back to the start is implied. The list
            // is empty afterwards, and a further contour should begin with its own MoveTo.
            case Kind::Close:
                finish();
                break;
        }
    }
    // Picks up a last contour that has no Close.
    finish();
    return contours;
}

Bounds Path::BoundsUnder(const Affine& transform) const {
    Bounds bounds;
    bool first = true;
    for (const auto& polygon : Flatten(transform)) {
        for (const Point& p : polygon) {
            // The box starts at the first point, not at the zero defaults, which would stretch it
            // to the origin: a shape from 10 to 20 would otherwise report a left edge of 0.
            if (first) {
                bounds = {p.x, p.y, p.x, p.y};
                first = false;
            }
            bounds.left = std::min(bounds.left, p.x);
            bounds.top = std::min(bounds.top, p.y);
            bounds.right = std::max(bounds.right, p.x);
            bounds.bottom = std::max(bounds.bottom, p.y);
        }
    }
    return bounds;
}

Path Path::RoundedRect(double x, double y, double w, double h, double radius, bool reversed) {
    // Limits the radius to half the shorter side: 100 by 40 with radius 30 uses 20, and the left
    // and right edges shrink to nothing. w and h must not be negative, since std::clamp needs its
    // upper bound to be at least the lower.
    const double r = std::clamp(radius, 0.0, std::min(w, h) / 2);
    // A quarter circle as one cubic: control points at 0.5523 of the radius.
    const double k = r * (1 - 0.5522847498);
    Path path;
    if (!reversed) {
        path.MoveTo(x + r, y).LineTo(x + w - r, y);
        path.CubicTo(x + w - k, y, x + w, y + k, x + w, y + r).LineTo(x + w, y + h - r);
        path.CubicTo(x + w, y + h - k, x + w - k, y + h, x + w - r, y + h).LineTo(x + r, y + h);
        path.CubicTo(x + k, y + h, x, y + h - k, x, y + h - r).LineTo(x, y + r);
        path.CubicTo(x, y + k, x + k, y, x + r, y).Close();
    } else {
        // Visits the same points in the opposite order, down the left side first, so the outline
        // is identical and just the direction changes.
        path.MoveTo(x + r, y).CubicTo(x + k, y, x, y + k, x, y + r).LineTo(x, y + h - r);
        path.CubicTo(x, y + h - k, x + k, y + h, x + r, y + h).LineTo(x + w - r, y + h);
        path.CubicTo(x + w - k, y + h, x + w, y + h - k, x + w, y + h - r).LineTo(x + w, y + r);
        path.CubicTo(x + w, y + k, x + w - k, y, x + w - r, y).Close();
    }
    return path;
}

Path Path::Ellipse(double cx, double cy, double rx, double ry, bool reversed) {
    constexpr double kArc = 0.5522847498;
    // The path starts at the right and goes to the bottom first, which is clockwise with y down.
    // Negating the vertical offsets sends it to the top first, giving the same ellipse in the
    // other direction.
    const double sy = reversed ? -1 : 1;
    Path path;
    path.MoveTo(cx + rx, cy);
    path.CubicTo(cx + rx, cy + sy * kArc * ry, cx + kArc * rx, cy + sy * ry, cx, cy + sy * ry);
    path.CubicTo(cx - kArc * rx, cy + sy * ry, cx - rx, cy + sy * kArc * ry, cx - rx, cy);
    path.CubicTo(cx - rx, cy - sy * kArc * ry, cx - kArc * rx, cy - sy * ry, cx, cy - sy * ry);
    path.CubicTo(cx + kArc * rx, cy - sy * ry, cx + rx, cy - sy * kArc * ry, cx + rx, cy);
    path.Close();
    return path;
}

// The direction is that of the given points. An empty list leaves a lone Close, which flattens to
// no polygon.
Path Path::Polygon(const std::vector<Point>& points) {
    Path path;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i == 0) {
            path.MoveTo(points[i].x, points[i].y);
        } else {
            path.LineTo(points[i].x, points[i].y);
        }
    }
    path.Close();
    return path;
}

Path Path::RoundedFrame(double x, double y, double w, double h, double radius, double width) {
    Path path = RoundedRect(x, y, w, h, radius);
    // The inner radius shrinks by the band width, so both arcs share a centre and the band keeps
    // its thickness round the corners: radius 12 and width 5 give 7. Twice the width must not
    // exceed w or h, or the inner size turns negative.
    path.Add(RoundedRect(x + width, y + width, w - 2 * width, h - 2 * width,
                         std::max(0.0, radius - width), true));
    return path;
}

}  // namespace Morvik::Spider::Tools::Themes
