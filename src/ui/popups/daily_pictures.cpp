/*
 * Paints small icons in code and hands them out as sprites. Each public function describes its
 * picture as a shader over the unit square; Paint samples that shader into pixels, and Register
 * stores the result as a texture and wraps it in a sprite. Texture ids live in function-level
 * statics, so later calls reuse the texture and the painting runs again only when the store no
 * longer has it.
 */
#include "ui/popups/daily_pictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/math.h"

namespace Morvik::Spider::Popup::DailyPictures {

namespace {

struct Point {
    float x, y;
};

// Pixel colour for a point of the unit square (y down); alpha 0 leaves it clear.
using Shader = std::function<engine::Color(float x, float y)>;

// Paints a square picture, four by four samples a pixel so the edges come out smooth.
engine::ImageData Paint(int size, const Shader& shader) {
    // Samples sit at 1/8, 3/8, 5/8 and 7/8 of the pixel in each direction, 16 in all.
    constexpr int kSamples = 4;
    engine::ImageData image;
    image.width = image.height = size;
    image.rgba.resize(static_cast<std::size_t>(size * size * 4));
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float x = (static_cast<float>(px) + (sx + 0.5f) / kSamples) / size;
                    const float y = (static_cast<float>(py) + (sy + 0.5f) / kSamples) / size;
                    const engine::Color c = shader(x, y);
                    // Weighting by alpha keeps the colour of clear samples out of the sum, so
                    // edges get no dark fringe. If 8 of 16 samples are opaque with red 1, r and a
                    // are both 8: red is stored as 255 and alpha as 128.
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            }
            std::uint8_t* p = &image.rgba[static_cast<std::size_t>((py * size + px) * 4)];
            // Colours are stored unpremultiplied: the sampled colour is the alpha-weighted mean.
            const auto byte = [](float v) {
                return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
            };
            // A fully clear pixel has a == 0, and the test avoids dividing by it.
            p[0] = a > 0 ? byte(r / a) : 0;
            p[1] = a > 0 ? byte(g / a) : 0;
            p[2] = a > 0 ? byte(b / a) : 0;
            p[3] = byte(a / (kSamples * kSamples));
        }
    }
    return image;
}

