#pragma once
// Pages of rasterised glyphs for one font. Each page is one TextureStore texture (white with the
// glyph's coverage in alpha, so a vertex colour tints it); glyphs are packed in shelves and a
// new page is opened when one is full. Glyphs are written straight into the stored pixels
// (TextureStore::Edit), so a page exists once in memory, and a backend uploads a changed page
// once at its next draw however many glyphs were added.
#include <cstdint>
#include <vector>

#include "engine/texture_store.h"

namespace engine::detail {

class GlyphCache {
  public:
    explicit GlyphCache(int pageSize = 1024);
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    struct Slot {
        TextureId texture = kNoTexture;
        Vec2 uv0, uv1;
    };
    // Copies a width x height coverage bitmap (one byte a pixel, rows top down) into a page.
    // A bitmap larger than a page is refused (the glyph is then not drawn).
    [[nodiscard]] Slot Add(int width, int height, const std::uint8_t* coverage);
    [[nodiscard]] std::size_t PageCount() const { return pages_.size(); }

  private:
    struct Page {
        TextureId texture = kNoTexture;
        int shelfY = 0;       // top of the shelf being filled
        int shelfHeight = 0;  // tallest glyph on it so far
        int cursorX = 0;
    };
    Page& NewPage();

    int pageSize_;
    std::vector<Page> pages_;
};

}  // namespace engine::detail
