#pragma once
// The set-up the game commands of spider-cli share: no log on the terminal (the commands print
// their own one-line errors), settings in memory so a tool run never changes a player's stored
// choices, and the built-in configuration.
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "cli_command.h"
#include "config/config_manager.h"
#include "engine/log.h"
#include "engine/settings_store.h"

namespace Morvik::Spider::Tools::Cli {

// Empty when all is ready, else the message to fail with.
[[nodiscard]] inline std::optional<std::string> PrepareGameTool() {
    engine::Log::SetEnabled(false);
    engine::InstallSettings(std::make_unique<engine::MemorySettingsStore>());
    if (Config::ConfigLoadResult loaded = Config::ConfigManager::Instance().Load(); !loaded)
        return loaded.message;
    return std::nullopt;
}

[[nodiscard]] inline std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace Morvik::Spider::Tools::Cli
