#pragma once
// Paints a theme's table background: one square picture whose middle part is what a portrait
// screen shows (a 9:16 strip) and whose middle band is what a landscape screen shows (16:9), so
// a single picture serves both orientations. Kinds: felt, gradient, waves, wood, rays, night.
#include <string>
#include <vector>

#include "tools/theme_generator/canvas.h"
#include "tools/theme_generator/theme_style.h"

namespace Morvik::Spider::Tools::Themes {

class BackgroundPainter {
  public:
    [[nodiscard]] static const std::vector<std::string>& Kinds();
    // `size` is the side of the square in pixels; textures scale with it, so a small picture
    // looks like the large one scaled down.
    [[nodiscard]] static Canvas Paint(const BackgroundStyle& style, std::uint32_t seed, int size);
};

}  // namespace Morvik::Spider::Tools::Themes
