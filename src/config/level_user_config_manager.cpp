/*
 * Parses the level file into a temporary object and replaces the live one only after every check
 * has passed, so a failed load leaves the earlier values in place. RequiredXP then answers from
 * that table for any level number.
 */
#include "config/level_user_config_manager.h"

namespace Morvik::Spider::Config {

ConfigLoadResult LevelUserConfigManager::Load(const Json& json, const std::string& fileName) {
    LevelUserConfigManager read;
    ConfigReader reader(fileName, json);
    reader.Int("ExpNewDealAdd", read.ExpNewDealAdd, 1, 1000000);
    reader.Int("MaxLevelUser", read.MaxLevelUser, 2, 10000);
    // A requirement of 0 would raise a level on every call, so each must be positive.
    reader.IntList("ListLevelRequiredXP", read.ListLevelRequiredXP, 1, 100000000);
    // Skipped once a read has failed, since either number may then be unusable. A MaxLevelUser of
    // 5 needs four entries, for leaving levels 1 to 4; extra entries are accepted.
    if (reader.Ok() && static_cast<int>(read.ListLevelRequiredXP.size()) < read.MaxLevelUser - 1)
        reader.Fail("ListLevelRequiredXP", "must hold one entry per level below MaxLevelUser (" +
                                               std::to_string(read.MaxLevelUser - 1) + ")");
    if (!reader.Ok())
        return reader.Result();
    *this = std::move(read);
    return ConfigLoadResult::Success();
}

int LevelUserConfigManager::RequiredXP(int level) const {
    if (ListLevelRequiredXP.empty())
        return 0;
    // Levels below 1 share the first entry.
    std::size_t index = level >= 1 ? static_cast<std::size_t>(level - 1) : 0;
    if (index >= ListLevelRequiredXP.size())
        return ListLevelRequiredXP.back();
    return ListLevelRequiredXP[index];
}

}  // namespace Morvik::Spider::Config
