/*
 * Turns the theme JSON into ThemeItems. Load builds each row in a local list, with ReadPosition
 * filling the two nested points, and moves that list into the member only once the reader reports
 * no error, so a rejected file leaves the earlier themes in place.
 */
#include "config/theme_config.h"

namespace Morvik::Spider::Config {
namespace {
void ReadPosition(ConfigReader& row, const char* key, engine::Vec2& position) {
    row.Object(key, [&](ConfigReader& vector) {
        vector.Float("x", position.x, -100000, 100000);
        vector.Float("y", position.y, -100000, 100000);
    });
}
}  // namespace

ConfigLoadResult ThemeConfig::Load(const Json& json, const std::string& fileName) {
    std::vector<ThemeItemConfig> themes;
    ConfigReader reader(fileName, json);
    reader.Rows("ThemeItems", [&](ConfigReader& row) {
        ThemeItemConfig theme;
        row.Text("Name", theme.Name);
        const Json* icons = row.Find("SmallIcon");
        if (icons == nullptr || !icons->is_array() || icons->empty())
            return row.Fail("SmallIcon", "must be a non-empty list of sprite names");
        for (const Json& icon : *icons) {
            // The type test has to come first: get_ref to a string throws when the JSON value
            // holds another type, and the || stops before it.
            if (!icon.is_string() || icon.get_ref<const std::string&>().empty())
                return row.Fail("SmallIcon", "must hold sprite names");
            theme.SmallIcon.push_back(icon.get<std::string>());
        }
        ReadPosition(row, "PortraitPos", theme.PortraitPos);
        ReadPosition(row, "LandscapePos", theme.LandscapePos);
        themes.push_back(std::move(theme));
    });
    if (!reader.Ok())
        return reader.Result();
    ThemeItems = std::move(themes);
    return ConfigLoadResult::Success();
}

}  // namespace Morvik::Spider::Config
