#pragma once
// The persistent data folder: where the player's records, the settings store and the log file
// live. Chosen once at start-up, in this order: an explicit path (the --data-dir option),
// the SPIDER_DATA_DIR environment variable, $XDG_DATA_HOME/spider, ~/.local/share/spider.
#include <optional>
#include <string>

namespace engine {

class DataFolder {
public:
    // The folder without a trailing separator; resolved (and created) on first use.
    [[nodiscard]] static const std::string& Path();
    // Uses this folder from now on (creates it); an empty path restores the default choice.
    static void SetPath(const std::string& path);
    // The folder the rules above choose, given an explicit path or none.
    [[nodiscard]] static std::string Resolve(const std::optional<std::string>& explicitPath);
    // Creates the folder and its parents (owner-only permissions). False when that fails.
    [[nodiscard]] static bool EnsureExists(const std::string& path);
};

}  // namespace engine
