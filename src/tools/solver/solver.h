#pragma once
// A full-information solver: it may look at face-down cards. A depth-first search over
// SolverBoard with
//   - a same-suit run moved as one unit (from its base; a part of a run only where it joins
//     a longer run of its own suit),
//   - children ordered by the hint finder's priorities expressed as a board score (completed
//     runs, then turning up cards, then same-suit joins, then other joins, dealing last),
//   - a transposition table of board hashes,
//   - pruning of a move that only puts back the previous one,
//   - a node and a time budget, and an optional stop flag.
// It answers winnable with the move list, not winnable (the whole space was searched), or
// unknown (a budget ran out, or the search ended after leaving out moves it judged useless).
#include <atomic>
#include <cstdint>
#include <vector>

#include "tools/solver/deal.h"
#include "tools/solver/solution_step.h"
#include "tools/solver/solver_board.h"
#include "tools/solver/visited_set.h"

namespace Morvik::Spider::Tools::Solver {

enum class SolveStatus { Winnable, NotWinnable, Unknown };

[[nodiscard]] const char* ToString(SolveStatus status);

struct SolveOptions {
    std::int64_t nodeBudget = 50'000'000;
    int timeBudgetMs = 10'000;
    // Nodes the first dive may spend; then nodes per randomised restart.
    std::int64_t firstDiveNodes = 200'000;
    std::int64_t restartNodes = 50'000;
    // Deal only when every pile holds a card. A solution found this way also plays when
    // dealing onto empty piles is allowed.
    bool restrictedDeal = true;
    const std::atomic<bool>* stop = nullptr;
};

struct SolveResult {
    SolveStatus status = SolveStatus::Unknown;
    std::vector<SolutionStep> steps;
    std::int64_t nodes = 0;
    double elapsedMs = 0;
};

class Solver {
  public:
    explicit Solver(SolveOptions options = {});
    [[nodiscard]] SolveResult Solve(const Deal& deal);

  private:
    struct Candidate {
        SolverBoard board;
        SolutionStep step;
        int from;
        int to;
        int score;
    };
    struct LastMove {
        int cardId = -1;
        int from = -1;
        int to = -1;
        bool changedMore = true;  // turned up a card or completed a run: not simply undoable
    };

    bool Search(const SolverBoard& board, int depth, const LastMove& last);
    void Expand(const SolverBoard& board, const LastMove& last, std::vector<Candidate>& out);
    void AddMove(const SolverBoard& board, int from, int index, int to, const LastMove& last,
                 std::vector<Candidate>& out);
    [[nodiscard]] bool BudgetSpent();

    SolveOptions options_;
    VisitedSet visited_;
    std::vector<std::vector<Candidate>> levels_;
    std::vector<SolutionStep> path_;
    std::int64_t nodes_ = 0;
    bool aborted_ = false;
    bool pruned_ = false;
    std::int64_t startTicks_ = 0;
    std::int64_t deadlineTicks_ = 0;
    std::int64_t restartLimit_ = 0;
    int noise_ = 0;
};

// The score the search orders children by; higher is closer to a win.
[[nodiscard]] int ScoreBoard(const SolverBoard& board);

}  // namespace Morvik::Spider::Tools::Solver
