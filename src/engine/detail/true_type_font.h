#pragma once
// The TrueType font behind Font::Load: stb_truetype for outlines and metrics, a GlyphCache for
// the pictures. Sizes are whole pixels (a fractional size is rounded), so every glyph is cached
// once per size it is drawn at and sits on whole pixels, which keeps text crisp and
// screenshots byte-stable.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/detail/glyph_cache.h"
#include "engine/font.h"

namespace engine::detail {

class TrueTypeFont final : public Font {
  public:
    // Nothing (with a log line) when the bytes are not a font stb_truetype can read.
    [[nodiscard]] static std::shared_ptr<TrueTypeFont> FromBytes(std::vector<std::uint8_t> bytes,
                                                                 const std::string& label);
    ~TrueTypeFont() override;

    [[nodiscard]] TextLayout Layout(const std::string& utf8, const TextStyle& style,
                                    Vec2 boxSize) override;
    [[nodiscard]] Vec2 Measure(const std::string& utf8, const TextStyle& style,
                               float maxWidth) override;

    // True when the font has its own outline for the code point (not the missing-glyph box).
    [[nodiscard]] bool HasGlyph(char32_t codepoint) const;
    [[nodiscard]] const std::string& Label() const { return label_; }
    [[nodiscard]] std::size_t CachedGlyphCount() const { return glyphs_.size(); }

  private:
    TrueTypeFont();
    struct Line;
    struct CachedGlyph;
    [[nodiscard]] std::vector<Line> BreakLines(const std::u32string& text, int pixelSize, bool wrap,
                                               float maxWidth);
    [[nodiscard]] const CachedGlyph& Glyph(int glyphIndex, int pixelSize);
    [[nodiscard]] int GlyphIndex(char32_t codepoint);

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string label_;
    GlyphCache cache_;
    std::map<std::pair<int, int>, CachedGlyph> glyphs_;  // (glyph index, pixel size)
    std::set<char32_t> reportedMissing_;
};

}  // namespace engine::detail
