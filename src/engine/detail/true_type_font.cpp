/*
 * Turns UTF-8 text into positioned glyph quads with stb_truetype. Layout and Measure both decode
 * the text and run BreakLines, which asks FindGlyph for a face and glyph index per character and
 * records pen positions. Layout then aligns the lines and fetches each picture through Glyph,
 * which rasterises on first use and keeps the result in glyphs_. Because both go through
 * BreakLines, they agree on size for the same style and width. Faces are only ever appended, so
 * the face numbers in GlyphRef and in the cache keys stay valid.
 */
#include "engine/detail/true_type_font.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>

#include <stb_truetype.h>

#include "engine/detail/utf8.h"
#include "engine/log.h"

namespace engine::detail {
namespace {

// The font info points into the buffer of bytes, so the two must live together and bytes must not
// change after OpenFace. Holding faces by unique_ptr keeps their addresses fixed when the list
// grows.
struct Face {
    std::vector<std::uint8_t> bytes;  // stb_truetype reads the outlines from here on demand
    stbtt_fontinfo info{};
    float ascent = 0;  // in font units
};

// Nothing (with a log line) when the bytes are not a font.
std::unique_ptr<Face> OpenFace(std::vector<std::uint8_t> bytes, const std::string& label) {
    auto face = std::make_unique<Face>();
    face->bytes = std::move(bytes);
    const unsigned char* data = face->bytes.data();
    // stb_truetype is given no length, so a buffer under 12 bytes is turned away before the call,
    // as if no font had been found in it.
    const int offset = face->bytes.size() < 12 ? -1 : stbtt_GetFontOffsetForIndex(data, 0);
    if (offset < 0 || stbtt_InitFont(&face->info, data, offset) == 0) {
        Log::Error("Font: '" + label + "' is not a TrueType font");
        return nullptr;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &gap);
    face->ascent = static_cast<float>(ascent);
    return face;
}

// Rounds to whole pixels and never goes below 1: 15.5 becomes 16, 0.3 becomes 1.
int PixelSize(float size) {
    return std::max(1, static_cast<int>(std::lround(size)));
}

// A no-break space is not listed, so it is handled like a letter and keeps its neighbours in one
// word.
bool IsBreakingSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}

}  // namespace

struct TrueTypeFont::Impl {
    std::vector<std::unique_ptr<Face>> faces;  // the main face first, then the fallbacks

    // Worked out per face, since each font has its own units; this brings main and fallback faces
    // to the same pixel height.
    [[nodiscard]] float Scale(int face, int pixelSize) const {
        return stbtt_ScaleForPixelHeight(&faces[face]->info, static_cast<float>(pixelSize));
    }
};

struct TrueTypeFont::CachedGlyph {
    GlyphCache::Slot slot;
    int offsetX = 0, offsetY = 0;  // bitmap corner relative to the pen on the baseline
    int width = 0, height = 0;
};

// One laid-out line: glyphs with their pen positions from the line's left end.
struct TrueTypeFont::Line {
    // Spaces and tabs are not stored; they show up only as gaps between pen positions.
    std::vector<std::pair<GlyphRef, float>> glyphs;
    float width = 0;  // up to the end of the last glyph that is not a space
};

TrueTypeFont::TrueTypeFont() : impl_(std::make_unique<Impl>()) {}
// Defined here because destroying impl_ needs the complete Impl, which the header only declares.
TrueTypeFont::~TrueTypeFont() = default;

std::shared_ptr<TrueTypeFont> TrueTypeFont::FromBytes(std::vector<std::uint8_t> bytes,
                                                      const std::string& label) {
    std::unique_ptr<Face> face = OpenFace(std::move(bytes), label);
    if (!face)
        return nullptr;
    // The constructor is private, which rules out make_shared.
    std::shared_ptr<TrueTypeFont> font(new TrueTypeFont());
    font->label_ = label;
    // A font is handed out only with this face in place, so Layout can use faces[0] without a
    // check.
    font->impl_->faces.push_back(std::move(face));
    return font;
}

bool TrueTypeFont::AddFallback(std::vector<std::uint8_t> bytes, const std::string& label) {
    std::unique_ptr<Face> face = OpenFace(std::move(bytes), label);
    if (!face)
        return false;
    // Lookups are not cached, so the next FindGlyph already considers the new face. Order matters:
    // earlier fallbacks win.
    impl_->faces.push_back(std::move(face));
    return true;
}

