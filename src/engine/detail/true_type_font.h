#pragma once
// The TrueType font behind Font::Load: stb_truetype for outlines and metrics, a GlyphCache for
// the pictures. Sizes are whole pixels (a fractional size is rounded), so every glyph is cached
// once per size it is drawn at and sits on whole pixels, which keeps text crisp and
// screenshots byte-stable.
//
// A font can have fallback faces: a letter the main face lacks is taken from the first fallback
// that has it (drawn at the same pixel size on the same baseline), so a game font without
// Vietnamese letters still shows them from the system fonts instead of missing-glyph boxes.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/detail/glyph_cache.h"
#include "engine/font.h"

namespace engine::detail {

// The files Font::Default tries, in order: the first font in content/fonts/, then the
// system's DejaVu Sans and Noto Sans. The first that loads is the face, the others fallbacks.
[[nodiscard]] std::vector<std::string> DefaultFontCandidates();

class TrueTypeFont final : public Font {
  public:
    // Nothing (with a log line) when the bytes are not a font stb_truetype can read.
    [[nodiscard]] static std::shared_ptr<TrueTypeFont> FromBytes(std::vector<std::uint8_t> bytes,
                                                                 const std::string& label);
    ~TrueTypeFont() override;

    // Adds a face to take missing letters from; false (with a log line) for bytes that are not
    // a font.
    [[nodiscard]] bool AddFallback(std::vector<std::uint8_t> bytes, const std::string& label);

    [[nodiscard]] TextLayout Layout(const std::string& utf8, const TextStyle& style,
                                    Vec2 boxSize) override;
    [[nodiscard]] Vec2 Measure(const std::string& utf8, const TextStyle& style,
                               float maxWidth) override;

    // True when the font or one of its fallbacks has an outline for the code point (not the
    // missing-glyph box).
    [[nodiscard]] bool HasGlyph(char32_t codepoint) const;
    [[nodiscard]] std::size_t FaceCount() const;
    [[nodiscard]] const std::string& Label() const { return label_; }
    [[nodiscard]] std::size_t CachedGlyphCount() const { return glyphs_.size(); }

  private:
    TrueTypeFont();
    struct Line;
    struct CachedGlyph;
    // A glyph of one of the faces (0 is the main face).
    struct GlyphRef {
        int face = 0;
        int index = 0;
    };
    [[nodiscard]] std::vector<Line> BreakLines(const std::u32string& text, int pixelSize, bool wrap,
                                               float maxWidth);
    [[nodiscard]] const CachedGlyph& Glyph(GlyphRef glyph, int pixelSize);
    // The first face that has the letter, or the main face's missing-glyph box (logged once).
    [[nodiscard]] GlyphRef FindGlyph(char32_t codepoint);

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string label_;
    GlyphCache cache_;
    std::map<std::tuple<int, int, int>, CachedGlyph> glyphs_;  // (face, glyph index, pixel size)
    std::set<char32_t> reportedMissing_;
};

}  // namespace engine::detail
