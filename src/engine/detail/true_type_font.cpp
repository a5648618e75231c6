#include "engine/detail/true_type_font.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <stb_truetype.h>

#include "engine/detail/utf8.h"
#include "engine/log.h"

namespace engine::detail {

struct TrueTypeFont::Impl {
    std::vector<std::uint8_t> bytes;  // stb_truetype reads the outlines from here on demand
    stbtt_fontinfo info{};
    float ascent = 0;  // in font units
};

struct TrueTypeFont::CachedGlyph {
    GlyphCache::Slot slot;
    int offsetX = 0, offsetY = 0;  // bitmap corner relative to the pen on the baseline
    int width = 0, height = 0;
};

// One laid-out line: glyph indices with their pen positions from the line's left end.
struct TrueTypeFont::Line {
    std::vector<std::pair<int, float>> glyphs;
    float width = 0;  // up to the end of the last glyph that is not a space
};

namespace {

int PixelSize(float size) {
    return std::max(1, static_cast<int>(std::lround(size)));
}

bool IsBreakingSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}

}  // namespace

TrueTypeFont::TrueTypeFont() : impl_(std::make_unique<Impl>()) {}
TrueTypeFont::~TrueTypeFont() = default;

std::shared_ptr<TrueTypeFont> TrueTypeFont::FromBytes(std::vector<std::uint8_t> bytes,
                                                      const std::string& label) {
    std::shared_ptr<TrueTypeFont> font(new TrueTypeFont());
    font->label_ = label;
    font->impl_->bytes = std::move(bytes);
    const unsigned char* data = font->impl_->bytes.data();
    int offset = font->impl_->bytes.size() < 12 ? -1 : stbtt_GetFontOffsetForIndex(data, 0);
    if (offset < 0 || stbtt_InitFont(&font->impl_->info, data, offset) == 0) {
        Log::Error("Font: '" + label + "' is not a TrueType font");
        return nullptr;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font->impl_->info, &ascent, &descent, &gap);
    font->impl_->ascent = static_cast<float>(ascent);
    return font;
}

bool TrueTypeFont::HasGlyph(char32_t codepoint) const {
    return stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint)) != 0;
}

int TrueTypeFont::GlyphIndex(char32_t codepoint) {
    int index = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint));
    if (index == 0 && codepoint != U'\n' && reportedMissing_.insert(codepoint).second) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(codepoint));
        Log::Warning("Font '" + label_ + "' has no glyph for " + hex +
                     "; it is drawn as the missing-glyph box");
    }
    return index;
}

const TrueTypeFont::CachedGlyph& TrueTypeFont::Glyph(int glyphIndex, int pixelSize) {
    auto key = std::make_pair(glyphIndex, pixelSize);
    auto found = glyphs_.find(key);
    if (found != glyphs_.end())
        return found->second;

    const float scale = stbtt_ScaleForPixelHeight(&impl_->info, static_cast<float>(pixelSize));
    CachedGlyph glyph;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&impl_->info, glyphIndex, scale, scale, &x0, &y0, &x1, &y1);
    glyph.offsetX = x0;
    glyph.offsetY = y0;
    glyph.width = x1 - x0;
    glyph.height = y1 - y0;
    if (glyph.width > 0 && glyph.height > 0) {
        std::vector<std::uint8_t> coverage(static_cast<std::size_t>(glyph.width) * glyph.height);
        stbtt_MakeGlyphBitmap(&impl_->info, coverage.data(), glyph.width, glyph.height, glyph.width,
                              scale, scale, glyphIndex);
        glyph.slot = cache_.Add(glyph.width, glyph.height, coverage.data());
    }
    return glyphs_.emplace(key, glyph).first->second;
}

