/*
 * Searches a board for candidate moves. Four of the five searches test movable cards against the
 * exposed cards of the other piles: ForEachMovableCard supplies the cards, ScanOrder the order of
 * the targets, and a target test accepts or refuses each pair. The two highest-pack searches also
 * weigh run lengths. FindCardWithPackOption works the other way round, starting from a King's run
 * and looking for the piece it lacks. Ranks count from 0 for the Ace to 12 for the King, and a
 * card's StepData is kept only when it has a target pile.
 */
#include "controller/hint_finder.h"

namespace Morvik::Spider::MVC {
namespace {

using Data::CardData;
using Data::DeckData;
using Data::PileData;
using Data::StepData;

// The pointer still belongs to the pile. The bottom card, at pos 0, has no parent and gives
// nullptr.
const CardData* ParentOf(const PileData& pile, int pos) {
    return pos > 0 ? pile.ListCardInPile[static_cast<std::size_t>(pos - 1)].get() : nullptr;
}

// The caller keeps pos within 0 to Count() - 1; it is not checked here.
const CardData& CardAt(const PileData& pile, int pos) {
    return *pile.ListCardInPile[static_cast<std::size_t>(pos)];
}

// Calls visit(pileIndex, pile, pos, card) for every movable card, piles in list order, cards
// from the bottom up.
template <typename Visit>
void ForEachMovableCard(const DeckData& deck, Visit visit) {
    for (int p = 0; p < static_cast<int>(deck.ListPile.size()); ++p) {
        const PileData& pile = deck.ListPile[static_cast<std::size_t>(p)];
        for (int pos = 0; pos < pile.Count(); ++pos) {
            const CardData& card = CardAt(pile, pos);
            if (card.IsOpen() && pile.IsCanMoveAt(card.ID))
                visit(p, pile, pos, card);
        }
    }
}

// Bounds the longer-run formulas: the cards above the chosen card, and the run it leaves.
struct RunShape {
    int above;  // A
    int under;  // U
};

// In a pile of 8 cards, pos 5 has 2 cards above it. The run beneath is counted without the card
// itself.
RunShape ShapeAt(const PileData& pile, int pos) {
    return {pile.Count() - 1 - pos, HintFinder::GetTotalRelativeCardParent(pos, pile)};
}

}  // namespace

// With from 2 and four piles the order is 3, 0, 1. The source pile is left out, so a card is not
// offered its own pile, and a single pile gives an empty list. Searches list their targets in this
// order, and it also settles ties.
std::vector<int> HintFinder::ScanOrder(int from, int pileCount) {
    std::vector<int> order;
    for (int k = 1; k < pileCount; ++k)
        order.push_back((from + k) % pileCount);
    return order;
}

bool HintFinder::SitsOnNaturalParent(const PileData& pile, int pos) {
    const CardData* parent = ParentOf(pile, pos);
    const CardData& card = CardAt(pile, pos);
    return parent && parent->IsOpen() && parent->GetTypeCard() == card.GetTypeCard() &&
           parent->GetRank() == card.GetRank() + 1;
}

// Walks down one pair at a time and stops at the first broken link. Open same-suit ranks 8, 6, 5,
// 4 from the bottom, with posStart 3, give 2: the 5 and the 6 continue the run, the 8 does not.
// Whether the card at posStart is itself face up is not checked.
int HintFinder::GetTotalRelativeCardParent(int posStart, const PileData& pile) {
    int count = 0;
    for (int j = posStart - 1; j >= 0; --j) {
        const CardData& lower = CardAt(pile, j);
        const CardData& upper = CardAt(pile, j + 1);
        if (!lower.IsOpen() || lower.GetTypeCard() != upper.GetTypeCard() ||
            lower.GetRank() != upper.GetRank() + 1)
            break;
        ++count;
    }
    return count;
}

int HintFinder::GetTotalRelativeParentLastCardInPile(const PileData& pile) {
    // Without this early answer an empty pile would count as a run of 1.
    if (pile.IsEmpty())
        return 0;
    return 1 + GetTotalRelativeCardParent(pile.Count() - 1, pile);
}

int HintFinder::GetIndexCardToGroupPack(int lastNumberCard, const PileData& pile) {
    // A NumberID is read as rank * 4 + suit. For 38 that is rank 9 of suit 2, so the search
    // matches ranks 0 to 8 of that suit in turn and answers the position of the 8.
    const int rankX = lastNumberCard / 4;
    const int suit = lastNumberCard % 4;
    if (rankX == 0)
        return -1;
    int wanted = 0;  // the rank to match next: the Ace first
    for (int pos = pile.Count() - 1; pos >= 0; --pos) {
        const CardData& card = CardAt(pile, pos);
        // A card that does not match is skipped rather than ending the search, so a position found
        // here does not prove an unbroken run. FindCardWithPackOption asks IsCanMoveAt about the
        // card for that reason.
        if (card.GetTypeCard() != suit || card.GetRank() != wanted)
            continue;
        if (wanted == rankX - 1)
            return pos;
        ++wanted;
    }
    return -1;
}

bool HintFinder::GetIdCardCanMoveWithHighQuality(const CardData& card, const CardData* parent,
                                                 const PileData& target) {
    const Data::CardRef top = target.GetLastCardRealTime();
    if (!top || card.GetRank() + 1 != top->GetRank() || card.GetTypeCard() != top->GetTypeCard())
        return false;
    // The same link test as SitsOnNaturalParent, but on a parent the caller hands in; a change to
    // one belongs in the other too.
    const bool onNaturalParent = parent && parent->IsOpen() &&
                                 parent->GetTypeCard() == card.GetTypeCard() &&
                                 parent->GetRank() == card.GetRank() + 1;
    return !onNaturalParent;
}

bool HintFinder::GetIdCardCanMoveWithLowQuality(const CardData& card, const PileData& target) {
    const Data::CardRef top = target.GetLastCardRealTime();
    // An empty pile is accepted here, so searches that compare run lengths have to rule it out
    // themselves.
    if (!top)
        return true;
    return card.GetRank() + 1 == top->GetRank() && card.GetTypeCard() == top->GetTypeCard();
}

bool HintFinder::GetIdCardCanMoveWithDifferentType(const CardData& card, const PileData& target,
                                                   const CardData* parent) {
    const Data::CardRef top = target.GetLastCardRealTime();
    if (!top || top->GetRank() != card.GetRank() + 1)
        return false;
    // A card that already lies on one a rank higher would gain nothing by the move. Only the
    // parent's rank counts here, not its suit or whether it is face up.
    return !parent || parent->GetRank() != card.GetRank() + 1;
}

std::vector<StepData> HintFinder::FindCardWithPackOption(const DeckData& deck) {
    std::vector<StepData> found;
    for (const PileData& kingPile : deck.ListPile) {
        for (int pos = 0; pos < kingPile.Count(); ++pos) {
            const CardData& king = CardAt(kingPile, pos);
            if (king.GetRank() != 12 || !king.IsOpen() || !kingPile.IsCanMoveAt(king.ID))
                continue;
            // Walk up the run from the King; a run that already reaches the Ace is complete.
            bool broken = false;
            // Drops by one per card, so King, Queen, Jack are checked against 12, 11, 10. A stray
            // card on top of a good run breaks it as well, so a run that passes extends to the end
            // of the pile.
            int expected = 12;
            for (int up = pos; up < kingPile.Count(); ++up, --expected) {
                const CardData& card = CardAt(kingPile, up);
                if (!card.IsOpen() || card.GetTypeCard() != king.GetTypeCard() ||
                    card.GetRank() != expected || card.GetRank() == 0) {
                    broken = true;
                    break;
                }
            }
            if (broken)
                continue;
            // The last card of the pile is therefore the low end of the run: if it is a Jack, the
            // piece wanted is the Ten with the Nine to the Ace above it.
            const int lastNumber = kingPile.ListCardInPile.back()->NumberID;
            for (const PileData& pile : deck.ListPile) {
                const int index = GetIndexCardToGroupPack(lastNumber, pile);
                if (index < 0)
                    continue;
                const CardData& piece = CardAt(pile, index);
                if (!pile.IsCanMoveAt(piece.ID))
                    continue;
                StepData step;
                step.InitData(0, piece.ID, index);
                step.IdPile = pile.Id;
                step.AddPileCanMove(kingPile.Id);
                found.push_back(std::move(step));
            }
        }
    }
    return found;
}

std::vector<StepData> HintFinder::FindCardToMoveBest(const DeckData& deck) {
    std::vector<StepData> found;
    int counter = 0;
    const int piles = static_cast<int>(deck.ListPile.size());
    ForEachMovableCard(deck, [&](int p, const PileData& pile, int pos, const CardData& card) {
        if (SitsOnNaturalParent(pile, pos))
            return;
        StepData step;
        // The counter rises for each card that gets this far, with or without a target, so the
        // numbers in the result can have gaps. Cards on their natural parent returned earlier and
        // use up no number.
        step.InitData(counter++, card.ID, pos);
        step.IdPile = pile.Id;
        for (int q : ScanOrder(p, piles)) {
            const PileData& target = deck.ListPile[static_cast<std::size_t>(q)];
            if (GetIdCardCanMoveWithHighQuality(card, ParentOf(pile, pos), target))
                step.AddPileCanMove(target.Id);
        }
        if (step.IsExistPileToMove())
            found.push_back(std::move(step));
    });
    return found;
}

std::vector<StepData> HintFinder::FindCardWithDifferentTypeCard(const DeckData& deck) {
    std::vector<StepData> found;
    const int piles = static_cast<int>(deck.ListPile.size());
    ForEachMovableCard(deck, [&](int p, const PileData& pile, int pos, const CardData& card) {
        // Only saves the scan of the targets: the test below would refuse these cards anyway, as
        // their parent is one rank higher.
        if (SitsOnNaturalParent(pile, pos))
            return;
        StepData step;
        step.InitData(0, card.ID, pos);
        step.IdPile = pile.Id;
        for (int q : ScanOrder(p, piles)) {
            const PileData& target = deck.ListPile[static_cast<std::size_t>(q)];
            if (GetIdCardCanMoveWithDifferentType(card, target, ParentOf(pile, pos)))
                step.AddPileCanMove(target.Id);
        }
        if (step.IsExistPileToMove())
            found.push_back(std::move(step));
    });
    return found;
}

std::vector<StepData> HintFinder::FindForHighestPack(const DeckData& deck) {
    std::vector<StepData> found;
    int counter = 0;
    const int piles = static_cast<int>(deck.ListPile.size());
    ForEachMovableCard(deck, [&](int p, const PileData& pile, int pos, const CardData& card) {
        // Cards on their natural parent are not skipped here, since splitting a run can still pay
        // when the target's run is long enough.
        const RunShape shape = ShapeAt(pile, pos);
        StepData step;
        step.InitData(counter++, card.ID, pos);
        step.IdPile = pile.Id;
        for (int q : ScanOrder(p, piles)) {
            const PileData& target = deck.ListPile[static_cast<std::size_t>(q)];
            if (target.IsEmpty() || !GetIdCardCanMoveWithLowQuality(card, target))
                continue;
            // The run the cards would join must be longer by two than the one they leave.
            const int topRun = GetTotalRelativeParentLastCardInPile(target);
            // With one card under the moved one, the target's run must be at least 3 long. With
            // none under it, a lone exposed card, a run of 1, is not enough.
            if (topRun > shape.under + 1)
                step.AddPileCanMove(target.Id);
        }
        if (step.IsExistPileToMove())
            found.push_back(std::move(step));
    });
    return found;
}

std::vector<StepData> HintFinder::FindForHighestPackOneOption(const DeckData& deck) {
    std::vector<StepData> found;
    int counter = 0;
    const int piles = static_cast<int>(deck.ListPile.size());
    ForEachMovableCard(deck, [&](int p, const PileData& pile, int pos, const CardData& card) {
        const RunShape shape = ShapeAt(pile, pos);
        StepData step;
        step.InitData(counter++, card.ID, pos);
        step.IdPile = pile.Id;
        int best = 0;
        for (int q : ScanOrder(p, piles)) {
            const PileData& target = deck.ListPile[static_cast<std::size_t>(q)];
            if (!GetIdCardCanMoveWithLowQuality(card, target))
                continue;
            // The run length after the move. With above 2 and under 1 the bound below is 5: a
            // target run of 2 joins to 5 and is refused, one of 3 joins to 6 and passes. Taking
            // above + 1 off both sides leaves the same threshold as in FindForHighestPack. An
            // empty pile gets 0 and so cannot pass.
            const int joined = target.IsEmpty()
                                   ? 0
                                   : GetTotalRelativeParentLastCardInPile(target) + shape.above + 1;
            // Strictly greater keeps the earlier pile on a tie.
            if ((shape.above + 1) + shape.under + 1 < joined && joined > best) {
                best = joined;
                // Assigning replaces the earlier choice instead of adding to it, so the step ends
                // with a single target.
                step.ListPileCanMove = {target.Id};
            }
        }
        if (step.IsExistPileToMove())
            found.push_back(std::move(step));
    });
    return found;
}

}  // namespace Morvik::Spider::MVC
