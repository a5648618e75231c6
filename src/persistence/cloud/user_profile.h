#pragma once
// UserProfile: the cloud copy of a player's progress, one small JSON object
// {"trophy":int,"lv":int,"exp":int} kept as the text of the child "data" of the player's node.
// Shared by the game (which writes and reconciles it) and the services server (which refuses
// anything else).
//
//   ToJson        the compact text, keys in the order trophy, lv, exp
//   ParseLenient  the game's reading: fields that are missing keep the new-record values
//   ParseStrict   the server's check: exactly these three whole numbers, within range
#include <optional>
#include <string>

namespace Morvik::Spider::Data {

struct UserProfile {
    int trophy = 0;
    int lv = 1;
    int exp = 0;

    [[nodiscard]] std::string ToJson() const;

    // Nothing when the text is not a JSON object or a present field is not a whole number.
    [[nodiscard]] static std::optional<UserProfile> ParseLenient(const std::string& text);
    // Nothing (and `error` says why) unless the text is an object holding exactly "trophy",
    // "lv" and "exp" as whole numbers with trophy >= 0, 1 <= lv <= maxLevel and exp >= 0.
    [[nodiscard]] static std::optional<UserProfile> ParseStrict(const std::string& text,
                                                                int maxLevel, std::string& error);

    bool operator==(const UserProfile&) const = default;
};

}  // namespace Morvik::Spider::Data