// Greedy line breaking: explicit newlines always break; with `wrap` a word that would run past
// maxWidth starts a new line (the space before it is dropped). A single word wider than the
// box keeps a line of its own and overflows rather than being cut inside the word.
std::vector<TrueTypeFont::Line> TrueTypeFont::BreakLines(const std::u32string& text, int pixelSize,
                                                         bool wrap, float maxWidth) {
    const float scale = stbtt_ScaleForPixelHeight(&impl_->info, static_cast<float>(pixelSize));
    const bool wrapping = wrap && maxWidth > 0;
    std::vector<Line> lines(1);
    std::vector<std::pair<int, float>> word;  // pending word, pen positions from the line start
    float pen = 0;
    int previous = 0;

    auto advance = [&](int glyph) {
        int advanceWidth = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&impl_->info, glyph, &advanceWidth, &bearing);
        return advanceWidth * scale;
    };
    auto commitWord = [&](float wordEnd) {
        Line& line = lines.back();
        line.glyphs.insert(line.glyphs.end(), word.begin(), word.end());
        if (!word.empty())
            line.width = wordEnd;
        word.clear();
    };
    auto newLine = [&] {
        lines.emplace_back();
        pen = 0;
        previous = 0;
    };

    for (std::size_t i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        const char32_t c = end ? U'\n' : text[i];
        if (c == U'\n' || IsBreakingSpace(c)) {
            commitWord(pen);
            if (c == U'\n') {
                if (!end)
                    newLine();
                continue;
            }
            int glyph = GlyphIndex(U' ');
            if (previous != 0)
                pen += stbtt_GetGlyphKernAdvance(&impl_->info, previous, glyph) * scale;
            pen += advance(glyph) * (c == U'\t' ? 4 : 1);
            previous = glyph;
            continue;
        }
        int glyph = GlyphIndex(c);
        if (previous != 0)
            pen += stbtt_GetGlyphKernAdvance(&impl_->info, previous, glyph) * scale;
        float next = pen + advance(glyph);
        if (wrapping && next > maxWidth && !lines.back().glyphs.empty() &&
            (word.empty() || word.front().second > 0)) {
            // Move the pending word to a new line, keeping its glyphs' spacing.
            const float shift = word.empty() ? pen : word.front().second;
            auto pending = std::move(word);
            word.clear();
            newLine();
            for (auto& [g, x] : pending)
                word.emplace_back(g, x - shift);
            pen -= shift;
            next -= shift;
        }
        word.emplace_back(glyph, pen);
        pen = next;
        previous = glyph;
    }
    return lines;
}

TextLayout TrueTypeFont::Layout(const std::string& utf8, const TextStyle& style, Vec2 boxSize) {
    const int pixelSize = PixelSize(style.size);
    const float scale = stbtt_ScaleForPixelHeight(&impl_->info, static_cast<float>(pixelSize));
    const float baseline = std::round(impl_->ascent * scale);
    const float lineAdvance = static_cast<float>(pixelSize) * style.lineSpacing;
    std::vector<Line> lines = BreakLines(DecodeUtf8(utf8), pixelSize, style.wrap, boxSize.x);

    TextLayout layout;
    if (utf8.empty())
        return layout;
    for (const Line& line : lines)
        layout.size.x = std::max(layout.size.x, line.width);
    layout.size.y = static_cast<float>(pixelSize) + lineAdvance * (lines.size() - 1);

    float top = 0;
    if (style.alignV == TextAlignV::Middle)
        top = (boxSize.y - layout.size.y) / 2;
    if (style.alignV == TextAlignV::Bottom)
        top = boxSize.y - layout.size.y;

    for (std::size_t n = 0; n < lines.size(); ++n) {
        const Line& line = lines[n];
        float left = 0;
        if (style.alignH == TextAlignH::Center)
            left = (boxSize.x - line.width) / 2;
        if (style.alignH == TextAlignH::Right)
            left = boxSize.x - line.width;
        const float lineBaseline = std::round(top + lineAdvance * n) + baseline;
        for (const auto& [glyphIndex, x] : line.glyphs) {
            const CachedGlyph& glyph = Glyph(glyphIndex, pixelSize);
            if (glyph.slot.texture == kNoTexture)
                continue;
            PlacedGlyph placed;
            placed.texture = glyph.slot.texture;
            placed.topLeft = {std::round(left + x) + glyph.offsetX, lineBaseline + glyph.offsetY};
            placed.size = {static_cast<float>(glyph.width), static_cast<float>(glyph.height)};
            placed.uv0 = glyph.slot.uv0;
            placed.uv1 = glyph.slot.uv1;
            layout.glyphs.push_back(placed);
        }
    }
    return layout;
}

Vec2 TrueTypeFont::Measure(const std::string& utf8, const TextStyle& style, float maxWidth) {
    const int pixelSize = PixelSize(style.size);
    std::vector<Line> lines = BreakLines(DecodeUtf8(utf8), pixelSize, style.wrap, maxWidth);
    Vec2 size;
    if (utf8.empty())
        return size;
    for (const Line& line : lines)
        size.x = std::max(size.x, line.width);
    size.y = static_cast<float>(pixelSize) +
             static_cast<float>(pixelSize) * style.lineSpacing * (lines.size() - 1);
    return size;
}

}  // namespace engine::detail
