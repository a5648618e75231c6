#pragma once
// Version texts ("1.2", "1.2.0", "2.10.3") compared part by part as numbers. A part that one
// version lacks counts as 0, so "1.2" equals "1.2.0"; "1.10" is newer than "1.9".
#include <optional>
#include <string_view>
#include <vector>

namespace Morvik::Spider::Utils {

class AppVersion {
  public:
    // The numeric parts, or nothing for a text that is not dot-separated whole numbers
    // (surrounding spaces and a leading "v" are allowed).
    [[nodiscard]] static std::optional<std::vector<long long>> Parse(std::string_view text);
    // -1, 0 or 1 as `a` is older than, the same as or newer than `b`; nothing (logged) when
    // either text is not a version.
    [[nodiscard]] static std::optional<int> Compare(std::string_view a, std::string_view b);
    // The game's own version.
    [[nodiscard]] static const char* Current();
};

}  // namespace Morvik::Spider::Utils
