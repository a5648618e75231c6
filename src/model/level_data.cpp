/*
 * Reads deal files and decides whether they hold a playable set of cards. ParseLevelData checks
 * the JSON shape and each value, then passes the list to CheckDealCards, which uses CountSuits to
 * work out how often each value must appear. The first fault found ends the work and becomes the
 * reason given.
 */
#include "model/level_data.h"

#include <array>

namespace Morvik::Spider::Data {

void to_json(Json& json, const LevelData& level) {
    json = Json{{"ListCard", level.ListCard}};
}

// The suit is the value modulo 4, so 0, 4 and 8 share one. Values outside 0..51 are ignored, which
// keeps the array index in range for unchecked lists.
int CountSuits(const std::vector<int>& listCard) {
    std::array<bool, 4> seen{};
    for (int value : listCard) {
        if (value >= 0 && value < 52)
            seen[static_cast<std::size_t>(value % 4)] = true;
    }
    int suits = 0;
    for (bool present : seen)
        suits += present ? 1 : 0;
    return suits;
}

std::optional<std::string> CheckDealCards(const std::vector<int>& listCard) {
    if (listCard.size() != LevelData::kCardCount)
        return "holds " + std::to_string(listCard.size()) + " cards instead of 104";
    std::array<int, 52> counts{};
    for (std::size_t i = 0; i < listCard.size(); ++i) {
        int value = listCard[i];
        if (value < 0 || value > 51)
            return "card " + std::to_string(i) + " has the value " + std::to_string(value) +
                   " outside 0..51";
        ++counts[static_cast<std::size_t>(value)];
    }
    // Counted after the range loop: 104 values in range give at least one suit, so the division
    // below never meets zero.
    const int suits = CountSuits(listCard);
    if (suits == 3)
        return "holds three suits";
    // 104 cards over 13 ranks of each suit present: 8 of each for one suit, 4 for two, 2 for four.
    const int expected = LevelData::kCardCount / (13 * suits);
    for (int value = 0; value < 52; ++value) {
        // A zero count can be passed over. For two suits only 26 values are possible, and 104
        // cards at 4 each need all 26, so a missing value forces a wrong count elsewhere.
        if (counts[static_cast<std::size_t>(value)] != 0 &&
            counts[static_cast<std::size_t>(value)] != expected)
            return "the value " + std::to_string(value) + " appears " +
                   std::to_string(counts[static_cast<std::size_t>(value)]) + " times instead of " +
                   std::to_string(expected);
    }
    return std::nullopt;
}

std::optional<LevelData> ParseLevelData(const std::string& text, std::string* problem) {
    auto refuse = [&](std::string reason) -> std::optional<LevelData> {
        if (problem != nullptr)
            *problem = std::move(reason);
        return std::nullopt;
    };
    // Parsing does not throw here; empty text also comes back discarded, and the message tells the
    // two cases apart.
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded())
        return refuse(text.empty() ? "the file is empty or missing" : "not JSON");
    const Json* list = FindKey(json, "ListCard");
    if (list == nullptr)
        return refuse("no \"ListCard\"");
    if (!list->is_array())
        return refuse("\"ListCard\" is not a list");
    LevelData level;
    level.ListCard.reserve(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& element = (*list)[i];
        if (!element.is_number_integer())
            return refuse("card " + std::to_string(i) + " is not a whole number");
        // Checked at 64 bits before narrowing, since 4294967297 cut to a 32-bit int would become 1
        // and pass as a card.
        auto value = element.get<std::int64_t>();
        if (value < 0 || value > 51)
            return refuse("card " + std::to_string(i) + " has the value " + std::to_string(value) +
                          " outside 0..51");
        level.ListCard.push_back(static_cast<int>(value));
    }
    if (auto fault = CheckDealCards(level.ListCard))
        return refuse(*fault);
    return level;
}

}  // namespace Morvik::Spider::Data
