#pragma once
// Reads the theme list ({"themes":[...]}) from JSON text. Any fault (bad JSON, a missing or
// mistyped field, a colour that is not "#rrggbb[aa]", an unknown kind) gives nothing and one
// error line naming the theme and the field, so no picture is written from a broken list.
#include <optional>
#include <string>
#include <vector>

#include "tools/theme_generator/theme_style.h"

namespace Morvik::Spider::Tools::Themes {

class ThemeStyleReader {
  public:
    [[nodiscard]] static std::optional<std::vector<ThemeStyle>> Read(const std::string& json);
};

}  // namespace Morvik::Spider::Tools::Themes
