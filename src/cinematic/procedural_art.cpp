#include "cinematic/procedural_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace Morvik::Spider::Cinematic::Art {

namespace {


// Coverage of a pixel by a shape given as a signed distance (negative inside), smoothed over
// one pixel so the edges are not jagged.
float Coverage(float distance) {
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    const float vx = bx - ax, vy = by - ay;
    const float t = std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
    return std::hypot(px - ax - vx * t, py - ay - vy * t);
}

using Shader = std::function<engine::Color(float x, float y)>;

engine::Sprite Make(engine::TextureId& cache, int size, const char* name, const Shader& shade) {
    if (cache == engine::kNoTexture || !engine::TextureStore::Get(cache)) {
        engine::ImageData image;
        image.width = image.height = size;
        image.rgba.resize(static_cast<std::size_t>(size * size * 4));
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const engine::Color c =
                    shade(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                std::uint8_t* p = &image.rgba[static_cast<std::size_t>((y * size + x) * 4)];
                p[0] = static_cast<std::uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255);
                p[1] = static_cast<std::uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255);
                p[2] = static_cast<std::uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255);
                p[3] = static_cast<std::uint8_t>(std::clamp(c.a, 0.0f, 1.0f) * 255);
            }
        }
        cache = engine::TextureStore::Create(std::move(image));
    }
    engine::Sprite sprite;
    sprite.texture = cache;
    sprite.rect = {0, 0, size, size};
    sprite.name = name;
    return sprite;
}

// Alpha-over of a colour with coverage `a` onto `dst`.
void Over(engine::Color& dst, engine::Color src, float a) {
    const float sa = src.a * a;
    const float outA = sa + dst.a * (1 - sa);
    if (outA <= 0)
        return;
    dst.r = (src.r * sa + dst.r * dst.a * (1 - sa)) / outA;
    dst.g = (src.g * sa + dst.g * dst.a * (1 - sa)) / outA;
    dst.b = (src.b * sa + dst.b * dst.a * (1 - sa)) / outA;
    dst.a = outA;
}

engine::Color ShadeSpider(float x, float y) {
    // Image rows run downwards; the head is at the top.
    const float cx = 128;
    engine::Color c{0, 0, 0, 0};
    const engine::Color leg{0.08f, 0.07f, 0.09f, 1};
    const engine::Color body{0.12f, 0.1f, 0.14f, 1};
    // Four legs a side, each two segments bent at a knee, thicker near the body.
    static const std::array<std::array<float, 4>, 4> kLegs = {{
        {-30, 30, -70, -95},  // knee dx, knee dy, foot dx, foot dy (from the hip)
        {-48, 6, -100, -30},
        {-48, -4, -102, 40},
        {-34, -24, -70, 100},
    }};
    for (int side = -1; side <= 1; side += 2) {
        for (std::size_t i = 0; i < kLegs.size(); ++i) {
            const float hipX = cx + side * 10.0f, hipY = 108 + static_cast<float>(i) * 9;
            const float kx = hipX - side * kLegs[i][0], ky = hipY - kLegs[i][1];
            const float fx = hipX - side * kLegs[i][2], fy = hipY - kLegs[i][3];
            const float d = std::min(SegmentDistance(x, y, hipX, hipY, kx, ky) - 4.5f,
                                     SegmentDistance(x, y, kx, ky, fx, fy) - 3.0f);
            Over(c, leg, Coverage(d));
        }
    }
    // Abdomen, head, a red hourglass on the back and two glinting eyes.
    const float abdomen = std::hypot((x - cx) / 34, (y - 160) / 44) - 1;
    Over(c, body, Coverage(abdomen * 34));
    const float head = std::hypot((x - cx) / 22, (y - 100) / 20) - 1;
    Over(c, body, Coverage(head * 20));
    const float glossD = std::hypot((x - cx + 12) / 10, (y - 140) / 16) - 1;
    Over(c, {1, 1, 1, 0.18f}, Coverage(glossD * 10));
    const float hx = std::abs(x - cx), hy = y - 165;
    const float hourglass = std::max(hx - (3 + std::abs(hy) * 0.6f), std::abs(hy) - 14);
    Over(c, {0.85f, 0.1f, 0.12f, 1}, Coverage(hourglass));
    for (int side = -1; side <= 1; side += 2) {
        const float eye = std::hypot(x - (cx + side * 8.0f), y - 94) - 4.5f;
        Over(c, {0.95f, 0.9f, 0.75f, 1}, Coverage(eye));
        const float pupil = std::hypot(x - (cx + side * 8.0f), y - 95) - 2.2f;
        Over(c, {0, 0, 0, 1}, Coverage(pupil));
    }
    return c;
}

engine::Color ShadeRing(float x, float y) {
    const float r = std::hypot(x - 128, y - 128);
    const float band = std::abs(r - 100);
    const float core = Coverage(band - 6);
    // The glow dies out before the texture's edge so no square shows around the ring.
    const float edge = std::clamp((126 - r) / 18, 0.0f, 1.0f);
    const float glow = std::exp(-band * band / (2 * 14.0f * 14.0f)) * 0.7f * edge;
    // Sparkles: the ring brightens at eight points around it.
    const float angle = std::atan2(y - 128, x - 128);
    const float sparkle = std::pow(std::abs(std::cos(angle * 4)), 16.0f) * 0.6f;
    const float a = std::clamp(core + glow + sparkle * glow, 0.0f, 1.0f);
    return {1.0f, 0.93f, 0.6f + 0.4f * core, a};
}

engine::Color ShadeDot(float x, float y) {
    const float r = std::hypot(x - 32, y - 32) / 30;
    const float a = std::clamp(1 - r, 0.0f, 1.0f);
    return {1, 1, 1, a * a};
}

}  // namespace

engine::Sprite Spider() {
    static engine::TextureId texture = engine::kNoTexture;
    return Make(texture, 256, "cinematic_spider", ShadeSpider);
}

engine::Sprite Ring() {
    static engine::TextureId texture = engine::kNoTexture;
    return Make(texture, 256, "cinematic_ring", ShadeRing);
}

engine::Sprite Dot() {
    static engine::TextureId texture = engine::kNoTexture;
    return Make(texture, 64, "cinematic_dot", ShadeDot);
}

}  // namespace Morvik::Spider::Cinematic::Art
