// spider-cli tap BOARD_FILE CARD_ID: the pile tap-to-move sends that card to, or -1.
#include <charconv>
#include <iostream>

#include "cli_game_setup.h"
#include "controller/play_session.h"

namespace Morvik::Spider::Tools::Cli {
namespace {

int RunTap(const std::vector<std::string>& args) {
    if (args.size() != 2)
        return Fail("usage: spider-cli tap BOARD_FILE CARD_ID");
    int cardId = -1;
    const std::string& idText = args[1];
    // from_chars doesn't throw or skip spaces, and it stops at the first character that isn't part
    // of the number. Empty text shows up in ec, while "12a" is caught because end falls short of
    // the text's end.
    auto [end, ec] = std::from_chars(idText.data(), idText.data() + idText.size(), cardId);
    if (ec != std::errc() || end != idText.data() + idText.size() || cardId < 0 || cardId > 103)
        return Fail("CARD_ID must be a card ID from 0 to 103, not \"" + idText + "\"");
    // Both arguments' form is checked before this, so a bad card ID is reported without any setup
    // or file reading.
    if (auto problem = PrepareGameTool())
        return Fail(*problem);
    std::string problem;
    std::optional<Data::DeckData> deck = ReadBoardFile(args[0], problem);
    if (!deck)
        return Fail(problem);

    MVC::PlaySession session(std::cout);
    session.InstallBoard(std::move(*deck));
    // Stays -1 if the request returns without calling back.
    int target = -1;
    MVC::GameController::Instance().RequestAutoMoveToPile(cardId, [&](int pile) { target = pile; });
    std::cout << target << '\n';
    return 0;
}

}  // namespace

SPIDER_CLI_COMMAND("tap", "tap BOARD_FILE CARD_ID", RunTap);

}  // namespace Morvik::Spider::Tools::Cli