std::size_t TrueTypeFont::FaceCount() const {
    return impl_->faces.size();
}

bool TrueTypeFont::HasGlyph(char32_t codepoint) const {
    // Index 0 is the missing-glyph box. Unlike FindGlyph, this logs nothing.
    return std::any_of(impl_->faces.begin(), impl_->faces.end(), [&](const auto& face) {
        return stbtt_FindGlyphIndex(&face->info, static_cast<int>(codepoint)) != 0;
    });
}

TrueTypeFont::GlyphRef TrueTypeFont::FindGlyph(char32_t codepoint) {
    for (std::size_t f = 0; f < impl_->faces.size(); ++f) {
        const int index = stbtt_FindGlyphIndex(&impl_->faces[f]->info, static_cast<int>(codepoint));
        if (index != 0)
            return {static_cast<int>(f), index};
    }
    // The insert succeeds only the first time, which limits the warning to one per code point.
    if (codepoint != U'\n' && reportedMissing_.insert(codepoint).second) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(codepoint));
        Log::Warning("Font '" + label_ + "' has no glyph for " + hex +
                     "; it is drawn as the missing-glyph box");
    }
    return {0, 0};
}

// The returned reference stays valid while further glyphs are added, because inserting into a
// std::map doesn't move its entries.
const TrueTypeFont::CachedGlyph& TrueTypeFont::Glyph(GlyphRef ref, int pixelSize) {
    const auto key = std::make_tuple(ref.face, ref.index, pixelSize);
    auto found = glyphs_.find(key);
    if (found != glyphs_.end())
        return found->second;

    const stbtt_fontinfo& info = impl_->faces[ref.face]->info;
    const float scale = impl_->Scale(ref.face, pixelSize);
    CachedGlyph glyph;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The box is relative to the pen on the baseline with y down, so parts above the baseline are
    // negative: y0 = -12 and y1 = 3 give offsetY -12 and height 15.
    stbtt_GetGlyphBitmapBox(&info, ref.index, scale, scale, &x0, &y0, &x1, &y1);
    glyph.offsetX = x0;
    glyph.offsetY = y0;
    glyph.width = x1 - x0;
    glyph.height = y1 - y0;
    // A glyph with an empty box has nothing to rasterise, but it is still cached so the box isn't
    // computed again.
    if (glyph.width > 0 && glyph.height > 0) {
        std::vector<std::uint8_t> coverage(static_cast<std::size_t>(glyph.width) * glyph.height);
        stbtt_MakeGlyphBitmap(&info, coverage.data(), glyph.width, glyph.height, glyph.width, scale,
                              scale, ref.index);
        glyph.slot = cache_.Add(glyph.width, glyph.height, coverage.data());
    }
    return glyphs_.emplace(key, glyph).first->second;
}

