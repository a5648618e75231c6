#pragma once
// The solver's own compact board: a copy is about 150 bytes, so a search can keep one per
// level instead of undoing moves. Cards are held by card ID; the deal supplies their numbers.
//
// The piles lie one after another in `cells_` (pile p is cells_[start_[p] .. start_[p+1])),
// the lowest `down_[p]` cards of a pile are face down. The stock is the tail of the deal from
// `stockNext_` on, dealt ten at a time. A Zobrist hash over (pile, height, NumberID, face-down
// counts, stock) is kept up to date by every change; twin cards (same NumberID) hash alike,
// so boards that differ only by which twin lies where count as one.
#include <array>
#include <cstdint>

#include "tools/solver/deal.h"

namespace Morvik::Spider::Tools::Solver {

class SolverBoard {
  public:
    // The starting layout: card i < 54 goes to pile i mod 10, all face down but each pile's
    // last card; cards 54..103 form the stock in dealing order.
    explicit SolverBoard(const Deal& deal);

    [[nodiscard]] int PileSize(int pile) const { return start_[pile + 1] - start_[pile]; }
    [[nodiscard]] int FaceDownCount(int pile) const { return down_[pile]; }
    [[nodiscard]] int CardAt(int pile, int index) const { return cells_[start_[pile] + index]; }
    [[nodiscard]] int Number(int cardId) const { return deal_->Number(cardId); }
    [[nodiscard]] int Rank(int cardId) const { return deal_->Number(cardId) >> 2; }
    [[nodiscard]] int Suit(int cardId) const { return deal_->Number(cardId) & 3; }
    [[nodiscard]] int DealsLeft() const { return (kCardCount - stockNext_) / kPileCount; }
    [[nodiscard]] int StockCardCount() const { return kCardCount - stockNext_; }
    [[nodiscard]] int CompletedRuns() const { return completed_; }
    [[nodiscard]] int TotalFaceDown() const;
    [[nodiscard]] bool IsWon() const { return completed_ == 8; }
    [[nodiscard]] std::uint64_t Hash() const { return hash_; }
    // The hash computed from scratch; equals Hash() (a check for tests).
    [[nodiscard]] std::uint64_t RecomputeHash() const;
    [[nodiscard]] bool HasEmptyPile() const;

    // The index of the lowest card of the pile's movable top run (a face-up, one-suit,
    // descending sequence ending at the exposed card); -1 for an empty pile.
    [[nodiscard]] int RunStart(int pile) const;
    // Whether the card at `index` and everything above it may be picked up.
    [[nodiscard]] bool CanPickUp(int pile, int index) const;
    // Whether the card at `index` may be put on `target` (rank one lower or an empty pile).
    [[nodiscard]] bool CanPlace(int pile, int index, int target) const;
    // A deal needs stock left and, with `restricted`, every pile holding a card.
    [[nodiscard]] bool CanDeal(bool restricted) const;

    // Moves the card at `index` of `from` with everything above it onto `to`, turns up the
    // card left exposed, and sends a completed run on `to` to a foundation. The move must be
    // legal (CanPickUp and CanPlace).
    void Move(int from, int index, int to);
    // One stock card onto each pile, then completed runs leave. CanDeal(false) must hold.
    void DealRow();

  private:
    void TurnUpExposed(int pile);
    void RemoveCompletedRun(int pile);
    [[nodiscard]] bool EndsInCompletedRun(int pile) const;

    const Deal* deal_;
    std::array<std::uint8_t, kCardCount> cells_{};
    std::array<std::uint8_t, kPileCount + 1> start_{};
    std::array<std::uint8_t, kPileCount> down_{};
    std::uint8_t stockNext_ = kCardsDealtToPiles;
    std::uint8_t completed_ = 0;
    std::uint64_t hash_ = 0;
};

}  // namespace Morvik::Spider::Tools::Solver
