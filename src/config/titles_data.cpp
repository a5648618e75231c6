#include "config/titles_data.h"

namespace Morvik::Spider::Config {

ConfigLoadResult TitlesData::Load(const Json& json, const std::string& fileName) {
    std::vector<TitleUnit> titles;
    ConfigReader reader(fileName, json);
    reader.Rows("item", [&](ConfigReader& row) {
        TitleUnit unit;
        row.Text("title", unit.title);
        row.Text("titleRepresent", unit.titleRepresent, true);
        row.Int("levelUnLock", unit.levelUnLock, 1, 10000);
        // The automatic title walks the list from the end, so it must rise with the level.
        if (row.Ok() && !titles.empty() && unit.levelUnLock < titles.back().levelUnLock)
            row.Fail("levelUnLock", "must not be lower than the title before it");
        titles.push_back(unit);
    });
    if (!reader.Ok())
        return reader.Result();
    item = std::move(titles);
    return ConfigLoadResult::Success();
}

}  // namespace Morvik::Spider::Config
