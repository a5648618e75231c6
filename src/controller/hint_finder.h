#pragma once
// HintFinder: the move searches behind hints, tap-to-move and the developer solver. Each is a
// pure function of a board: it reads the piles and answers candidates (a card to pick up with
// the cards above it, and target piles in the order found). Nothing is cached: a search rescans
// the whole board.
//
//   FindCardWithPackOption        moves that complete a King-to-Ace run
//   FindCardToMoveBest            same-suit moves that do not break a same-suit link
//   FindCardWithDifferentTypeCard moves onto a card one rank higher of any suit
//   FindForHighestPack            same-suit moves that make a clearly longer run, every target
//   FindForHighestPackOneOption   the same with only the best target per card
//   target tests and run lengths  the building blocks, public for tests
#include <vector>

#include "model/deck_data.h"
#include "model/step_data.h"

namespace Morvik::Spider::MVC {

class HintFinder {
  public:
    [[nodiscard]] static std::vector<Data::StepData> FindCardWithPackOption(
        const Data::DeckData& deck);
    [[nodiscard]] static std::vector<Data::StepData> FindCardToMoveBest(const Data::DeckData& deck);
    [[nodiscard]] static std::vector<Data::StepData> FindCardWithDifferentTypeCard(
        const Data::DeckData& deck);
    [[nodiscard]] static std::vector<Data::StepData> FindForHighestPack(const Data::DeckData& deck);
    [[nodiscard]] static std::vector<Data::StepData> FindForHighestPackOneOption(
        const Data::DeckData& deck);

    // Position in `pile` of the card that would complete a run ending in the card
    // `lastNumberCard` (a NumberID): found by matching the Ace of its suit from the exposed card
    // down, then the Two and so on; -1 when the pile runs out or the card is an Ace.
    [[nodiscard]] static int GetIndexCardToGroupPack(int lastNumberCard,
                                                     const Data::PileData& pile);
    // Same suit, one rank lower than the target's exposed card, and not lying on its natural
    // parent (`parent`: the card under it, or nullptr).
    [[nodiscard]] static bool GetIdCardCanMoveWithHighQuality(const Data::CardData& card,
                                                              const Data::CardData* parent,
                                                              const Data::PileData& target);
    // An empty target, or a same-suit exposed card one rank higher.
    [[nodiscard]] static bool GetIdCardCanMoveWithLowQuality(const Data::CardData& card,
                                                             const Data::PileData& target);
    // An exposed card one rank higher of any suit, while the card's parent is not one higher.
    [[nodiscard]] static bool GetIdCardCanMoveWithDifferentType(const Data::CardData& card,
                                                                const Data::PileData& target,
                                                                const Data::CardData* parent);
    // The cards directly under the card at `posStart` that continue it downwards in its suit.
    [[nodiscard]] static int GetTotalRelativeCardParent(int posStart, const Data::PileData& pile);
    // The length of the pile's top run, the exposed card included (0 for an empty pile).
    [[nodiscard]] static int GetTotalRelativeParentLastCardInPile(const Data::PileData& pile);
    // Whether the card at `pos` lies on a face-up card of its suit one rank higher.
    [[nodiscard]] static bool SitsOnNaturalParent(const Data::PileData& pile, int pos);
    // The piles after pile index `from`, wrapping round, ending before it.
    [[nodiscard]] static std::vector<int> ScanOrder(int from, int pileCount);
};

}  // namespace Morvik::Spider::MVC
