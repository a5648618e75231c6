/*
 * Reads the avatar rows into a local list and replaces `item` only when the reader found no fault,
 * so a refused file leaves the earlier avatars in place.
 */
#include "config/avata_data.h"

namespace Morvik::Spider::Config {

ConfigLoadResult AvataData::Load(const Json& json, const std::string& fileName) {
    std::vector<AvatUnit> avatars;
    ConfigReader reader(fileName, json);
    reader.Rows("item", [&](ConfigReader& row) {
        AvatUnit unit;
        row.Text("icon", unit.icon);
        row.Int("numberTrophy", unit.numberTrophy, 0, 100000);
        avatars.push_back(unit);
    });
    if (!reader.Ok())
        return reader.Result();
    item = std::move(avatars);
    return ConfigLoadResult::Success();
}

}  // namespace Morvik::Spider::Config
