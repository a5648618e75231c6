#include "tools/solver/solver.h"

#include <algorithm>
#include <chrono>

namespace Morvik::Spider::Tools::Solver {

namespace {

constexpr int kMaxDepth = 1500;

std::int64_t NowTicks() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

const char* ToString(SolveStatus status) {
    switch (status) {
        case SolveStatus::Winnable:
            return "winnable";
        case SolveStatus::NotWinnable:
            return "not winnable";
        case SolveStatus::Unknown:
            return "unknown";
    }
    return "unknown";
}

int ScoreBoard(const SolverBoard& board) {
    int score = 1000 * board.CompletedRuns() - 25 * board.TotalFaceDown();
    for (int pile = 0; pile < kPileCount; ++pile) {
        const int size = board.PileSize(pile);
        if (size == 0) {
            score += 8;
            continue;
        }
        for (int i = std::max(1, board.FaceDownCount(pile)); i < size; ++i) {
            const int below = board.Number(board.CardAt(pile, i - 1));
            const int above = board.Number(board.CardAt(pile, i));
            if (i - 1 < board.FaceDownCount(pile))
                continue;
            if (below == above + 4)
                score += 4;
            else if ((below >> 2) == (above >> 2) + 1)
                score += 1;
            else
                score -= 5;
        }
    }
    return score;
}

Solver::Solver(SolveOptions options) : options_(options), levels_(kMaxDepth + 1) {}

bool Solver::BudgetSpent() {
    if (aborted_)
        return true;
    if (nodes_ >= options_.nodeBudget || nodes_ >= restartLimit_)
        return aborted_ = true;
    if ((nodes_ & 1023) == 0) {
        if (options_.stop && options_.stop->load(std::memory_order_relaxed))
            return aborted_ = true;
        if (NowTicks() > deadlineTicks_)
            return aborted_ = true;
    }
    return false;
}

SolveResult Solver::Solve(const Deal& deal) {
    visited_.Clear();
    path_.clear();
    nodes_ = 0;
    aborted_ = false;
    pruned_ = false;
    noise_ = 0;
    startTicks_ = NowTicks();
    const SolverBoard start(deal);
    SolveResult result;
    const std::int64_t budget = std::int64_t{options_.timeBudgetMs} * 1000;
    const std::int64_t end = startTicks_ + budget;
    // A first dive in plain score order wins most easy deals at once. Depth-first search
    // commits to its early choices, so after that it restarts with the scores of equal
    // moves shuffled by a different seed each time, each restart with a small node share.
    // Node shares, not time shares, keep the answer the same on a fast or a slow machine.
    deadlineTicks_ = end;
    restartLimit_ = options_.firstDiveNodes;
    bool won = Search(start, 0, LastMove{});
    bool exhausted = !won && !aborted_ && !pruned_;
    for (int restart = 1; !won && !exhausted && nodes_ < options_.nodeBudget; ++restart) {
        // The stop flag and the deadline end everything; a restart's own node share only
        // ends that restart.
        if (NowTicks() >= end || (options_.stop && options_.stop->load()))
            break;
        aborted_ = false;
        deadlineTicks_ = end;
        visited_.Clear();
        path_.clear();
        noise_ = restart;
        restartLimit_ = nodes_ + options_.restartNodes;
        won = Search(start, 0, LastMove{});
    }
    result.nodes = nodes_;
    result.elapsedMs = double(NowTicks() - startTicks_) / 1000.0;
    if (won) {
        result.status = SolveStatus::Winnable;
        result.steps = path_;
    } else {
        result.status = exhausted ? SolveStatus::NotWinnable : SolveStatus::Unknown;
    }
    return result;
}

bool Solver::Search(const SolverBoard& board, int depth, const LastMove& last) {
    if (board.IsWon())
        return true;
    if (BudgetSpent())
        return false;
    if (!visited_.Insert(board.Hash()))
        return false;
    ++nodes_;
    if (depth >= kMaxDepth) {
        pruned_ = true;
        return false;
    }
    auto& candidates = levels_[depth];
    candidates.clear();
    Expand(board, last, candidates);
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
    // Deeper levels use their own entries of `levels_`, so this level's list stays valid.
    for (const Candidate& child : candidates) {
        LastMove move;
        if (!child.step.isDeal) {
            move.cardId = child.step.cardId;
            move.from = child.from;
            move.to = child.to;
            move.changedMore = child.board.TotalFaceDown() != board.TotalFaceDown() ||
                               child.board.CompletedRuns() != board.CompletedRuns();
        }
        path_.push_back(child.step);
        if (Search(child.board, depth + 1, move))
            return true;
        path_.pop_back();
        if (aborted_)
            return false;
    }
    return false;
}

void Solver::AddMove(const SolverBoard& board, int from, int index, int to, const LastMove& last,
                     std::vector<Candidate>& out) {
    const int cardId = board.CardAt(from, index);
    if (!last.changedMore && cardId == last.cardId && from == last.to && to == last.from)
        return;
    SolverBoard child = board;
    child.Move(from, index, to);
    if (visited_.Contains(child.Hash()))
        return;
    int score = ScoreBoard(child);
    // Noise of 0..15 reorders moves of nearly equal worth but not, say, turning up a card.
    if (noise_)
        score += int((child.Hash() * (0x9E3779B97F4A7C15ULL * noise_)) >> 60);
    out.push_back({child, SolutionStep::MoveCard(cardId, to), from, to, score});
}

void Solver::Expand(const SolverBoard& board, const LastMove& last, std::vector<Candidate>& out) {
    int firstEmpty = -1;
    for (int pile = 0; pile < kPileCount; ++pile)
        if (board.PileSize(pile) == 0) {
            firstEmpty = pile;
            break;
        }
    for (int from = 0; from < kPileCount; ++from) {
        const int size = board.PileSize(from);
        if (size == 0)
            continue;
        const int runStart = board.RunStart(from);
        for (int index = runStart; index < size; ++index) {
            const int rank = board.Rank(board.CardAt(from, index));
            const int number = board.Number(board.CardAt(from, index));
            for (int to = 0; to < kPileCount; ++to) {
                if (to == from)
                    continue;
                const int toSize = board.PileSize(to);
                if (toSize == 0) {
                    // Empty piles are alike but for where later deals land; one will do.
                    // Moving a whole pile to an empty one changes nothing.
                    if (index != runStart || index == 0)
                        continue;
                    if (to != firstEmpty) {
                        pruned_ = true;
                        continue;
                    }
                    AddMove(board, from, index, to, last, out);
                    continue;
                }
                const int top = board.Number(board.CardAt(to, toSize - 1));
                if ((top >> 2) != rank + 1)
                    continue;
                if (index > runStart) {
                    // Splitting a run pays only when the part joins a longer run of its suit.
                    const int targetRun = toSize - board.RunStart(to);
                    if (top != number + 4 || targetRun <= index - runStart) {
                        pruned_ = true;
                        continue;
                    }
                } else if (index > board.FaceDownCount(from)) {
                    // The base already lies on a card one rank higher: moving it onto the
                    // twin of that card only swaps piles.
                    const int parent = board.Number(board.CardAt(from, index - 1));
                    if ((parent >> 2) == rank + 1 && (parent == top || (top & 3) != (number & 3))) {
                        pruned_ = true;
                        continue;
                    }
                }
                AddMove(board, from, index, to, last, out);
            }
        }
    }
    if (board.CanDeal(options_.restrictedDeal)) {
        SolverBoard child = board;
        child.DealRow();
        if (!visited_.Contains(child.Hash()))
            out.push_back({child, SolutionStep::DealRow(), -1, -1, ScoreBoard(child) - 100000});
    }
}

}  // namespace Morvik::Spider::Tools::Solver