// Even-odd test: a ray towards greater x flips `inside` at each edge it crosses, so an odd number
// of crossings means the point is within.
bool InsidePolygon(const std::vector<Point>& polygon, float x, float y) {
    bool inside = false;
    // j trails i by one and starts at the last corner, which includes the closing edge.
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Point& a = polygon[i];
        const Point& b = polygon[j];
        // The first condition holds only for edges with ends on different sides of y. It rejects
        // horizontal edges before the division by b.y - a.y, and it counts a corner shared by two
        // edges consistently.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// Distance from (x, y) to the nearest point of the segment; the clamp on t stops that point
// running past either end. a and b must differ, or the division is by zero.
float SegmentDistance(Point a, Point b, float x, float y) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float t = std::clamp(((x - a.x) * dx + (y - a.y) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(x - (a.x + t * dx), y - (a.y + t * dy));
}

// The crown's outline: a band, three points and a ball on each point. `grow` widens it
// evenly, so the same shape drawn twice gives a rim and a face.
bool InsideCrown(float x, float y, float grow) {
    static const std::vector<Point> kBody = {{0.14f, 0.80f}, {0.08f, 0.32f}, {0.33f, 0.54f},
                                             {0.50f, 0.22f}, {0.67f, 0.54f}, {0.92f, 0.32f},
                                             {0.86f, 0.80f}};
    static constexpr std::array<Point, 3> kBalls = {
        {{0.08f, 0.27f}, {0.50f, 0.16f}, {0.92f, 0.27f}}};
    bool inside = InsidePolygon(kBody, x, y);
    // Growing adds the points outside the polygon that lie within `grow` of an edge.
    if (!inside && grow > 0) {
        for (std::size_t i = 0, j = kBody.size() - 1; i < kBody.size(); j = i++)
            inside = inside || SegmentDistance(kBody[i], kBody[j], x, y) < grow;
    }
    // Shrinking removes the points inside that lie closer to an edge than -grow. Both adjustments
    // come before the balls and the band, which apply `grow` to their own limits: at -0.035 a
    // ball's radius falls from 0.065 to 0.03.
    if (grow < 0 && inside) {
        for (std::size_t i = 0, j = kBody.size() - 1; i < kBody.size(); j = i++)
            inside = inside && SegmentDistance(kBody[i], kBody[j], x, y) >= -grow;
    }
    for (const Point& ball : kBalls)
        inside = inside || std::hypot(x - ball.x, y - ball.y) < 0.065f + grow;
    // The band under the points.
    inside =
        inside || (x > 0.14f - grow && x < 0.86f + grow && y > 0.84f - grow && y < 0.93f + grow);
    return inside;
}

// `texture` refers to the caller's static slot, so a new id is remembered for the next call.
// `make` runs only when a picture has to be painted, and `border` is applied to all four sides.
engine::Sprite Register(engine::TextureId& texture, const std::function<engine::ImageData()>& make,
                        int size, int border, const char* name) {
    // The texture store outlives scenes, but a test may clear it; paint the picture again then.
    if (texture == engine::kNoTexture || engine::TextureStore::Get(texture) == nullptr)
        texture = engine::TextureStore::Create(make());
    engine::Sprite sprite;
    sprite.texture = texture;
    sprite.rect = {0, 0, size, size};
    for (int& b : sprite.border)
        b = border;
    sprite.name = name;
    return sprite;
}

}  // namespace

engine::Sprite Crown(bool solved) {
    constexpr int kSize = 128;
    // One slot per variant, as the colours are baked into the pixels.
    static engine::TextureId textures[2] = {engine::kNoTexture, engine::kNoTexture};
    const engine::Color rim =
        solved ? engine::Color{0.78f, 0.52f, 0.06f, 1} : engine::Color{0.62f, 0.65f, 0.68f, 1};
    const engine::Color face =
        solved ? engine::Color{1.0f, 0.80f, 0.22f, 1} : engine::Color{0.86f, 0.88f, 0.90f, 1};
    const engine::Color jewel = solved ? engine::Color{0.86f, 0.2f, 0.24f, 1} : rim;
    return Register(
        textures[solved ? 1 : 0],
        [=] {
            return Paint(kSize, [=](float x, float y) {
                // The first match wins, so the tests go from the top layer down: jewel, shrunken
                // face, full outline. With the outline tested before the face, the whole crown
                // would take the rim colour.
                if (std::hypot(x - 0.5f, y - 0.68f) < 0.06f)
                    return jewel;
                if (InsideCrown(x, y, -0.035f))
                    return face;
                if (InsideCrown(x, y, 0.0f))
                    return rim;
                return engine::Color{0, 0, 0, 0};
            });
        },
        kSize, 0, solved ? "daily_crown_solved" : "daily_crown_unsolved");
}

engine::Sprite SelectionRing() {
    constexpr int kSize = 64, kRadius = 20, kWidth = 7;
    static engine::TextureId texture = engine::kNoTexture;
    return Register(
        texture,
        [] {
            return Paint(kSize, [](float x, float y) {
                const float px = x * kSize, py = y * kSize;
                // Clamping to the inner square from 20 to 44 gives the nearest point from which
                // the rounded outline is measured. At (3, 32) that point is (20, 32) and d is 17,
                // within the ring's 13 to 20; at (10, 32) d is 10 and the pixel stays clear.
                const float cx = std::clamp(px, float(kRadius), float(kSize - kRadius));
                const float cy = std::clamp(py, float(kRadius), float(kSize - kRadius));
                const float d = std::hypot(px - cx, py - cy);
                const bool ring = d < kRadius && d > kRadius - kWidth;
                return ring ? engine::Color::White() : engine::Color{1, 1, 1, 0};
            });
        },
        kSize, kRadius + 2, "daily_ring");
}

engine::Sprite Arrow(bool pointsRight) {
    constexpr int kSize = 96;
    static engine::TextureId textures[2] = {engine::kNoTexture, engine::kNoTexture};
    return Register(
        textures[pointsRight ? 1 : 0],
        [pointsRight] {
            return Paint(kSize, [pointsRight](float x, float y) {
                if (std::hypot(x - 0.5f, y - 0.5f) > 0.48f)
                    return engine::Color{0, 0, 0, 0};
                // Mirroring x lets one left-pointing chevron serve both directions: its tip at
                // 0.36 appears at 0.64 when pointing right.
                const float fx = pointsRight ? 1.0f - x : x;
                const Point tip{0.36f, 0.5f}, top{0.58f, 0.28f}, bottom{0.58f, 0.72f};
                const bool stroke = SegmentDistance(tip, top, fx, y) < 0.065f ||
                                    SegmentDistance(tip, bottom, fx, y) < 0.065f;
                return stroke ? engine::Color::White() : engine::Color{0.2f, 0.42f, 0.66f, 1};
            });
        },
        kSize, 0, pointsRight ? "daily_arrow_right" : "daily_arrow_left");
}

}  // namespace Morvik::Spider::Popup::DailyPictures
