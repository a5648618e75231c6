#pragma once
// Points and affine transforms for the theme painter. Coordinates are pixels with the origin at
// the top left and y growing downwards, like the pictures they end up in.
#include <cmath>

namespace Morvik::Spider::Tools::Themes {

struct Point {
    double x = 0;
    double y = 0;
};

// x' = a x + c y + e, y' = b x + d y + f.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    [[nodiscard]] Point Apply(Point p) const {
        return {a * p.x + c * p.y + e, b * p.x + d * p.y + f};
    }
    // This transform applied after `first`.
    [[nodiscard]] Affine After(const Affine& first) const {
        return {a * first.a + c * first.b,     b * first.a + d * first.b,
                a * first.c + c * first.d,     b * first.c + d * first.d,
                a * first.e + c * first.f + e, b * first.e + d * first.f + f};
    }
    // Average linear scale, used to pick how finely curves are flattened.
    [[nodiscard]] double Scale() const { return std::sqrt(std::abs(a * d - b * c)); }

    [[nodiscard]] static Affine Translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
    [[nodiscard]] static Affine Scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Maps the unit square onto the box (x, y, w, h).
    [[nodiscard]] static Affine Box(double x, double y, double w, double h) {
        return {w, 0, 0, h, x, y};
    }
    // Turns by half a turn about (cx, cy): the lower half of a card is the upper half upside down.
    [[nodiscard]] static Affine HalfTurn(double cx, double cy) {
        return {-1, 0, 0, -1, 2 * cx, 2 * cy};
    }
    [[nodiscard]] static Affine Rotation(double radians, double cx, double cy) {
        const double cs = std::cos(radians);
        const double sn = std::sin(radians);
        return {cs, sn, -sn, cs, cx - cs * cx + sn * cy, cy - sn * cx - cs * cy};
    }
};

}  // namespace Morvik::Spider::Tools::Themes
