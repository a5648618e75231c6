#pragma once
// The seam between the scene and the drawing backends.
//
// Each frame the scene walks its canvases in sorting order and its objects in sibling order and
// appends what is visible to a DrawList: textured or plain triangles-as-quads in screen pixels
// (origin top left, y down), already transformed, tinted and clipped. A backend (SDL2 window,
// headless software renderer) draws the list as it is, in order, and knows nothing of scenes.
//
//   Color, Vec2, ScreenRect     plain values
//   TextureId                   a picture known to the TextureStore (texture_store.h)
//   DrawVertex, DrawQuad        one quad: four corners with texture coordinates
//   DrawList                    the frame: a clear colour and the quads in drawing order
#include <cstdint>
#include <vector>

namespace engine {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;  // 0..1, straight (not premultiplied) alpha
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    friend bool operator==(const Color&, const Color&) = default;
};

struct Vec2 {
    float x = 0, y = 0;
    friend bool operator==(const Vec2&, const Vec2&) = default;
};

// An axis-aligned rectangle in screen pixels.
struct ScreenRect {
    int x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// 0 means "no texture": the quad is filled with its vertex colours.
using TextureId = std::uint32_t;
inline constexpr TextureId kNoTexture = 0;

struct DrawVertex {
    Vec2 position;  // screen pixels
    Vec2 uv;        // 0..1 across the whole texture
    Color color;    // tint multiplied with the texel (opacity already folded into alpha)
};

// Corners in the order top-left, top-right, bottom-right, bottom-left of the unrotated quad;
// drawn as the two triangles (0,1,2) and (0,2,3).
struct DrawQuad {
    TextureId texture = kNoTexture;
    DrawVertex corners[4];
    bool clipped = false;  // when true only the part inside `clip` is drawn
    ScreenRect clip;
};

struct DrawList {
    Color clearColor = Color::Black();
    std::vector<DrawQuad> quads;
    void Clear() { quads.clear(); }
};

}  // namespace engine
