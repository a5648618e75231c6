/*
 * Builds quads and flat pictures from plain numbers and reads single pixels back as comparable,
 * printable values. The functions keep no state, and they share one corner order, which Rotated
 * relies on to find the centre.
 */
#pragma once
// Building draw lists by hand for the renderer tests.
#include <cmath>

#include "engine/draw_list.h"
#include "engine/texture_store.h"

namespace engine::test {

// An axis-aligned quad covering the whole texture (or a plain colour when texture is 0).
inline DrawQuad Quad(float x, float y, float w, float h, Color color,
                     TextureId texture = kNoTexture) {
    DrawQuad quad;
    quad.texture = texture;
    // Clockwise from the top left with y down, so corners 0 and 2 are opposite; the uvs follow the
    // same order.
    const Vec2 corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i)
        quad.corners[i] = {corners[i], uvs[i], color};
    return quad;
}

// The same quad turned by `degrees` about its centre.
inline DrawQuad Rotated(DrawQuad quad, float degrees) {
    const float radians = degrees * 3.14159265f / 180.0f;
    // Taken before the loop, which moves the corners it is computed from.
    Vec2 centre{(quad.corners[0].position.x + quad.corners[2].position.x) / 2,
                (quad.corners[0].position.y + quad.corners[2].position.y) / 2};
    for (DrawVertex& v : quad.corners) {
        const float dx = v.position.x - centre.x, dy = v.position.y - centre.y;
        // With y down a positive angle turns clockwise on screen: at 90 degrees an offset of (1,
        // 0) becomes (0, 1), below the centre.
        v.position = {centre.x + dx * std::cos(radians) - dy * std::sin(radians),
                      centre.y + dx * std::sin(radians) + dy * std::cos(radians)};
    }
    return quad;
}

inline ImageData Solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                       std::uint8_t a = 255) {
    ImageData image;
    image.width = w;
    image.height = h;
    for (int i = 0; i < w * h; ++i)
        image.rgba.insert(image.rgba.end(), {r, g, b, a});
    return image;
}

struct Rgba {
    int r, g, b, a;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

inline Rgba PixelAt(const ImageData& image, int x, int y) {
    // The point must lie inside the picture. At width 160, pixel (2, 2) starts at byte (2 * 160 +
    // 2) * 4 = 1288.
    const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 4;
    return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2], image.rgba[at + 3]};
}

inline void PrintTo(const Rgba& c, std::ostream* out) {
    *out << "(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}

}  // namespace engine::test
