/*
 * Loads the deal lists and draws the next deal from them. For one and two suits, GetNameMap first
 * moves the tier in CurrentWinRate according to the player's counters, then GetNameMapWithWinRate
 * picks an entry from the list ListFor names for that tier. Four-suit deals bypass tiers and lists
 * and are named by number alone. The tier is kept between calls, so the result depends on earlier
 * draws as well as on the arguments.
 */
#include "config/new_deal_config_manager.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/resources.h"

namespace Morvik::Spider::Config {
namespace {

void ReadDealList(ConfigReader& reader, const char* key, std::vector<Data::NewDealData>& list) {
    std::vector<Data::NewDealData> rows;
    reader.Rows(key, [&](ConfigReader& row) {
        Data::NewDealData entry;
        row.Text("MapID", entry.MapID);
        row.Int("Winrate", entry.WinRate, 0, 100);
        // The name later becomes part of a file path, so anything that could lead out of the deal
        // folder is refused. Empty names are left out of this test.
        if (!entry.MapID.empty() && !engine::Resources::IsSafePath(entry.MapID))
            row.Fail("MapID", "must be a plain deal name");
        rows.push_back(entry);
    });
    // The rows are handed over only while the reader has no failure, including one from an earlier
    // list.
    if (reader.Ok())
        list = std::move(rows);
}

bool DealFileHasText(const std::string& path) {
    auto text = engine::Resources::LoadText(path);
    return text.has_value() && !text->empty();
}

}  // namespace

ConfigLoadResult NewDealConfigManager::Load(const Json& json, const std::string& fileName) {
    NewDealConfigManager read;
    ConfigReader reader(fileName, json);
    ReadDealList(reader, "ListNewDealType1_30", read.ListNewDealType1_30);
    ReadDealList(reader, "ListNewDealType1_60", read.ListNewDealType1_60);
    ReadDealList(reader, "ListNewDealType1_100", read.ListNewDealType1_100);
    ReadDealList(reader, "ListNewDealType2_30", read.ListNewDealType2_30);
    ReadDealList(reader, "ListNewDealType2_60", read.ListNewDealType2_60);
    ReadDealList(reader, "ListNewDealType2_100", read.ListNewDealType2_100);
    reader.Int("TotalMapType4", read.TotalMapType4, 1, 1000000);
    reader.Int("CurrentWinRate", read.CurrentWinRate, 0, 2);
    if (!reader.Ok())
        return reader.Result();
    // The random source is carried over first, because assigning the whole object would otherwise
    // replace one given to SetRandomSource with the default. A successful load also resets randNum
    // and takes the tier from the file.
    read.random_ = std::move(random_);
    *this = std::move(read);
    return ConfigLoadResult::Success();
}

std::string NewDealConfigManager::GetNameMap(int typeMap, int totalDealPlayed, int winningStreak,
                                             int lossingStreak, int& winRate) {
    if (typeMap == 4) {
        // The upper bound is exclusive: a total of 500 gives Map_4_0 to Map_4_499. The tier is
        // left as it was.
        randNum = random_(0, TotalMapType4);
        winRate = -1;
        return "Map_4_" + std::to_string(randNum);
    }
    int tier;
    // The order of the tests matters: the first ten deals use the middle tier whatever the
    // streaks, and a long losing streak is looked at before a winning one. Eight losses in a row
    // lower the tier; five wins raise it.
    if (totalDealPlayed < 10) {
        tier = 1;
    } else if (lossingStreak > 7) {
        tier = std::max(CurrentWinRate - 1, 0);
    } else if (winningStreak < 5) {
        tier = CurrentWinRate;
    } else {
        tier = std::min(CurrentWinRate + 1, 2);
    }
    // Stored on each call, so the tier moves a step per draw while a streak lasts: from tier 0, a
    // draw at five wins gives 1 and the next at six wins gives 2, where it is capped.
    CurrentWinRate = tier;
    return GetNameMapWithWinRate(tier, typeMap, winRate);
}

// Any tier other than 0 or 1 selects the hardest list. The pointer refers to a member of this
// object, so it must not outlive the manager.
const std::vector<Data::NewDealData>* NewDealConfigManager::ListFor(int typeWinRate,
                                                                    int typeMap) const {
    if (typeMap == 1) {
        if (typeWinRate == 0)
            return &ListNewDealType1_30;
        if (typeWinRate == 1)
            return &ListNewDealType1_60;
        return &ListNewDealType1_100;
    }
    if (typeMap == 2) {
        if (typeWinRate == 0)
            return &ListNewDealType2_30;
        if (typeWinRate == 1)
            return &ListNewDealType2_60;
        return &ListNewDealType2_100;
    }
    return nullptr;
}

std::string NewDealConfigManager::GetNameMapWithWinRate(int typeWinRate, int typeMap,
                                                        int& winRate) {
    // Set before the early returns, so the caller does not read a leftover rate when nothing is
    // drawn.
    winRate = -1;
    const std::vector<Data::NewDealData>* list = ListFor(typeWinRate, typeMap);
    if (list == nullptr)
        return {};
    if (list->empty()) {
        // Loading refuses empty lists; a list emptied by hand must not index past its end.
        engine::Log::Error("NewDealConfigManager: no deal in the list for tier " +
                           std::to_string(typeWinRate) + ", suits " + std::to_string(typeMap));
        return {};
    }
    // The list size is the exclusive bound, so three entries give index 0, 1 or 2.
    randNum = random_(0, static_cast<int>(list->size()));
    const Data::NewDealData& entry = (*list)[static_cast<std::size_t>(randNum)];
    winRate = entry.WinRate;
    return entry.MapID;
}

void NewDealConfigManager::checkData() const {
    const std::pair<const char*, const std::vector<Data::NewDealData>*> lists[] = {
        {"ListNewDealType1_30", &ListNewDealType1_30},
        {"ListNewDealType1_60", &ListNewDealType1_60},
        {"ListNewDealType1_100", &ListNewDealType1_100},
        {"ListNewDealType2_30", &ListNewDealType2_30},
        {"ListNewDealType2_60", &ListNewDealType2_60},
        {"ListNewDealType2_100", &ListNewDealType2_100},
    };
    for (const auto& [name, list] : lists) {
        // "ListNewDealType" is 15 characters long, so index 15 is the suit digit. The names in the
        // table above must keep this form, or the wrong folder is searched.
        const char* folder = name[15] == '1' ? "Data/Type1/" : "Data/Type2/";
        for (std::size_t i = 0; i < list->size(); ++i) {
            const Data::NewDealData& entry = (*list)[i];
            if (!DealFileHasText(folder + entry.MapID))
                engine::Log::Error(std::string("NewDealConfigManager :  Can't load level map ") +
                                   name + ": " + entry.MapID + " ___ " + std::to_string(i));
        }
    }
    // Four-suit deals are numbered; the check covers the configured range.
    for (int number = 0; number < TotalMapType4; ++number) {
        std::string mapName = "Map_4_" + std::to_string(number);
        if (!DealFileHasText("Data/Type4/" + mapName))
            engine::Log::Error("NewDealConfigManager :  Can't load level map Type4: " + mapName +
                               " ___ " + std::to_string(number));
    }
    // Marks the end of the check and appears even when no deal is missing.
    engine::Log::Error("NewDealConfigManager :  Done");
}

}  // namespace Morvik::Spider::Config
