/*
 * Replays solution steps on piles held as vectors, where the last element is the exposed card.
 * Verify builds a game from the deal, hands Apply one step at a time and then asks IsWon. Apply
 * makes its checks before it changes a pile or the stock, so a refusal has nothing to undo. After
 * each accepted step, CollectRunAndTurnUp leaves the piles it is given with no finished run at the
 * end and the exposed card face up.
 */
#include "tools/solver/reference_game.h"

namespace Morvik::Spider::Tools::Solver {

namespace {

// A number is four times the rank plus the suit: 22 gives rank 5 and suit 2, and 18 is the next
// lower card of that suit.
int RankOf(int number) {
    return number / 4;
}
int SuitOf(int number) {
    return number % 4;
}

// Always returns false, so a caller can refuse and give the reason in one return statement; a null
// error drops the reason.
bool Refuse(std::string* error, const std::string& reason) {
    if (error)
        *error = reason;
    return false;
}

}  // namespace

ReferenceGame::ReferenceGame(const Deal& deal, bool restrictedDeal)
    : piles_(kPileCount), restrictedDeal_(restrictedDeal) {
    for (int id = 0; id < kCardCount; ++id) {
        const Card card{id, deal.Number(id), true};
        if (id < kCardsDealtToPiles) {
            piles_[id % kPileCount].push_back({card.id, card.number, false});
        } else {
            stock_.push_back(card);
        }
    }
    for (auto& pile : piles_)
        pile.back().faceUp = true;
}

bool ReferenceGame::IsWon() const {
    if (!stock_.empty())
        return false;
    for (const auto& pile : piles_)
        if (!pile.empty())
            return false;
    return true;
}

std::vector<std::pair<int, bool>> ReferenceGame::PileCards(int pile) const {
    std::vector<std::pair<int, bool>> cards;
    for (const auto& card : piles_[pile])
        cards.emplace_back(card.id, card.faceUp);
    return cards;
}

void ReferenceGame::CollectRunAndTurnUp(std::vector<Card>& pile) {
    if (pile.size() >= std::size_t(kRunLength)) {
        bool complete = true;
        const std::size_t first = pile.size() - kRunLength;
        for (int k = 0; k < kRunLength && complete; ++k) {
            const Card& card = pile[first + k];
            // k runs from the deepest of the last thirteen cards, so k = 0 must be a King (12) and
            // k = 12 an Ace (0).
            complete = card.faceUp && RankOf(card.number) == 12 - k &&
                       SuitOf(card.number) == SuitOf(pile.back().number);
        }
        if (complete) {
            pile.resize(first);
            ++foundations_;
        }
    }
    if (!pile.empty())
        pile.back().faceUp = true;
}

bool ReferenceGame::Apply(const SolutionStep& step, std::string* error) {
    if (step.isDeal) {
        if (stock_.empty())
            return Refuse(error, "no deals left");
        if (restrictedDeal_)
            for (const auto& pile : piles_)
                if (pile.empty())
                    return Refuse(error, "a pile is empty");
        for (int p = 0; p < kPileCount && !stock_.empty(); ++p) {
            piles_[p].push_back(stock_.front());
            stock_.erase(stock_.begin());
        }
        for (auto& pile : piles_)
            CollectRunAndTurnUp(pile);
        return true;
    }
    if (step.targetPile < 0 || step.targetPile >= kPileCount)
        return Refuse(error, "no pile " + std::to_string(step.targetPile));
    for (int p = 0; p < kPileCount; ++p) {
        auto& pile = piles_[p];
        for (std::size_t i = 0; i < pile.size(); ++i) {
            if (pile[i].id != step.cardId)
                continue;
            if (p == step.targetPile)
                return Refuse(error, "card is already on that pile");
            if (!pile[i].faceUp)
                return Refuse(error, "card is face down");
            // Face-down cards only ever lie below face-up ones, so checking the picked card's face
            // covers those above it too.
            for (std::size_t j = i + 1; j < pile.size(); ++j) {
                if (SuitOf(pile[j].number) != SuitOf(pile[i].number) ||
                    RankOf(pile[j].number) + 1 != RankOf(pile[j - 1].number))
                    return Refuse(error, "the cards above it are not a one-suit run");
            }
            auto& target = piles_[step.targetPile];
            if (!target.empty() && RankOf(target.back().number) != RankOf(pile[i].number) + 1)
                return Refuse(error, "target is not one rank higher");
            // The two piles differ here, so growing the target cannot invalidate the iterators
            // into the source.
            target.insert(target.end(), pile.begin() + std::ptrdiff_t(i), pile.end());
            pile.resize(i);
            if (!pile.empty())
                pile.back().faceUp = true;
            // Only the target can gain a finished run; the source has just lost cards.
            CollectRunAndTurnUp(target);
            return true;
        }
    }
    // Reached for cards still in the stock, cards already collected and IDs that do not exist.
    return Refuse(error, "card " + std::to_string(step.cardId) + " is not in a pile");
}

bool ReferenceGame::Verify(const Deal& deal, const std::vector<SolutionStep>& steps,
                           bool restrictedDeal, std::string* error) {
    ReferenceGame game(deal, restrictedDeal);
    // Steps left over after a win are refused as well, since neither piles nor stock hold a card
    // by then.
    for (std::size_t i = 0; i < steps.size(); ++i) {
        std::string reason;
        if (!game.Apply(steps[i], &reason))
            return Refuse(error, "step " + std::to_string(i + 1) + " (" + steps[i].ToString() +
                                     "): " + reason);
    }
    if (!game.IsWon())
        return Refuse(error, "the steps end before the game is won");
    return true;
}

}  // namespace Morvik::Spider::Tools::Solver
