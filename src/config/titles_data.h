#pragma once
// TitlesData: the titles a player earns by level; entry 0 is the default title. Read from
// content/config/titles.json.
#include <string>
#include <vector>

#include "config/config_reader.h"

namespace Morvik::Spider::Config {

struct TitleUnit {
    std::string title;           // the text shown
    std::string titleRepresent;  // a short line about the title
    int levelUnLock = 1;         // the level at which it unlocks
};

class TitlesData {
  public:
    static constexpr const char* kFileName = "config/titles.json";
    std::vector<TitleUnit> item;

    // Needs at least one title; unlock levels must not fall along the list.
    [[nodiscard]] ConfigLoadResult Load(const Json& json, const std::string& fileName = kFileName);
};

}  // namespace Morvik::Spider::Config
