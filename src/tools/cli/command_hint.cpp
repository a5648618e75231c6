// spider-cli hint BOARD_FILE [--restricted]: the hints the hint button would demonstrate on the
// board, one "IdCard IdPileTarget" line each in order; or "notice: " and the board notice; or
// "stock" when the hint points at the stock. --restricted sets the restricted-dealing flag.
#include <iostream>

#include "cli_game_setup.h"
#include "controller/play_session.h"
#include "model/game_model.h"

namespace Morvik::Spider::Tools::Cli {
namespace {

int RunHint(const std::vector<std::string>& args) {
    if (args.empty() || args.size() > 2 || (args.size() == 2 && args[1] != "--restricted"))
        return Fail("usage: spider-cli hint BOARD_FILE [--restricted]");
    if (auto problem = PrepareGameTool())
        return Fail(*problem);
    std::string problem;
    std::optional<Data::DeckData> deck = ReadBoardFile(args[0], problem);
    if (!deck)
        return Fail(problem);

    MVC::PlaySession session(std::cout);
    MVC::GameModel::Instance().ChangeUnrestrictedDeal(args.size() == 2);
    session.InstallBoard(std::move(*deck));
    MVC::HeadlessBoardPresentation& view = session.View();
    MVC::GameController::Instance().RequestHint();
    if (!view.shownHints.empty()) {
        for (const Data::HintData& hint : view.shownHints.back())
            std::cout << hint.IdCard << ' ' << hint.IdPileTarget << '\n';
    } else if (view.stockFlashCount > 0) {
        std::cout << "stock\n";
    } else if (!view.notices.empty()) {
        std::cout << "notice: " << view.notices.front() << '\n';
    }
    return 0;
}

}  // namespace

SPIDER_CLI_COMMAND("hint", "hint BOARD_FILE [--restricted]", RunHint);

}  // namespace Morvik::Spider::Tools::Cli
