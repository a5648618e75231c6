/*
 * Keeps all piles packed in one cell array and changes them by sliding byte ranges, with start_
 * marking where each pile begins and its extra last entry marking the end of the cells in use.
 * Move and DealRow rearrange the cells, then call EndsInCompletedRun and RemoveCompletedRun, and
 * TurnUpExposed fixes the face-down counts. Each of these XORs the old state's keys out of hash_
 * and the new state's keys in, so the hash never needs a full pass. Callers must check legality
 * first, because Move and DealRow only assert it.
 */
#include "tools/solver/solver_board.h"

#include <cassert>
#include <cstring>
#include <random>

namespace Morvik::Spider::Tools::Solver {

namespace {

struct ZobristKeys {
    std::uint64_t card[kPileCount][kCardCount][52];
    std::uint64_t down[kPileCount][kCardCount + 1];
    std::uint64_t stock[kCardCount + 1];

    // The fill order is part of the result: reordering these loops or resizing a table changes the
    // keys drawn after that point.
    ZobristKeys() {
        // A fixed seed keeps hashes (and so the search order of equal boards) reproducible.
        std::mt19937_64 random(0x5A1D3E5ULL);
        for (auto& pile : card)
            for (auto& height : pile)
                for (auto& key : height)
                    key = random();
        for (auto& pile : down)
            for (auto& key : pile)
                key = random();
        for (auto& key : stock)
            key = random();
    }
};

// Built once on first use and then shared by all boards; initialisation of a local static is
// thread-safe.
const ZobristKeys& Keys() {
    static const ZobristKeys keys;
    return keys;
}

}  // namespace

// Only a pointer to the deal is kept, so the deal must outlive this board and every copy of it.
SolverBoard::SolverBoard(const Deal& deal) : deal_(&deal) {
    const auto& keys = Keys();
    int next = 0;
    for (int pile = 0; pile < kPileCount; ++pile) {
        start_[pile] = static_cast<std::uint8_t>(next);
        int height = 0;
        // Pile 0 takes IDs 0, 10, ..., 50 (six cards) and pile 4 takes 4, 14, ..., 44 (five).
        for (int id = pile; id < kCardsDealtToPiles; id += kPileCount) {
            cells_[next++] = static_cast<std::uint8_t>(id);
            hash_ ^= keys.card[pile][height++][deal.Number(id)];
        }
        down_[pile] = static_cast<std::uint8_t>(height - 1);
        hash_ ^= keys.down[pile][down_[pile]];
    }
    start_[kPileCount] = static_cast<std::uint8_t>(next);
    hash_ ^= keys.stock[stockNext_];
}

std::uint64_t SolverBoard::RecomputeHash() const {
    const auto& keys = Keys();
    std::uint64_t hash = keys.stock[stockNext_];
    for (int pile = 0; pile < kPileCount; ++pile) {
        for (int h = 0; h < PileSize(pile); ++h)
            hash ^= keys.card[pile][h][Number(CardAt(pile, h))];
        hash ^= keys.down[pile][down_[pile]];
    }
    return hash;
}

int SolverBoard::TotalFaceDown() const {
    int total = 0;
    for (auto count : down_)
        total += count;
    return total;
}

bool SolverBoard::HasEmptyPile() const {
    for (int pile = 0; pile < kPileCount; ++pile)
        if (PileSize(pile) == 0)
            return true;
    return false;
}

int SolverBoard::RunStart(int pile) const {
    const int size = PileSize(pile);
    if (size == 0)
        return -1;
    int index = size - 1;
    const std::uint8_t* cells = &cells_[start_[pile]];
    // Stopping at the face-down count keeps hidden cards out of the run. With none face down,
    // numbers 30, 22, 18, 14 give index 1, because 30 is not 22 + 4.
    while (index > down_[pile]) {
        const int below = Number(cells[index - 1]);
        const int above = Number(cells[index]);
        // One rank higher and the same suit is exactly four more in NumberID terms.
        if (below != above + 4)
            break;
        --index;
    }
    return index;
}

bool SolverBoard::CanPickUp(int pile, int index) const {
    // The test for a negative index matters on an empty pile, where RunStart returns -1 and an
    // index of -1 would pass the other two tests.
    return index >= 0 && index < PileSize(pile) && index >= RunStart(pile);
}

bool SolverBoard::CanPlace(int pile, int index, int target) const {
    if (target == pile)
        return false;
    const int size = PileSize(target);
    if (size == 0)
        return true;
    // No card has rank 13, so a King can go only to an empty pile.
    return Rank(CardAt(target, size - 1)) == Rank(CardAt(pile, index)) + 1;
}

bool SolverBoard::CanDeal(bool restricted) const {
    if (stockNext_ + kPileCount > kCardCount)
        return false;
    return !restricted || !HasEmptyPile();
}

void SolverBoard::Move(int from, int index, int to) {
    assert(CanPickUp(from, index) && CanPlace(from, index, to));
    const auto& keys = Keys();
    const int count = PileSize(from) - index;
    const int fromFirst = start_[from] + index;
    const int toSize = PileSize(to);
    std::uint8_t unit[kCardCount];
    // The unit is saved first because the slide below overwrites its cells.
    std::memcpy(unit, &cells_[fromFirst], count);
    for (int i = 0; i < count; ++i) {
        const int number = Number(unit[i]);
        // Height is part of the key, so each card leaves under its old height and enters under its
        // new one. The sizes must be read before start_ changes.
        hash_ ^= keys.card[from][index + i][number] ^ keys.card[to][toSize + i][number];
    }
    if (from < to) {
        // The cells between the unit and the end of `to` slide down by `count`.
        const int tail = start_[to + 1] - (fromFirst + count);
        // With piles starting at 0, 5 and 8 and ending at 12, moving two cards from index 3 of
        // pile 0 to pile 2 slides cells 5..11 to 3..9, puts the unit at 10..11 and makes the later
        // starts 3 and 6.
        std::memmove(&cells_[fromFirst], &cells_[fromFirst + count], tail);
        std::memcpy(&cells_[start_[to + 1] - count], unit, count);
        for (int p = from + 1; p <= to; ++p)
            start_[p] = static_cast<std::uint8_t>(start_[p] - count);
    } else {
        // The cells from the end of `to` up to the unit slide up by `count`.
        const int insertAt = start_[to + 1];
        // With the same layout, moving two cards from index 2 of pile 2 to pile 0 slides cells
        // 5..9 to 7..11, puts the unit at 5..6 and makes the later starts 7 and 10.
        std::memmove(&cells_[insertAt + count], &cells_[insertAt], fromFirst - insertAt);
        std::memcpy(&cells_[insertAt], unit, count);
        for (int p = to + 1; p <= from; ++p)
            start_[p] = static_cast<std::uint8_t>(start_[p] + count);
    }
    TurnUpExposed(from);
    if (EndsInCompletedRun(to))
        RemoveCompletedRun(to);
}

void SolverBoard::DealRow() {
    assert(CanDeal(false));
    const auto& keys = Keys();
    // Every pile grows by one card, so the row is built in a fresh array in one pass instead of
    // ten separate slides.
    std::array<std::uint8_t, kCardCount> cells{};
    int next = 0;
    for (int pile = 0; pile < kPileCount; ++pile) {
        const int size = PileSize(pile);
        std::memcpy(&cells[next], &cells_[start_[pile]], size);
        const int id = stockNext_++;
        cells[next + size] = static_cast<std::uint8_t>(id);
        hash_ ^= keys.card[pile][size][Number(id)];
        start_[pile] = static_cast<std::uint8_t>(next);
        next += size + 1;
    }
    start_[kPileCount] = static_cast<std::uint8_t>(next);
    cells_ = cells;
    // stockNext_ has already advanced by a full row, so the old stock key is found by stepping
    // back.
    hash_ ^= keys.stock[stockNext_ - kPileCount] ^ keys.stock[stockNext_];
    // Runs leave only after cells_ and start_ describe the new layout, since removal shifts both.
    for (int pile = 0; pile < kPileCount; ++pile)
        if (EndsInCompletedRun(pile))
            RemoveCompletedRun(pile);
}

void SolverBoard::TurnUpExposed(int pile) {
    const int size = PileSize(pile);
    // Acts only when every remaining card is face down: four cards with four down become three
    // down. An empty pile returns early, which keeps size - 1 from being negative.
    if (size == 0 || down_[pile] < size)
        return;
    const auto& keys = Keys();
    hash_ ^= keys.down[pile][down_[pile]] ^ keys.down[pile][size - 1];
    down_[pile] = static_cast<std::uint8_t>(size - 1);
}

bool SolverBoard::EndsInCompletedRun(int pile) const {
    const int size = PileSize(pile);
    // The run's first card must itself be face up, so a hidden card can never complete a run.
    if (size < kRunLength || size - kRunLength < down_[pile])
        return false;
    const std::uint8_t* cells = &cells_[start_[pile] + size - kRunLength];
    const int king = Number(cells[0]);
    if ((king >> 2) != 12)
        return false;
    // Steps of four keep the suit: a King numbered 50 must be followed by 46, 42, ..., 2.
    for (int i = 1; i < kRunLength; ++i)
        if (Number(cells[i]) != king - 4 * i)
            return false;
    return true;
}

void SolverBoard::RemoveCompletedRun(int pile) {
    const auto& keys = Keys();
    const int size = PileSize(pile);
    const int first = start_[pile] + size - kRunLength;
    // The keys come out before the slide, while the run's cells can still be read.
    for (int i = 0; i < kRunLength; ++i)
        hash_ ^= keys.card[pile][size - kRunLength + i][Number(cells_[first + i])];
    const int end = start_[kPileCount];
    std::memmove(&cells_[first], &cells_[first + kRunLength], end - (first + kRunLength));
    // The end marker moves too, so the stale bytes beyond it no longer belong to a pile.
    for (int p = pile + 1; p <= kPileCount; ++p)
        start_[p] = static_cast<std::uint8_t>(start_[p] - kRunLength);
    // The count needs no key of its own, because it follows from how many cards remain in piles
    // and stock.
    ++completed_;
    TurnUpExposed(pile);
}

}  // namespace Morvik::Spider::Tools::Solver
