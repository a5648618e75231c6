#pragma once
// A phone-sized board drawn from a theme's committed pictures through the engine's own atlas
// loader and draw list: ten piles of 108 px cards (face-down cards showing 12 px, covered
// face-up cards 30 px), an empty pile and the stock, over the middle of the background. It is
// what the game will show, so a look at it tells whether the corner indices read at phone size.
#include <optional>
#include <string>

#include "engine/draw_list.h"
#include "engine/texture_store.h"

namespace Morvik::Spider::Tools::Themes {

class ThemeBoardView {
  public:
    static constexpr int kWidth = 1080;
    static constexpr int kHeight = 960;

    // Loads "<folder>/cards.png|json" and "<folder>/background.png"; nothing, with the engine's
    // log line, when one of them cannot be read.
    [[nodiscard]] static std::optional<ThemeBoardView> Load(const std::string& folder);
    ThemeBoardView(ThemeBoardView&& other) noexcept;
    ThemeBoardView& operator=(ThemeBoardView&&) = delete;
    ThemeBoardView(const ThemeBoardView&) = delete;
    ~ThemeBoardView();

    [[nodiscard]] engine::DrawList Draw() const;

  private:
    ThemeBoardView(engine::SpriteAtlas atlas, engine::TextureId background);
    void AddSprite(engine::DrawList& list, const std::string& name, float x, float y) const;

    engine::SpriteAtlas atlas_;
    engine::TextureId background_;
};

}  // namespace Morvik::Spider::Tools::Themes
