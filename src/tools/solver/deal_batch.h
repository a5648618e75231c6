#pragma once
// The generation batch: worker threads draw numbered candidates, build each deal from the
// batch seed and the candidate number (so the output does not depend on the number of
// threads), prove it with the solver, check the solution on ReferenceGame and measure its
// win rate with the auto-player. Proven deals are handed to the caller, on the calling
// thread, in candidate order and numbered from `firstNumber`; the rest are dropped.
//
// Each worker owns its solver, its boards and its random source; the only shared state is
// the candidate counter, the result table under a mutex, and the stop flag. Run() joins every
// worker before it returns, also when stopped early.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "tools/solver/deal.h"

namespace Morvik::Spider::Tools::Solver {

struct BatchOptions {
    int suits = 1;
    int count = 1;
    std::uint64_t seed = 1;
    int threads = 1;
    int budgetMs = 2000;
    int plays = 50;
    int firstNumber = 0;
    bool fourSuitHalves = false;              // the two-halves shuffle of the four-suit variant
    const std::atomic<bool>* stop = nullptr;  // e.g. set by Ctrl-C
};

struct BatchDeal {
    int number = 0;
    std::string mapId;  // "Map_" suits "_" number
    Deal deal;
    std::uint64_t candidate = 0;
    int winRate = 0;
    int solutionLength = 0;
    std::int64_t solverNodes = 0;
    double solveMs = 0;
};

class DealBatch {
  public:
    explicit DealBatch(BatchOptions options) : options_(options) {}

    // Generates until `count` deals are proven or the stop flag is set; answers how many
    // were handed to `onDeal`.
    int Run(const std::function<void(const BatchDeal&)>& onDeal);
    [[nodiscard]] std::uint64_t CandidatesTried() const { return tried_; }

    [[nodiscard]] static std::string MapId(int suits, int number) {
        return "Map_" + std::to_string(suits) + "_" + std::to_string(number);
    }

  private:
    BatchOptions options_;
    std::uint64_t tried_ = 0;
};

}  // namespace Morvik::Spider::Tools::Solver
