/*
 * Packs glyph bitmaps into square texture pages and returns where each one landed. Add fills the
 * last page from left to right in shelves, starts a new shelf when the row is full and calls
 * NewPage when the height runs out; earlier pages are not tried again. The cache owns its textures
 * and destroys them with itself, so slots must not be used after that.
 */
#include "engine/detail/glyph_cache.h"

#include <cassert>

namespace engine::detail {
namespace {

// Empty space kept around each glyph so linear filtering never samples a neighbour.
constexpr int kPadding = 1;

}  // namespace

GlyphCache::GlyphCache(int pageSize) : pageSize_(pageSize) {
    assert(pageSize > 0);
}

GlyphCache::~GlyphCache() {
    for (const Page& page : pages_)
        TextureStore::Destroy(page.texture);
}

// The returned reference lasts only until the next page is added, since the vector may then
// reallocate.
GlyphCache::Page& GlyphCache::NewPage() {
    ImageData image;
    image.width = pageSize_;
    image.height = pageSize_;
    image.rgba.resize(static_cast<std::size_t>(pageSize_) * pageSize_ * 4);
    // White everywhere with zero alpha: filtering at a glyph's edge fades to transparent white
    // instead of darkening a light-coloured text.
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        image.rgba[i] = image.rgba[i + 1] = image.rgba[i + 2] = 255;
    }
    Page page;
    page.texture = TextureStore::Create(std::move(image));
    pages_.push_back(std::move(page));
    return pages_.back();
}

GlyphCache::Slot GlyphCache::Add(int width, int height, const std::uint8_t* coverage) {
    assert(width >= 0 && height >= 0);
    const int paddedW = width + 2 * kPadding;
    const int paddedH = height + 2 * kPadding;
    // Padding counts on both sides, so a 1024 page takes glyphs up to 1022 a side; a larger one
    // gets a slot with kNoTexture.
    if (paddedW > pageSize_ || paddedH > pageSize_)
        return {};

    Page* page = pages_.empty() ? &NewPage() : &pages_.back();
    // With the cursor at 1010 and a padded width of 30, 1040 exceeds 1024, so the glyph drops
    // below the tallest one on this shelf.
    if (page->cursorX + paddedW > pageSize_) {  // next shelf
        page->shelfY += page->shelfHeight;
        page->shelfHeight = 0;
        page->cursorX = 0;
    }
    if (page->shelfY + paddedH > pageSize_)
        page = &NewPage();

    const int x = page->cursorX + kPadding;
    const int y = page->shelfY + kPadding;
    ImageData* pixels = TextureStore::Edit(page->texture);
    assert(pixels != nullptr && "a glyph page is destroyed only with its cache");
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            // The offset of 3 selects the alpha byte, leaving the colour white.
            std::size_t at = (static_cast<std::size_t>(y + row) * pageSize_ + x + col) * 4 + 3;
            pixels->rgba[at] = coverage[row * width + col];
        }
    }
    page->cursorX += paddedW;
    if (paddedH > page->shelfHeight)
        page->shelfHeight = paddedH;

    const float size = static_cast<float>(pageSize_);
    return Slot{page->texture,
                {static_cast<float>(x) / size, static_cast<float>(y) / size},
                {static_cast<float>(x + width) / size, static_cast<float>(y + height) / size}};
}

}  // namespace engine::detail