// Greedy line breaking: explicit newlines always break; with `wrap` a word that would run past
// maxWidth starts a new line (the space before it is dropped). A single word wider than the
// box keeps a line of its own and overflows rather than being cut inside the word.
std::vector<TrueTypeFont::Line> TrueTypeFont::BreakLines(const std::u32string& text, int pixelSize,
                                                         bool wrap, float maxWidth) {
    // A width of zero or less means no limit, not a break after every word.
    const bool wrapping = wrap && maxWidth > 0;
    std::vector<Line> lines(1);
    std::vector<std::pair<GlyphRef, float>> word;  // pending word, pens from the line start
    float pen = 0;
    GlyphRef previous;

    auto advance = [&](GlyphRef glyph) {
        int advanceWidth = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&impl_->faces[glyph.face]->info, glyph.index, &advanceWidth,
                               &bearing);
        return static_cast<float>(advanceWidth) * impl_->Scale(glyph.face, pixelSize);
    };
    // Kerning pairs only exist within one face.
    auto kerning = [&](GlyphRef left, GlyphRef right) {
        // Index 0 stands for both "no glyph before this one" and the missing-glyph box; neither is
        // kerned.
        if (left.index == 0 || left.face != right.face)
            return 0.0f;
        const int units =
            stbtt_GetGlyphKernAdvance(&impl_->faces[left.face]->info, left.index, right.index);
        return static_cast<float>(units) * impl_->Scale(left.face, pixelSize);
    };
    // The width changes only when a word is added, so trailing spaces don't count towards it and
    // centred or right-aligned text isn't pushed aside.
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
        previous = {};
    };

    // Runs one step past the end with a pretend newline, which commits the last word without
    // opening another line. So "a" gives one line and "a\n" gives two.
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
            // A tab advances by four space widths from the current pen; there are no tab stops.
            const GlyphRef space = FindGlyph(U' ');
            pen += kerning(previous, space);
            pen += advance(space) * (c == U'\t' ? 4 : 1);
            previous = space;
            continue;
        }
        const GlyphRef glyph = FindGlyph(c);
        pen += kerning(previous, glyph);
        float next = pen + advance(glyph);
        // Needs committed glyphs on the line, or an overlong first word would leave an empty line
        // behind. With maxWidth 100, a word starting at 50 and glyphs 20 wide, the third glyph
        // would end at 110. The shift is 50, so pens 50 and 70 become 0 and 20, the third glyph
        // goes to 40 and next becomes 60.
        if (wrapping && next > maxWidth && !lines.back().glyphs.empty()) {
            // Move the pending word to a new line, keeping its glyphs' spacing.
            const float shift = word.empty() ? pen : word.front().second;
            auto pending = std::move(word);
            word.clear();
            // The pen on the new line continues from where the word started on the old one.
            const float penOnNewLine = pen - shift;
            // Resets pen to 0, which is why penOnNewLine is saved before and put back after.
            newLine();
            for (auto& [g, x] : pending)
                word.emplace_back(g, x - shift);
            pen = penOnNewLine;
            next -= shift;
        }
        word.emplace_back(glyph, pen);
        pen = next;
        previous = glyph;
    }
    return lines;
}

TextLayout TrueTypeFont::Layout(const std::string& utf8, const TextStyle& style, Vec2 boxSize) {
    TextLayout layout;
    if (utf8.empty())
        return layout;
    const int pixelSize = PixelSize(style.size);
    // Every face sits on the main face's baseline.
    const float baseline = std::round(impl_->faces[0]->ascent * impl_->Scale(0, pixelSize));
    const float lineAdvance = static_cast<float>(pixelSize) * style.lineSpacing;
    std::vector<Line> lines = BreakLines(DecodeUtf8(utf8), pixelSize, style.wrap, boxSize.x);

    for (const Line& line : lines)
        layout.size.x = std::max(layout.size.x, line.width);
    // The last line adds no extra spacing: size 20 with spacing 1.2 and three lines gives 20 + 24
    // * 2 = 68. BreakLines returns at least one line, so the subtraction can't wrap.
    layout.size.y = static_cast<float>(pixelSize) + lineAdvance * (lines.size() - 1);

    // Text taller than the box gets a negative top: 50 high in a box of 30 starts at -10 when
    // centred and sticks out equally at both ends.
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
        // The rounded top plus the whole-pixel baseline puts all glyphs of a line on one pixel
        // row. An advance of 22.5 gives tops 0, 23 and 45.
        const float lineBaseline = std::round(top + lineAdvance * n) + baseline;
        for (const auto& [ref, x] : line.glyphs) {
            const CachedGlyph& glyph = Glyph(ref, pixelSize);
            // A glyph without a texture adds no quad, though BreakLines has already counted its
            // advance.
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

// Works from metrics alone and never calls Glyph, so measuring rasterises nothing and leaves the
// glyph cache as it was.
Vec2 TrueTypeFont::Measure(const std::string& utf8, const TextStyle& style, float maxWidth) {
    Vec2 size;
    if (utf8.empty())
        return size;
    const int pixelSize = PixelSize(style.size);
    std::vector<Line> lines = BreakLines(DecodeUtf8(utf8), pixelSize, style.wrap, maxWidth);
    for (const Line& line : lines)
        size.x = std::max(size.x, line.width);
    size.y = static_cast<float>(pixelSize) +
             static_cast<float>(pixelSize) * style.lineSpacing * (lines.size() - 1);
    return size;
}

}  // namespace engine::detail
