/*
 * Plain value types with their arithmetic, passed and returned by copy and holding no shared
 * state. Compose turns a position, angle and scale into an Affine2, operator* chains such maps,
 * Apply sends points through them, and Inverse leads back. RotationDegrees and ScaleXY recover
 * what Compose was given, up to the sign ambiguity of mirrored scales.
 */
#pragma once
// Small vector and matrix values for the scene.
//
//   Vec2 arithmetic      (Vec2 itself lives in draw_list.h, shared with the backends)
//   Vec3                 positions and scales; z only orders, it never projects
//   Affine2              a 2-D affine map (rotation, scale, translation)
//   Lerp, Clamp01, Approx
#include <cmath>

#include "engine/draw_list.h"

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;

constexpr Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr Vec2 operator-(Vec2 a) {
    return {-a.x, -a.y};
}
constexpr Vec2 operator*(Vec2 a, float s) {
    return {a.x * s, a.y * s};
}
constexpr Vec2 operator*(float s, Vec2 a) {
    return {a.x * s, a.y * s};
}
constexpr Vec2 operator/(Vec2 a, float s) {
    return {a.x / s, a.y / s};
}
// Component-wise product (Unity's Vector2.Scale).
constexpr Vec2 Scale(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}
inline float Length(Vec2 a) {
    return std::sqrt(a.x * a.x + a.y * a.y);
}

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vec2 converts silently to a Vec3 with z = 0 wherever a Vec3 is expected.
    constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
    [[nodiscard]] constexpr Vec2 XY() const { return {x, y}; }
    friend constexpr bool operator==(const Vec3&, const Vec3&) = default;
};

constexpr Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vec3 operator*(Vec3 a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
constexpr Vec3 operator*(float s, Vec3 a) {
    return {a.x * s, a.y * s, a.z * s};
}
inline float Length(Vec3 a) {
    return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
}

// t is not clamped: from 0 to 10, t = 1.5 gives 15. Callers that must stay between a and b pass t
// through Clamp01 first.
constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)};
}
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}
constexpr Color Lerp(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
constexpr Color operator+(Color a, Color b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
// NaN fails both comparisons and comes back unchanged.
constexpr float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
// The tolerance is absolute, not relative. Above 1024 neighbouring floats lie further apart than
// the default eps, so there the test amounts to exact equality.
inline bool Approx(float a, float b, float eps = 1e-4f) {
    return std::fabs(a - b) <= eps;
}

// x' = a*x + c*y + tx ; y' = b*x + d*y + ty
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine2 Translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    // Translation * Rotation(degrees, counter-clockwise) * Scale, the order of a transform.
    static Affine2 Compose(Vec2 t, float degrees, Vec2 s) {
        const float r = degrees * kDegToRad;
        const float cs = std::cos(r), sn = std::sin(r);
        // Each column is a rotated axis times its scale. With t = (5, 0), 90 degrees and s = (2,
        // 1) this gives a = 0, b = 2, c = -1, d = 0, so point (1, 0) lands on (5, 2).
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
    }
    [[nodiscard]] Vec2 Apply(Vec2 p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }
    // Leaves out tx and ty, as directions and extents must not shift with the origin.
    [[nodiscard]] Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    [[nodiscard]] Affine2 Inverse() const {
        const float det = a * d - b * c;
        // A zero scale on either axis cannot be undone; the all-zero map returned then sends every
        // point to the origin.
        if (det == 0)
            return {0, 0, 0, 0, 0, 0};
        const float id = 1.0f / det;
        Affine2 r{d * id, -b * id, -c * id, a * id, 0, 0};
        // The inverse translation is the old one, negated and run through the inverted linear
        // part. For scale 2 and tx = 10, r.a is 0.5 and r.tx is -5, so 14 goes back to 2.
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }
    // n acts first, then m, so a parent's map stands on the left of its child's.
    friend Affine2 operator*(const Affine2& m, const Affine2& n) {
        return {m.a * n.a + m.c * n.b,          m.b * n.a + m.d * n.b,
                m.a * n.c + m.c * n.d,          m.b * n.c + m.d * n.d,
                m.a * n.tx + m.c * n.ty + m.tx, m.b * n.tx + m.d * n.ty + m.ty};
    }
    // Rotation in degrees and scale on x and y, read back assuming no shear.
    [[nodiscard]] float RotationDegrees() const { return std::atan2(b, a) / kDegToRad; }
    // The determinant carries the sign, so a mirror always shows up on y. A scale of (-1, 1) at 0
    // degrees reads back as (1, -1) with a rotation of 180.
    [[nodiscard]] Vec2 ScaleXY() const {
        const float sx = std::sqrt(a * a + b * b);
        const float det = a * d - b * c;
        return {sx, sx == 0 ? 0 : det / sx};
    }
};

}  // namespace engine
