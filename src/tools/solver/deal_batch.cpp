/*
 * Searches for winnable deals on several threads and hands them out from the calling thread.
 * Workers take candidate numbers from a shared counter, solve, replay and rate each deal, and file
 * the outcome in a table. Run takes the outcomes strictly by candidate number, whatever order they
 * arrive in, and numbers the accepted ones.
 */
#include "tools/solver/deal_batch.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "tools/solver/auto_player.h"
#include "tools/solver/deal_generator.h"
#include "tools/solver/reference_game.h"
#include "tools/solver/solver.h"

namespace Morvik::Spider::Tools::Solver {

int DealBatch::Run(const std::function<void(const BatchDeal&)>& onDeal) {
    std::atomic<bool> stop{false};
    std::atomic<std::uint64_t> nextCandidate{0};
    std::mutex mutex;
    std::condition_variable ready;
    std::map<std::uint64_t, std::optional<BatchDeal>> results;

    auto work = [&] {
        const DealGenerator generator(options_.suits);
        SolveOptions solveOptions;
        solveOptions.timeBudgetMs = options_.budgetMs;
        solveOptions.stop = &stop;
        Solver solver(solveOptions);
        const AutoPlayer player;
        while (!stop.load()) {
            const std::uint64_t candidate = nextCandidate++;
            SeededRandom random(SeededRandom::Derive(options_.seed, candidate));
            BatchDeal result;
            result.candidate = candidate;
            result.deal = options_.fourSuitHalves ? generator.GenerateInHalves(random)
                                                  : generator.Generate(random);
            const SolveResult solved = solver.Solve(result.deal);
            if (stop.load())
                break;  // a result cut short by the stop flag is not a verdict
            std::optional<BatchDeal> accepted;
            std::string error;
            if (solved.status == SolveStatus::Winnable) {
                if (ReferenceGame::Verify(result.deal, solved.steps, true, &error)) {
                    result.solutionLength = int(solved.steps.size());
                    result.solverNodes = solved.nodes;
                    result.solveMs = solved.elapsedMs;
                    // Seeded with the candidate number, so the rate does not depend on which
                    // worker plays the deal.
                    result.winRate = player.WinRate(result.deal, options_.plays, candidate);
                    accepted = result;
                } else {
                    engine::Log::Error("DealBatch: solution of candidate " +
                                       std::to_string(candidate) + " fails replay: " + error);
                }
            }
            std::lock_guard lock(mutex);
            // Rejected candidates are filed too, as an empty optional: the loop below waits for
            // each number in turn and could not get past a gap.
            results[candidate] = std::move(accepted);
            ready.notify_all();
        }
    };

    const int threads = std::max(1, options_.threads);
    std::vector<std::thread> workers;
    workers.reserve(threads);
    for (int i = 0; i < threads; ++i)
        workers.emplace_back(work);

    int handed = 0;
    // The next candidate to take from the table. With firstNumber 10, if candidates 0 and 2 fail
    // and 1 and 3 pass, 1 becomes deal 10 and 3 becomes deal 11, even when 3 is finished first.
    std::uint64_t committed = 0;
    std::unique_lock lock(mutex);
    while (handed < options_.count) {
        if (options_.stop && options_.stop->load())
            break;
        auto found = results.find(committed);
        if (found == results.end()) {
            // The time limit lets the loop look at the caller's stop flag again even when no
            // worker reports.
            ready.wait_for(lock, std::chrono::milliseconds(200));
            continue;
        }
        std::optional<BatchDeal> entry = std::move(found->second);
        results.erase(found);
        ++committed;
        if (!entry)
            continue;
        entry->number = options_.firstNumber + handed;
        entry->mapId = MapId(options_.suits, entry->number);
        ++handed;
        // The callback writes files; the workers need not wait for it.
        lock.unlock();
        onDeal(*entry);
        lock.lock();
    }
    // The solvers are given this flag as well, so a running search can be cut short. The mutex
    // must be released before joining, since a worker may need it to file a last result.
    stop = true;
    lock.unlock();
    for (auto& worker : workers)
        worker.join();
    // Counts the outcomes taken in order, accepted or not; candidates that workers finished beyond
    // that point are left out.
    tried_ = committed;
    return handed;
}

}  // namespace Morvik::Spider::Tools::Solver
