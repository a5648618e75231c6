/*
 * Reads, checks and writes deals in their JSON form. Load reads the file and leaves the judging to
 * Parse, which answers a Deal only after the structure, each number and the balance of cards have
 * passed. Refusals go through Refuse, which lets a caller do without the error text; Load also
 * logs them.
 */
#include "tools/solver/deal.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/log.h"

namespace Morvik::Spider::Tools::Solver {

namespace {

std::optional<Deal> Refuse(std::string* error, std::string message) {
    if (error)
        *error = std::move(message);
    return std::nullopt;
}

}  // namespace

int Deal::SuitCount() const {
    bool seen[4] = {false, false, false, false};
    for (auto number : numbers_)
        seen[number % 4] = true;
    return int(seen[0]) + int(seen[1]) + int(seen[2]) + int(seen[3]);
}

std::optional<Deal> Deal::Parse(const std::string& text, std::string* error) {
    // With exceptions turned off, bad JSON yields a discarded value instead of a throw.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded())
        return Refuse(error, "not valid JSON");
    if (!json.is_object() || !json.contains("ListCard") || !json["ListCard"].is_array())
        return Refuse(error, "no \"ListCard\" array");
    const auto& list = json["ListCard"];
    if (list.size() != kCardCount)
        return Refuse(error,
                      "\"ListCard\" holds " + std::to_string(list.size()) + " entries, 104 needed");
    std::array<std::uint8_t, kCardCount> numbers{};
    int counts[52] = {};
    for (int i = 0; i < kCardCount; ++i) {
        if (!list[i].is_number_integer() || list[i].get<long long>() < 0 ||
            list[i].get<long long>() > 51)
            return Refuse(error, "entry " + std::to_string(i) + " is not a card number 0..51");
        numbers[i] = static_cast<std::uint8_t>(list[i].get<int>());
        ++counts[numbers[i]];
    }
    // Every suit in use must supply whole King-to-Ace runs, otherwise the deal can never be
    // cleared: each present number must occur as often as the deal's suit count requires.
    Deal deal(numbers);
    // The 8 runs of 13 are shared among the suits: one suit needs 8 of each number, two need 4,
    // four need 2. With 104 entries at least one suit is present, so the divisor is never zero.
    const int copies = 8 / deal.SuitCount();
    if (deal.SuitCount() == 3)
        return Refuse(error, "three suits in one deal");
    for (int number = 0; number < 52; ++number) {
        int suitTotal = 0;
        // number % 4 is the suit, so for number 6 this sums the counts of 2, 6, 10 and so on to
        // 50. A suit with no cards is passed over, while a number missing from a used suit is
        // refused.
        for (int rank = 0; rank < 13; ++rank)
            suitTotal += counts[rank * 4 + number % 4];
        if (suitTotal > 0 && counts[number] != copies)
            return Refuse(error, "card number " + std::to_string(number) + " occurs " +
                                     std::to_string(counts[number]) + " times, " +
                                     std::to_string(copies) + " expected");
    }
    return deal;
}

std::optional<Deal> Deal::Load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    // Stands as the reason unless the file opens; Parse then replaces it when it refuses.
    std::string reason = "cannot read the file";
    std::optional<Deal> deal;
    if (in) {
        std::stringstream buffer;
        buffer << in.rdbuf();
        deal = Parse(buffer.str(), &reason);
    }
    if (!deal) {
        engine::Log::Error("Deal file " + path + " refused: " + reason);
        return Refuse(error, path + ": " + reason);
    }
    return deal;
}

std::string Deal::ToJson() const {
    std::string text = "{\"ListCard\":[";
    for (int i = 0; i < kCardCount; ++i) {
        if (i)
            text += ',';
        text += std::to_string(numbers_[i]);
    }
    return text + "]}";
}

}  // namespace Morvik::Spider::Tools::Solver
