#pragma once
// The persistent data folder: where the player's records, the settings store and the log file
// live. Chosen once at start-up, in this order: an explicit path (the --data-dir option),
// the SPIDER_DATA_DIR environment variable, $XDG_DATA_HOME/spider, ~/.local/share/spider.
#include <functional>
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

    // Writers call this once a save in the folder is complete. Where the folder is a copy of
    // slower storage (the browser's IndexedDB on the web), the listener writes it back; on the
    // desktop nothing listens.
    static void NotifyChanged();
    // Replaces the listener (an empty function removes it).
    static void SetChangeListener(std::function<void()> listener);
};

}  // namespace engine
