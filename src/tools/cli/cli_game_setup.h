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
#include "controller/play_session.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "model/deck_data.h"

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

// The board in a board file (the game's board JSON), or nothing with `problem` saying why.
[[nodiscard]] inline std::optional<Data::DeckData> ReadBoardFile(const std::string& path,
                                                                 std::string& problem) {
    const std::optional<std::string> text = ReadWholeFile(path);
    if (!text) {
        problem = "cannot read " + path;
        return std::nullopt;
    }
    std::string error;
    std::optional<Data::DeckData> deck = MVC::PlaySession::ReadBoard(*text, error);
    if (!deck)
        problem = path + ": not a sound board: " + error;
    return deck;
}

}  // namespace Morvik::Spider::Tools::Cli
