// spider-cli play DEAL_FILE [MOVES_FILE]: plays a deal through the real controller. Each line
// of MOVES_FILE (or of standard input) is a command: "m CARD PILE", "t CARD", "d", "u", "h",
// "b"; after each one status line. At the end the board as JSON. A line that is not a command
// is reported on its status line and makes the exit status 2 once the game has been printed.
#include <iostream>

#include "cli_game_setup.h"
#include "controller/play_session.h"

namespace Morvik::Spider::Tools::Cli {
namespace {

int RunPlay(const std::vector<std::string>& args) {
    if (args.empty() || args.size() > 2)
        return Fail("usage: spider-cli play DEAL_FILE [MOVES_FILE]");
    if (auto problem = PrepareGameTool())
        return Fail(*problem);
    const std::optional<std::string> deal = ReadWholeFile(args[0]);
    if (!deal)
        return Fail("cannot read " + args[0]);
    std::ifstream movesFile;
    if (args.size() == 2) {
        movesFile.open(args[1]);
        if (!movesFile)
            return Fail("cannot read " + args[1]);
    }
    std::istream& moves = args.size() == 2 ? static_cast<std::istream&>(movesFile) : std::cin;

    MVC::PlaySession session(std::cout);
    std::string error;
    if (!session.StartDeal(*deal, error))
        return Fail(args[0] + ": not a deal file: " + error);
    bool allKnown = true;
    std::string line;
    while (std::getline(moves, line))
        allKnown = session.Execute(line) && allKnown;
    session.PrintBoardJson();
    return allKnown ? 0 : 2;
}

}  // namespace

SPIDER_CLI_COMMAND("play", "play DEAL_FILE [MOVES_FILE]", RunPlay);

}  // namespace Morvik::Spider::Tools::Cli
