#pragma once
// LevelUserConfigManager: experience per won deal and the level table. Entry L - 1 of
// ListLevelRequiredXP is the experience needed to leave level L. Read from
// content/config/level_user.json.
#include <vector>

#include "config/config_reader.h"

namespace Morvik::Spider::Config {

class LevelUserConfigManager {
  public:
    static constexpr const char* kFileName = "config/level_user.json";

    int ExpNewDealAdd = 0;
    int MaxLevelUser = 1;
    std::vector<int> ListLevelRequiredXP;

    // Needs one positive requirement for every level below MaxLevelUser.
    [[nodiscard]] ConfigLoadResult Load(const Json& json, const std::string& fileName = kFileName);
    // The requirement of `level`: its entry, or the last entry beyond the table (0 when empty).
    [[nodiscard]] int RequiredXP(int level) const;
};

}  // namespace Morvik::Spider::Config
