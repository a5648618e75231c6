#pragma once
// Text: UTF-8 strings (Vietnamese included) laid out into glyph quads from a glyph cache.
//
//   Font::Load            a TrueType file (bytes kept), glyphs rasterised on demand per size
//   Font::Default         the game's font from content/ or the system's DejaVu/Noto fonts
//   TextStyle             size, colour, alignment, wrapping
//   Font::Layout          positioned glyphs inside a box, with texture coordinates
//   Font::Measure         the size the laid-out text takes
//
// The glyph cache textures belong to the font: keep the Font alive while its layouts are drawn.
#include <memory>
#include <string>
#include <vector>

#include "engine/draw_list.h"

namespace engine {

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Middle, Bottom };

struct TextStyle {
    float size = 32;  // pixel height of a line
    Color color = Color::White();
    TextAlignH alignH = TextAlignH::Left;
    TextAlignV alignV = TextAlignV::Top;
    bool wrap = false;  // break at spaces to fit the box width
    float lineSpacing = 1.0f;
};

// One glyph: its rectangle relative to the box's top left corner and where it lies in the
// glyph cache texture.
struct PlacedGlyph {
    TextureId texture = kNoTexture;
    Vec2 topLeft;
    Vec2 size;
    Vec2 uv0, uv1;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    Vec2 size;  // extent of the laid-out text
};

class Font {
public:
    [[nodiscard]] static std::shared_ptr<Font> Load(const std::string& fontFilePath);
    [[nodiscard]] static std::shared_ptr<Font> Default();
    virtual ~Font() = default;

    [[nodiscard]] virtual TextLayout Layout(const std::string& utf8, const TextStyle& style,
                                            Vec2 boxSize) = 0;
    [[nodiscard]] virtual Vec2 Measure(const std::string& utf8, const TextStyle& style,
                                       float maxWidth) = 0;
};

}  // namespace engine
