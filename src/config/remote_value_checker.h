#pragma once
// RemoteValueChecker: decides whether a remote value may replace a built-in default.
//
// Remote values come from outside the game, so each key has a rule: versions are dotted
// numbers, the first theme is one of the shipped themes, the first orientation is 0 (portrait),
// 1 (landscape) or 2 (automatic), cinematic ids are 0..9, the JSON values parse and have the
// members their readers use, and the whole numbers are in range. A value that breaks its rule
// is refused with a log line; its default stays in force.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Morvik::Spider::Config {

struct RemoteValueLimits {
    int shippedThemeCount = 1;     // themes 0 .. count-1 exist
    int cardBackVariantCount = 0;  // variants of theme 0's card back; 0 when not known
};

class RemoteValueChecker {
  public:
    // The value as the text readers will receive, or nothing (logged) when it is refused.
    // `value` may be a JSON text, number or (for the JSON keys) object.
    [[nodiscard]] static std::optional<std::string> Check(const std::string& key,
                                                          const nlohmann::json& value,
                                                          const RemoteValueLimits& limits);
    // True for a key RemoteConfig registers a default for.
    [[nodiscard]] static bool IsKnownKey(const std::string& key);
    // "1", "1.2", "10.0.3": one to four dot-separated whole numbers.
    [[nodiscard]] static bool IsVersion(const std::string& text);
};

}  // namespace Morvik::Spider::Config
