// spider-cli rate DEAL_FILE [--plays N] [--seed X]: the auto-player's win rate on a deal, the
// percentage of N plays (at least 50) it wins seeing only face-up cards.
#include <iostream>

#include "cli_command.h"
#include "tools/solver/auto_player.h"
#include "tools/solver/deal.h"

namespace {

using namespace Morvik::Spider::Tools;

int Rate(const std::vector<std::string>& args) {
    std::string path;
    long long plays = 50;
    long long seed = 1;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // The value is the next argument, so the bounds test has to come before args[i + 1] is
        // read.
        if (args[i] == "--plays" || args[i] == "--seed") {
            if (i + 1 >= args.size())
                return Cli::Fail("rate: " + args[i] + " needs a value");
            long long value = 0;
            try {
                std::size_t used = 0;
                value = std::stoll(args[i + 1], &used);
                // stoll stops at the first character it can't use: "60x" gives 60 with used at 2
                // of 3, and is refused. The throw lands in the same catch as stoll's own errors
                // for text without digits or a number too large.
                if (used != args[i + 1].size() || value < 0)
                    throw std::invalid_argument("");
            } catch (const std::exception&) {
                return Cli::Fail("rate: " + args[i] + " must be a number");
            }
            (args[i] == "--plays" ? plays : seed) = value;
            // Steps over the value so that the next pass doesn't take it for the path.
            ++i;
        } else if (path.empty() && args[i].rfind("--", 0) != 0) {
            path = args[i];
        } else {
            return Cli::Fail("rate: unexpected argument " + args[i]);
        }
    }
    if (path.empty())
        return Cli::Fail("rate: DEAL_FILE is required");
    // Tested after the loop, so a repeated --plays counts by its last value. The upper bound also
    // lets the cast to int below keep the number whole.
    if (plays < 50 || plays > 1'000'000)
        return Cli::Fail("rate: --plays must be 50 or more");
    std::string error;
    const auto deal = Solver::Deal::Load(path, &error);
    if (!deal)
        return Cli::Fail("rate: " + error);
    const int winRate = Solver::AutoPlayer().WinRate(*deal, int(plays), std::uint64_t(seed));
    std::cout << "win rate " << winRate << "% over " << plays << " plays\n";
    return 0;
}

}  // namespace

SPIDER_CLI_COMMAND("rate", "rate DEAL_FILE [--plays N] [--seed X]", Rate);
