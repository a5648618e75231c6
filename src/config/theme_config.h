#pragma once
// ThemeConfig: the themes of the table; a theme's number is its position in ThemeItems.
// Read from content/config/themes.json.
#include <string>
#include <vector>

#include "config/config_reader.h"
#include "engine/draw_list.h"

namespace Morvik::Spider::Config {

// The three kinds of theme picture.
enum class ThemeType : int { CardBack = 0, CardFace = 1, Background = 2 };

struct ThemeItemConfig {
    std::string Name;
    std::vector<std::string> SmallIcon;  // preview sprite names; theme 0 has one per card back
    engine::Vec2 PortraitPos;            // background position on a portrait-shaped screen
    engine::Vec2 LandscapePos;           // background position otherwise
};

class ThemeConfig {
  public:
    static constexpr const char* kFileName = "config/themes.json";
    std::vector<ThemeItemConfig> ThemeItems;

    [[nodiscard]] ConfigLoadResult Load(const Json& json, const std::string& fileName = kFileName);
};

}  // namespace Morvik::Spider::Config
