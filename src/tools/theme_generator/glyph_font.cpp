/*
 * Reads a font file into memory and turns strings into one filled outline. Load keeps the file
 * bytes and the stb_truetype state together in a shared Data, so copies of a GlyphFont work on the
 * same font, which is const once loaded. TextPath walks the string with a pen that moves right and
 * appends the glyph contours to a single Path, already scaled to pixels and flipped to y down.
 */
#include "tools/theme_generator/glyph_font.h"

#include <fstream>
#include <iterator>

#include "engine/log.h"

// The engine builds its own copy of stb_truetype; this one stays private to the generator.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace Morvik::Spider::Tools::Themes {

struct GlyphFont::Data {
    std::vector<unsigned char> bytes;  // stb_truetype keeps pointers into these
    stbtt_fontinfo info{};
};

std::optional<GlyphFont> GlyphFont::Load(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        engine::Log::Error("theme generator: cannot read font " + file);
        return std::nullopt;
    }
    // Filled in place behind the shared pointer: info points into bytes, so the vector must not be
    // resized or replaced after stbtt_InitFont.
    auto data = std::make_shared<Data>();
    data->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An empty file gets -1 without asking stb_truetype, so it takes the same error branch as a
    // file with no font in it.
    const int offset =
        data->bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(data->bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&data->info, data->bytes.data(), offset)) {
        engine::Log::Error("theme generator: not a TrueType font: " + file);
        return std::nullopt;
    }
    return GlyphFont(std::move(data));
}

Path GlyphFont::TextPath(const std::string& text, double emPixels, double* advance) const {
    const stbtt_fontinfo* info = &data_->info;
    // Pixels per font unit: with 2000 units per em and emPixels 100 the scale is 0.05, so an
    // advance of 1000 units moves the pen 50 pixels.
    const double scale = stbtt_ScaleForMappingEmToPixels(info, static_cast<float>(emPixels));
    Path path;
    double penX = 0;
    int previous = 0;
    for (const char ch : text) {
        // Going through unsigned char keeps bytes above 127 from turning into negative codepoints.
        const int codepoint = static_cast<unsigned char>(ch);
        // Kerning shifts the pen before the glyph is placed; 0 marks the first character, which
        // has no left neighbour.
        if (previous != 0)
            penX += scale * stbtt_GetCodepointKernAdvance(info, previous, codepoint);
        stbtt_vertex* vertices = nullptr;
        const int count = stbtt_GetCodepointShape(info, codepoint, &vertices);
        // Font units have y growing upwards; pictures have it growing downwards.
        auto px = [&](double x) { return penX + x * scale; };
        auto py = [&](double y) { return -y * scale; };
        bool open = false;
        for (int i = 0; i < count; ++i) {
            const stbtt_vertex& v = vertices[i];
            switch (v.type) {
                case STBTT_vmove:
                    // stb_truetype lists no explicit end of a contour, so the next move, or the
                    // end of the list, closes the one before.
                    if (open)
                        path.Close();
                    path.MoveTo(px(v.x), py(v.y));
                    open = true;
                    break;
                case STBTT_vline:
                    path.LineTo(px(v.x), py(v.y));
                    break;
                case STBTT_vcurve:
                    path.QuadTo(px(v.cx), py(v.cy), px(v.x), py(v.y));
                    break;
                case STBTT_vcubic:
                    path.CubicTo(px(v.cx), py(v.cy), px(v.cx1), py(v.cy1), px(v.x), py(v.y));
                    break;
                default:
                    break;
            }
        }
        if (open)
            path.Close();
        stbtt_FreeShape(info, vertices);
        int advanceWidth = 0;
        int leftBearing = 0;
        stbtt_GetCodepointHMetrics(info, codepoint, &advanceWidth, &leftBearing);
        penX += advanceWidth * scale;
        previous = codepoint;
    }
    if (advance != nullptr)
        *advance = penX;
    return path;
}

}  // namespace Morvik::Spider::Tools::Themes
