#pragma once
// AvataData: the avatar pictures a player may choose. Read from content/config/avatars.json.
#include <string>
#include <vector>

#include "config/config_reader.h"

namespace Morvik::Spider::Config {

struct AvatUnit {
    std::string icon;      // sprite name of the picture
    int numberTrophy = 0;  // shown beside the picture; no rule of the game reads it
};

class AvataData {
  public:
    static constexpr const char* kFileName = "config/avatars.json";
    std::vector<AvatUnit> item;

    [[nodiscard]] ConfigLoadResult Load(const Json& json, const std::string& fileName = kFileName);
};

}  // namespace Morvik::Spider::Config
