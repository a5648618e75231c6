// spider-cli board DEAL_FILE: prints the board a deal file deals, as the one-line JSON the
// profile stores.
#include <fstream>
#include <iostream>
#include <sstream>

#include "cli_command.h"
#include "config/config_manager.h"
#include "engine/log.h"
#include "model/deal_loader.h"
#include "model/level_data.h"

namespace Morvik::Spider::Tools::Cli {
namespace {

int RunBoard(const std::vector<std::string>& args) {
    if (args.size() != 1)
        return Fail("usage: spider-cli board DEAL_FILE");
    const std::string& path = args[0];
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return Fail("cannot read " + path);
    std::ostringstream text;
    text << file.rdbuf();

    // Every fault is reported by the one line below; the log would repeat it.
    engine::Log::SetEnabled(false);
    if (Config::ConfigLoadResult loaded = Config::ConfigManager::Instance().Load(); !loaded)
        return Fail(loaded.message);
    std::string problem;
    std::optional<Data::LevelData> level = Data::ParseLevelData(text.str(), &problem);
    if (!level)
        return Fail(path + ": not a deal file: " + problem);
    Data::DeckData deck = MVC::DealLoader::CreateDeckDataFromListCard(level->ListCard);
    std::cout << Data::ToCompactText(Data::Json(deck)) << '\n';
    return 0;
}

}  // namespace

SPIDER_CLI_COMMAND("board", "board DEAL_FILE", RunBoard);

}  // namespace Morvik::Spider::Tools::Cli
