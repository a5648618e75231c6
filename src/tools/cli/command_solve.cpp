// spider-cli solve DEAL_FILE [--budget-ms N] [--json]: proves a deal winnable and prints the
// solution one step a line in spider-cli play's syntax ("m CARD PILE", "d"), so that it can
// be piped into play; or says it is not winnable or unknown. The summary goes to standard
// error in text mode, so standard output holds only moves.
#include <iostream>
#include <nlohmann/json.hpp>

#include "cli_command.h"
#include "tools/solver/reference_game.h"
#include "tools/solver/solver.h"

namespace {

using namespace Morvik::Spider::Tools;

int Solve(const std::vector<std::string>& args) {
    std::string path;
    bool json = false;
    int budgetMs = 10'000;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--json") {
            json = true;
        } else if (args[i] == "--budget-ms") {
            if (i + 1 >= args.size())
                return Cli::Fail("solve: --budget-ms needs a value");
            try {
                std::size_t used = 0;
                budgetMs = std::stoi(args[++i], &used);
                if (used != args[i].size() || budgetMs <= 0)
                    throw std::invalid_argument("");
            } catch (const std::exception&) {
                return Cli::Fail("solve: --budget-ms must be a positive number");
            }
        } else if (path.empty() && args[i].rfind("--", 0) != 0) {
            path = args[i];
        } else {
            return Cli::Fail("solve: unexpected argument " + args[i]);
        }
    }
    if (path.empty())
        return Cli::Fail("solve: DEAL_FILE is required");
    std::string error;
    const auto deal = Solver::Deal::Load(path, &error);
    if (!deal)
        return Cli::Fail("solve: " + error);

    Solver::SolveOptions options;
    options.timeBudgetMs = budgetMs;
    Solver::Solver solver(options);
    const auto result = solver.Solve(*deal);
    // A solution that the independent rules refuse is a solver fault, never a "winnable".
    if (result.status == Solver::SolveStatus::Winnable &&
        !Solver::ReferenceGame::Verify(*deal, result.steps, true, &error))
        return Cli::Fail("solve: internal error, solution does not replay: " + error);

    if (json) {
        nlohmann::ordered_json out;
        out["status"] = Solver::ToString(result.status);
        out["nodes"] = result.nodes;
        out["timeMs"] = int(result.elapsedMs);
        out["rule"] = "restricted";
        auto moves = nlohmann::json::array();
        for (const auto& step : result.steps)
            moves.push_back(step.ToString());
        out["moves"] = moves;
        std::cout << out.dump(1) << '\n';
    } else {
        for (const auto& step : result.steps)
            std::cout << step.ToString() << '\n';
        std::cerr << Solver::ToString(result.status) << ": " << result.steps.size() << " moves, "
                  << result.nodes << " nodes, " << int(result.elapsedMs) << " ms\n";
    }
    switch (result.status) {
        case Solver::SolveStatus::Winnable:
            return 0;
        case Solver::SolveStatus::NotWinnable:
            return 3;
        case Solver::SolveStatus::Unknown:
            return 4;
    }
    return 4;
}

}  // namespace

SPIDER_CLI_COMMAND("solve", "solve DEAL_FILE [--budget-ms N] [--json]", Solve);
