#include "tools/solver/auto_player.h"

#include <algorithm>

#include "tools/solver/solver.h"
#include "tools/solver/solver_board.h"
#include "tools/solver/visited_set.h"

namespace Morvik::Spider::Tools::Solver {

namespace {

constexpr int kMaxTurns = 3000;
constexpr int kNoMove = -1'000'000;
constexpr int kLookAheadDepth = 4;    // moves, the first included
constexpr int kLookAheadNodes = 400;  // per candidate move

// The worth of moving the card at `index` of `from` onto `to`, judged from face-up cards
// only; kNoMove for a move that does nothing a player would want.
int ScoreMove(const SolverBoard& board, int from, int index, int to) {
    const int runStart = board.RunStart(from);
    const int number = board.Number(board.CardAt(from, index));
    const int toSize = board.PileSize(to);
    const bool turnsUp = index > 0 && index == board.FaceDownCount(from);
    const bool empties = index == 0;
    const bool parentFits =
        index > runStart || (index > board.FaceDownCount(from) &&
                             board.Rank(board.CardAt(from, index - 1)) == (number >> 2) + 1);
    if (toSize == 0) {
        // An empty pile is worth spending only to turn up a card or to free a blocked card.
        if (index == 0)
            return kNoMove;
        if (turnsUp)
            return 60;
        // Otherwise only as a last resort, to fill the pile so that the stock may be dealt.
        return parentFits ? -500 : 5;
    }
    const int top = board.Number(board.CardAt(to, toSize - 1));
    const bool suited = top == number + 4;
    const int movedRun = board.PileSize(from) - index;
    if (index > runStart) {
        // Splitting a run: only to join a longer run of the same suit.
        const int targetRun = toSize - board.RunStart(to);
        if (!suited || targetRun <= index - runStart)
            return kNoMove;
        return 40 + targetRun + movedRun;
    }
    if (parentFits && !suited)
        return -800;  // last resort, see above
    int score = 0;
    if (turnsUp)
        score += 100;
    if (empties)
        score += 45;
    if (suited)
        score += 50 + movedRun + (toSize - board.RunStart(to));
    if (!suited && !turnsUp && !empties)
        score += 10;
    // A finished King-to-Ace run leaves the board: always take it.
    if (suited && (toSize - board.RunStart(to)) + movedRun >= kRunLength &&
        board.Rank(board.CardAt(to, board.RunStart(to))) == 12)
        score += 1000;
    return score;
}

// A short look-ahead over what a player can see: depth-limited, with a node allowance, it
// stops at a move that turns up a card or completes a run (what follows is unknown) and
// values the boards it reaches by their visible score, which reads face-down counts and
// face-up cards only. Answers the best value reachable from `board`.
int LookAhead(const SolverBoard& board, int depth, VisitedSet& seen, int& allowance) {
    int best = ScoreBoard(board);
    if (depth == 0)
        return best;
    for (int from = 0; from < kPileCount; ++from) {
        const int size = board.PileSize(from);
        if (size == 0)
            continue;
        for (int index = board.RunStart(from); index < size; ++index) {
            for (int to = 0; to < kPileCount; ++to) {
                if (!board.CanPlace(from, index, to) || ScoreMove(board, from, index, to) < 0)
                    continue;
                if (--allowance <= 0)
                    return best;
                SolverBoard next = board;
                next.Move(from, index, to);
                if (!seen.Insert(next.Hash()))
                    continue;
                const bool revealed = next.TotalFaceDown() != board.TotalFaceDown() ||
                                      next.CompletedRuns() != board.CompletedRuns();
                best = std::max(best, revealed ? ScoreBoard(next)
                                               : LookAhead(next, depth - 1, seen, allowance));
            }
        }
    }
    return best;
}

}  // namespace

bool AutoPlayer::Play(const Deal& deal, SeededRandom& random) const {
    SolverBoard board(deal);
    VisitedSet seen(1 << 16);
    seen.Insert(board.Hash());
    for (int turn = 0; turn < kMaxTurns && !board.IsWon(); ++turn) {
        int bestScore = kNoMove;
        int bestFrom = -1, bestIndex = -1, bestTo = -1;
        for (int from = 0; from < kPileCount; ++from) {
            const int size = board.PileSize(from);
            if (size == 0)
                continue;
            for (int index = board.RunStart(from); index < size; ++index) {
                for (int to = 0; to < kPileCount; ++to) {
                    if (!board.CanPlace(from, index, to))
                        continue;
                    int score = ScoreMove(board, from, index, to);
                    if (score == kNoMove)
                        continue;
                    SolverBoard next = board;
                    next.Move(from, index, to);
                    if (seen.Contains(next.Hash()))
                        continue;
                    if (score >= 0) {
                        // Worth of the move: its own merit plus what it leads to.
                        VisitedSet lookSeen(1 << 10);
                        lookSeen.Insert(board.Hash());
                        int allowance = kLookAheadNodes;
                        const bool revealed = next.TotalFaceDown() != board.TotalFaceDown();
                        const int reached =
                            revealed ? ScoreBoard(next)
                                     : LookAhead(next, kLookAheadDepth - 1, lookSeen, allowance);
                        score += reached - ScoreBoard(board);
                    }
                    score = score * 16 + int(random.Below(16));
                    if (score <= bestScore)
                        continue;
                    bestScore = score;
                    bestFrom = from;
                    bestIndex = index;
                    bestTo = to;
                }
            }
        }
        // Moves of no worth (score below zero) are made only when dealing is not possible.
        const bool worthMoving = bestFrom >= 0 && bestScore >= 0;
        if (worthMoving || (bestFrom >= 0 && !board.CanDeal(restrictedDeal_))) {
            board.Move(bestFrom, bestIndex, bestTo);
        } else if (board.CanDeal(restrictedDeal_)) {
            board.DealRow();
        } else {
            return false;
        }
        seen.Insert(board.Hash());
    }
    return board.IsWon();
}

int AutoPlayer::WinRate(const Deal& deal, int plays, std::uint64_t seed) const {
    if (plays <= 0)
        return 0;
    int wins = 0;
    for (int play = 0; play < plays; ++play) {
        SeededRandom random(SeededRandom::Derive(seed, play));
        if (Play(deal, random))
            ++wins;
    }
    return wins * 100 / plays;
}

}  // namespace Morvik::Spider::Tools::Solver
