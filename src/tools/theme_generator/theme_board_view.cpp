/*
 * Shows a finished theme folder as a sample board. Load reads the card atlas and the background
 * into textures, which the view then owns and destroys. Draw builds a list of textured quads from
 * back to front: background, ten piles, then the cards along the bottom edge. AddSprite looks
 * cards up by name in the atlas.
 */
#include "tools/theme_generator/theme_board_view.h"

#include <utility>

#include "engine/image.h"
#include "engine/sprite_atlas.h"

namespace Morvik::Spider::Tools::Themes {
namespace {

// Sprites are stretched to this size whatever their size in the atlas. Ten piles side by side take
// 1080 pixels.
constexpr float kCardWidth = 108;
constexpr float kCardHeight = 151;
constexpr float kClosedStep = 12;
constexpr float kOpenStep = 30;

// Corners run clockwise from the top left; u and v are fractions of the texture, not pixels.
engine::DrawQuad Quad(engine::TextureId texture, float x, float y, float w, float h, float u0,
                      float v0, float u1, float v1) {
    engine::DrawQuad quad;
    quad.texture = texture;
    quad.corners[0] = {{x, y}, {u0, v0}, engine::Color::White()};
    quad.corners[1] = {{x + w, y}, {u1, v0}, engine::Color::White()};
    quad.corners[2] = {{x + w, y + h}, {u1, v1}, engine::Color::White()};
    quad.corners[3] = {{x, y + h}, {u0, v1}, engine::Color::White()};
    return quad;
}

}  // namespace

// Takes over both textures; the caller must not destroy them afterwards.
ThemeBoardView::ThemeBoardView(engine::SpriteAtlas atlas, engine::TextureId background)
    : atlas_(std::move(atlas)), background_(background) {}

// The source has to give up its texture ids, or its destructor would destroy textures that the new
// view still uses. Load depends on this when it moves the view into the optional.
ThemeBoardView::ThemeBoardView(ThemeBoardView&& other) noexcept
    : atlas_(std::move(other.atlas_)), background_(other.background_) {
    other.atlas_.texture = engine::kNoTexture;
    other.background_ = engine::kNoTexture;
}

ThemeBoardView::~ThemeBoardView() {
    if (atlas_.texture != engine::kNoTexture)
        engine::TextureStore::Destroy(atlas_.texture);
    if (background_ != engine::kNoTexture)
        engine::TextureStore::Destroy(background_);
}

std::optional<ThemeBoardView> ThemeBoardView::Load(const std::string& folder) {
    auto atlas = engine::LoadSpriteAtlasFiles(folder + "/cards.png", folder + "/cards.json");
    if (!atlas)
        return std::nullopt;
    auto background = engine::Image::LoadFile(folder + "/background.png");
    if (!background) {
        // No view owns the atlas texture yet, so it has to be released by hand on this path.
        engine::TextureStore::Destroy(atlas->texture);
        return std::nullopt;
    }
    const engine::TextureId texture = engine::TextureStore::Create(std::move(*background));
    return ThemeBoardView(std::move(*atlas), texture);
}

void ThemeBoardView::AddSprite(engine::DrawList& list, const std::string& name, float x,
                               float y) const {
    const auto sprite = atlas_.Find(name);
    const engine::ImageData* image = engine::TextureStore::Get(atlas_.texture);
    // An unknown name or a missing texture leaves a gap on the board and reports nothing.
    if (!sprite || image == nullptr)
        return;
    const float w = static_cast<float>(image->width);
    const float h = static_cast<float>(image->height);
    const engine::ScreenRect& r = sprite->rect;
    // Turns the sprite's pixel rectangle into fractions of the sheet: x 216 and width 108 in a
    // sheet 1080 wide give u from 0.2 to 0.3.
    list.quads.push_back(Quad(atlas_.texture, x, y, kCardWidth, kCardHeight, r.x / w, r.y / h,
                              (r.x + r.w) / w, (r.y + r.h) / h));
}

engine::DrawList ThemeBoardView::Draw() const {
    engine::DrawList list;
    // The middle of the square background at 1:1, as a phone held upright shows it.
    if (const engine::ImageData* bg = engine::TextureStore::Get(background_)) {
        // The width stands for both sides, so the background has to be square. One smaller than
        // the view would give negative u0 or v0.
        const float size = static_cast<float>(bg->width);
        const float u0 = (size - kWidth) / 2 / size;
        const float v0 = (size - kHeight) / 2 / size;
        list.quads.push_back(Quad(background_, 0, 0, kWidth, kHeight, u0, v0, u0 + kWidth / size,
                                  v0 + kHeight / size));
    }
    // Ten piles as after a few moves: some face-down cards, then a run of face-up cards of
    // mixed suits, so every suit, the courts and the "10" appear covered.
    for (int pile = 0; pile < 10; ++pile) {
        const float x = pile * kCardWidth;
        // Shared by both loops below, so the face-up cards continue where the face-down ones stop.
        float y = 24;
        const int closed = pile < 4 ? 5 : 4;
        for (int i = 0; i < closed; ++i, y += kClosedStep)
            AddSprite(list, "52", x, y);
        // Over the ten piles this gives every length from 1 to 10 once: 1, 4, 7, 10, 3 and so on.
        const int open = 1 + (pile * 3) % 10;
        for (int i = 0; i < open; ++i, y += kOpenStep) {
            const int rank = 12 - (pile % 3) - i;
            const int suit = (pile + i) % 4;
            // Sprite names are rank * 4 + suit, matching the suit numbers of SuitShapes: the first
            // open card of pile 1 has rank 11 and suit 1, so its name is "45".
            AddSprite(list, std::to_string((rank < 0 ? rank + 13 : rank) * 4 + suit), x, y);
        }
    }
    AddSprite(list, "54", 0, kHeight - kCardHeight - 24);
    // Five overlapping cards, starting 24 pixels from the right edge and stepping 18 pixels left.
    for (int i = 0; i < 5; ++i) {
        AddSprite(list, "52", kWidth - kCardWidth - 24 - i * 18, kHeight - kCardHeight - 24);
    }
    return list;
}

}  // namespace Morvik::Spider::Tools::Themes
