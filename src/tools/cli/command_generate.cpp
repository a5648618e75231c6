// spider-cli generate: the deal batch. Writes every proven deal as Map_<suits>_<n>.json into
// the output folder and appends one JSON line per deal (its measurements) to records.jsonl
// there. Ctrl-C stops the workers cleanly; the deals written so far stay valid.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <thread>

#include "cli_command.h"
#include "tools/solver/deal_batch.h"

namespace {

using namespace Morvik::Spider::Tools;

// At file scope because a signal handler receives nothing but the signal number; the batch sees
// the same flag through options.stop.
std::atomic<bool> g_stop{false};

// Only sets the flag: file output and locking are not allowed inside a signal handler, so the
// stopping itself is left to the batch.
void OnInterrupt(int) {
    g_stop = true;
}

// The developer output folder: the user's documents folder, then "MorvikTool/Solve".
std::string DefaultOutputFolder() {
    const char* documents = std::getenv("XDG_DOCUMENTS_DIR");
    std::string base;
    if (documents && *documents) {
        base = documents;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && *home ? home : ".") + "/Documents";
    }
    return base + "/MorvikTool/Solve";
}

// Accepts a whole number within min..max and leaves `out` untouched otherwise. For "12x" stoll
// returns 12 but uses 2 of 3 characters, so the text is refused; text without digits or too large
// for long long throws and ends as false too.
bool ParseNumber(const std::string& text, long long min, long long max, long long& out) {
    try {
        std::size_t used = 0;
        const long long value = std::stoll(text, &used);
        if (used != text.size() || value < min || value > max)
            return false;
        out = value;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

int Generate(const std::vector<std::string>& args) {
    Solver::BatchOptions options;
    // hardware_concurrency may return 0 when the count is unknown, hence the minimum of one
    // thread. --threads replaces this value.
    options.threads = int(std::max(1u, std::thread::hardware_concurrency()));
    std::string out = DefaultOutputFolder();
    bool haveSuits = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // The one option without a value, so it is handled before the check that a value follows.
        if (flag == "--halves") {
            options.fourSuitHalves = true;
            continue;
        }
        if (i + 1 >= args.size())
            return Cli::Fail("generate: " + flag + " needs a value");
        // Steps onto the value; the loop's own increment then moves to the next flag.
        const std::string& value = args[++i];
        long long number = 0;
        // Parses the current value into `number`, which the branches below may use only after this
        // returned true.
        auto need = [&](long long min, long long max) {
            return ParseNumber(value, min, max, number);
        };
        if (flag == "--out") {
            out = value;
        } else if (flag == "--suits") {
            // The range alone would let 3 through, so it is excluded separately.
            if (!need(1, 4) || number == 3)
                return Cli::Fail("generate: --suits is 1, 2 or 4");
            options.suits = int(number);
            haveSuits = true;
        } else if (flag == "--count") {
            if (!need(1, 1'000'000))
                return Cli::Fail("generate: --count must be positive");
            options.count = int(number);
        } else if (flag == "--seed") {
            // The value is parsed as a signed number, so the largest seed is INT64_MAX although
            // the option is stored unsigned.
            if (!need(0, INT64_MAX))
                return Cli::Fail("generate: --seed must be a number");
            options.seed = std::uint64_t(number);
        } else if (flag == "--threads") {
            if (!need(1, 256))
                return Cli::Fail("generate: --threads must be 1..256");
            options.threads = int(number);
        } else if (flag == "--budget-ms") {
            if (!need(1, 3'600'000))
                return Cli::Fail("generate: --budget-ms must be positive");
            options.budgetMs = int(number);
        } else if (flag == "--plays") {
            if (!need(50, 100'000))
                return Cli::Fail("generate: --plays must be at least 50");
            options.plays = int(number);
        } else if (flag == "--first") {
            if (!need(0, 100'000'000))
                return Cli::Fail("generate: --first must be 0 or more");
            options.firstNumber = int(number);
        } else {
            return Cli::Fail("generate: unknown option " + flag);
        }
    }
    if (!haveSuits)
        return Cli::Fail("generate: --suits is required");
    std::error_code error;
    std::filesystem::create_directories(out, error);
    if (error)
        return Cli::Fail("generate: cannot create " + out + ": " + error.message());
    // Appends, so records of earlier runs in the same folder are kept. Deal files are truncated
    // instead: a repeated map ID replaces its deal file but adds a second record line.
    std::ofstream records(out + "/records.jsonl", std::ios::app);
    if (!records)
        return Cli::Fail("generate: cannot write " + out + "/records.jsonl");

    // Cleared before the handler is installed, so an interrupt arriving from then on is not wiped
    // out.
    g_stop = false;
    auto previous = std::signal(SIGINT, OnInterrupt);
    options.stop = &g_stop;
    Solver::DealBatch batch(options);
    bool writeFailed = false;
    const int written = batch.Run([&](const Solver::BatchDeal& deal) {
        const std::string path = out + "/" + deal.mapId + ".json";
        std::ofstream file(path, std::ios::trunc);
        file << deal.deal.ToJson() << '\n';
        if (!file) {
            std::cerr << "spider-cli: generate: cannot write " << path << '\n';
            // The batch carries on after a failed write; this deal gets no record line, and the
            // exit status becomes 1 at the end.
            writeFailed = true;
            return;
        }
        // The ordered variant writes the keys in the order they are assigned here.
        nlohmann::ordered_json record;
        record["MapID"] = deal.mapId;
        record["Suits"] = options.suits;
        record["Seed"] = options.seed;
        record["Candidate"] = deal.candidate;
        record["WinRate"] = deal.winRate;
        record["Plays"] = options.plays;
        record["SolutionLength"] = deal.solutionLength;
        record["SolverNodes"] = deal.solverNodes;
        record["SolveMs"] = int(deal.solveMs);
        record["Rule"] = "restricted";
        // endl flushes after each deal, so finished records do not wait in the buffer during a
        // long run.
        records << record.dump() << std::endl;
        std::cout << deal.mapId << " win rate " << deal.winRate << "% solution "
                  << deal.solutionLength << " moves\n";
    });
    // Puts back the earlier handler once the workers' run is over, so a later Ctrl-C no longer
    // just sets the flag.
    std::signal(SIGINT, previous);
    std::cout << "generated " << written << " of " << options.count << " deals from "
              << batch.CandidatesTried() << " candidates into " << out << '\n';
    if (writeFailed)
        return 1;
    // 130 is the shell convention for a process ended by Ctrl-C: 128 plus signal number 2. A write
    // failure takes precedence, even in an interrupted run.
    return g_stop ? 130 : 0;
}

}  // namespace

// Used outside the Cli namespace, which works because the macro names CommandRegistrar by its full
// path.
SPIDER_CLI_COMMAND("generate",
                   "generate --suits S --count N --seed X [--out DIR] [--threads N] "
                   "[--budget-ms N] [--plays N] [--first N] [--halves]",
                   Generate);
