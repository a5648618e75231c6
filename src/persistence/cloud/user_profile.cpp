/*
 * Turns the progress record into compact JSON text and back. Both readers build on ParseObject and
 * WholeNumber, so they agree on what an object and a whole number are. ParseLenient ignores
 * unknown keys and does not check game limits, while ParseStrict refuses both kinds of deviation
 * and gives a reason.
 */
#include "persistence/cloud/user_profile.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace Morvik::Spider::Data {
namespace {

using Json = nlohmann::ordered_json;

std::optional<Json> ParseObject(const std::string& text) {
    // The false argument makes a syntax error yield a discarded value instead of an exception.
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return std::nullopt;
    return json;
}

// A whole number that fits an int; 3.0 is accepted because some JSON writers emit it.
std::optional<int> WholeNumber(const Json& value) {
    if (value.is_number_integer()) {
        // Read wide first so the range can be tested before narrowing: 3000000000 is refused, not
        // wrapped.
        auto wide = value.get<long long>();
        if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
            return std::nullopt;
        return static_cast<int>(wide);
    }
    if (value.is_number_float()) {
        double d = value.get<double>();
        if (d != static_cast<double>(static_cast<long long>(d)) ||
            d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
            return std::nullopt;
        return static_cast<int>(d);
    }
    return std::nullopt;
}

}  // namespace

std::string UserProfile::ToJson() const {
    // This JSON type keeps insertion order, so the order of these assignments fixes the text: a
    // new record gives {"trophy":0,"lv":1,"exp":0}.
    Json json;
    json["trophy"] = trophy;
    json["lv"] = lv;
    json["exp"] = exp;
    return json.dump();
}

std::optional<UserProfile> UserProfile::ParseLenient(const std::string& text) {
    auto json = ParseObject(text);
    if (!json)
        return std::nullopt;
    // Starts from the defaults, so {"lv":4} yields trophy 0, lv 4, exp 0.
    UserProfile record;
    for (auto [key, field] : {std::pair{"trophy", &record.trophy}, std::pair{"lv", &record.lv},
                              std::pair{"exp", &record.exp}}) {
        auto it = json->find(key);
        if (it == json->end())
            continue;
        auto value = WholeNumber(*it);
        // One bad field rejects the whole record; falling back to a default would let the caller
        // merge and overwrite the stored value.
        if (!value)
            return std::nullopt;
        *field = *value;
    }
    return record;
}

// The error text is written only on failure, so callers must judge by the returned value.
std::optional<UserProfile> UserProfile::ParseStrict(const std::string& text, int maxLevel,
                                                    std::string& error) {
    auto json = ParseObject(text);
    if (!json) {
        error = "the record is not a JSON object";
        return std::nullopt;
    }
    // Runs before the search for required keys, so a misspelled key is reported as unknown, not as
    // a missing field.
    for (const auto& item : json->items()) {
        if (item.key() != "trophy" && item.key() != "lv" && item.key() != "exp") {
            error = "the record has an unknown field \"" + item.key() + "\"";
            return std::nullopt;
        }
    }
    UserProfile record;
    for (auto [key, field] : {std::pair{"trophy", &record.trophy}, std::pair{"lv", &record.lv},
                              std::pair{"exp", &record.exp}}) {
        auto it = json->find(key);
        if (it == json->end()) {
            error = std::string("the record has no \"") + key + "\"";
            return std::nullopt;
        }
        auto value = WholeNumber(*it);
        if (!value) {
            error = std::string("\"") + key + "\" is not a whole number";
            return std::nullopt;
        }
        *field = *value;
    }
    if (record.trophy < 0 || record.exp < 0) {
        error = "\"trophy\" and \"exp\" cannot be negative";
        return std::nullopt;
    }
    // With maxLevel 50, levels 1 and 50 pass while 0 and 51 are refused.
    if (record.lv < 1 || record.lv > maxLevel) {
        error = "\"lv\" must lie in 1.." + std::to_string(maxLevel);
        return std::nullopt;
    }
    return record;
}

}  // namespace Morvik::Spider::Data
