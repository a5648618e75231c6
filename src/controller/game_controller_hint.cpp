// GameController: the hint request and tap-to-move. The searches themselves are HintFinder's.
#include <algorithm>

#include "controller/game_controller.h"
#include "controller/hint_finder.h"

namespace Morvik::Spider::MVC {
namespace {

using Data::StepData;

// Adds hints in rounds: round k takes the k-th target of every candidate, in list order. After
// each whole round it stops when `enough` says so or every candidate has run out of targets.
template <typename Enough>
void AddHintRounds(GameModel& model, const std::vector<StepData>& candidates, Enough enough,
                   int& added, int& attempts) {
    // A round is not cut short, so more hints than `enough` asks for can be added. With targets
    // [3, 7] and [5], round 0 tries 3 and 5, round 1 tries 7, and round 2 finds nothing left and
    // ends the loop.
    for (std::size_t k = 0;; ++k) {
        bool anyLeft = false;
        for (const StepData& candidate : candidates) {
            if (k >= candidate.ListPileCanMove.size())
                continue;
            anyLeft = true;
            // Counted even when the model refuses the hint, so a caller can limit the tries as
            // well as the hints added.
            ++attempts;
            if (model.AddStepHint(candidate.IdCard, candidate.ListPileCanMove[k]))
                ++added;
        }
        if (!anyLeft || enough())
            return;
    }
}

// True when each card on the board is open and movable from its place. Empty piles pass, since
// they hold no card to fail the test.
bool IsBoardSorted(const Data::DeckData& deck) {
    for (const Data::PileData& pile : deck.ListPile) {
        for (const Data::CardRef& card : pile.ListCardInPile) {
            if (!card->IsOpen() || !pile.IsCanMoveAt(card->ID))
                return false;
        }
    }
    return true;
}

}  // namespace

// This and the four forwards below search the deck they are given, not the model's board. The hint
// and tap code here calls HintFinder directly, so a change in a forward does not reach it.
std::vector<StepData> GameController::RequestFindCardWithPackOption(
    const Data::DeckData& deck) const {
    return HintFinder::FindCardWithPackOption(deck);
}
std::vector<StepData> GameController::RequestFindCardToMoveBest(const Data::DeckData& deck) const {
    return HintFinder::FindCardToMoveBest(deck);
}
std::vector<StepData> GameController::RequestFindCardWithDifferentTypeCard(
    const Data::DeckData& deck) const {
    return HintFinder::FindCardWithDifferentTypeCard(deck);
}
std::vector<StepData> GameController::RequestFindForHighestPack(const Data::DeckData& deck) const {
    return HintFinder::FindForHighestPack(deck);
}
std::vector<StepData> GameController::RequestFindForHighestPackOneOption(
    const Data::DeckData& deck) const {
    return HintFinder::FindForHighestPackOneOption(deck);
}

// Works in stages, each reached only when the earlier ones leave too little: up to three searches
// for cards to show, then the empty piles, then the stock, then a last search, then a notice.
void GameController::RequestHint() {
    ResetTimeInteractGame();
    GameModel& model = Model();
    if (!model.IsCanHint || !model.IsCanRedo)
        return;
    Presentation().SetHinting(true);
    model.RenewStepHint();
    Presentation().PlaySound(TypeSound::hint);
    const Data::DeckData& deck = model.DeckData;

    int total = 0;  // S: hints added in every phase
    // The first phase offers just the first target of each candidate and has no upper limit; five
    // or more hints here skip both later phases.
    for (const StepData& candidate : HintFinder::FindCardWithPackOption(deck)) {
        if (model.AddStepHint(candidate.IdCard, candidate.ListPileCanMove.front()))
            ++total;
    }
    int laterPhases = 0;  // hints added in phases 2 and 3 together
    int attempts = 0;
    if (total <= 4) {
        int added = 0;
        // The lambda reads the same `added` that AddHintRounds raises through its reference, so
        // the limit sees hints as they are added.
        AddHintRounds(
            model, HintFinder::FindCardToMoveBest(deck), [&] { return laterPhases + added >= 5; },
            added, attempts);
        laterPhases += added;
        total += added;
    }
    // Three hints from phase 1 and two from phase 2 make five, so this phase is skipped. With none
    // and four, it runs and stops after the first round that adds one.
    if (total <= 4 && laterPhases <= 4) {
        int added = 0;
        AddHintRounds(
            model, HintFinder::FindCardWithDifferentTypeCard(deck),
            [&] { return laterPhases + added >= 5; }, added, attempts);
        laterPhases += added;
        total += added;
    }
    if (!model.ListHintData.empty()) {
        Presentation().ShowHintCard(model.ListHintData);
        return;
    }

    std::vector<int> emptyPiles;
    for (const Data::PileData& pile : deck.ListPile) {
        if (pile.IsEmpty())
            emptyPiles.push_back(pile.Id);
    }
    const bool stockEmpty = deck.CardStock.Count() == 0;
    // On a sorted board with stock left, empty piles are pointed out only in an unrestricted deal;
    // otherwise the stock is hinted below.
    if (!emptyPiles.empty() && (!IsBoardSorted(deck) || stockEmpty || model.IsUnrestrictedDeal())) {
        for (int id : emptyPiles)
            Presentation().HintThisPile(id);
        RequestShowBoardTextInfo(kMoveToEmptyStack, 2);
        return;
    }
    if (!stockEmpty) {
        Presentation().HintStock();
        return;
    }
    // Counting starts afresh, as phases 2 and 3 also raised `attempts`. Here the limit is on
    // tries: with four candidates of two targets each, round 0 makes four, round 1 brings them to
    // eight, and the search stops.
    int added = 0;
    attempts = 0;
    AddHintRounds(
        model, HintFinder::FindForHighestPack(deck), [&] { return attempts >= 5; }, added,
        attempts);
    if (model.ListHintData.empty()) {
        RequestShowBoardTextInfo(kNoHintAvailable, 2);
        return;
    }
    Presentation().ShowHintCard(model.ListHintData);
}

std::optional<StepData> GameController::GetBestStepCanMove(int idCard) {
    const Data::DeckData& deck = Model().DeckData;
    listStepCanMove = HintFinder::FindCardWithPackOption(deck);
    // The fallback runs only when the first search finds nothing for the whole board. A card
    // merely absent from a non-empty first list gets no answer here.
    if (listStepCanMove.empty())
        listStepCanMove = HintFinder::FindForHighestPackOneOption(deck);
    for (const StepData& step : listStepCanMove) {
        if (step.IdCard == idCard && step.IsExistPileToMove())
            return step;
    }
    return std::nullopt;
}

// Tries targets in falling order of preference: the two searches, a same-type card one rank
// higher, a different-type card one rank higher, then an empty pile. It moves nothing itself; the
// caller acts on the pile answered.
void GameController::RequestAutoMoveToPile(int cardId,
                                           const std::function<void(int)>& onCompleted) {
    auto answer = [&onCompleted](int pile) {
        if (onCompleted)
            onCompleted(pile);
    };
    GameModel& model = Model();
    const Data::CardRef card = model.FindCard(cardId);
    // `own` stays null for an unknown card or one outside the piles, so the check below refuses
    // both along with a card that cannot move.
    const Data::PileData* own = card && card->Location == Data::CardLocation::InPile
                                    ? model.GetPileDataOnDeck(card->CurrentPileStay)
                                    : nullptr;
    if (!own || !own->IsCanMoveAt(cardId)) {
        if (card)
            Presentation().ShowCardWhenDrag(cardId, true);
        answer(-1);
        return;
    }
    const Data::DeckData& deck = model.DeckData;
    // The pointer returned points into `list`, so each result is kept in a named local until its
    // answer is given.
    auto firstFor = [cardId](const std::vector<StepData>& list) -> const StepData* {
        for (const StepData& step : list) {
            if (step.IdCard == cardId && step.IsExistPileToMove())
                return &step;
        }
        return nullptr;
    };
    const std::vector<StepData> pack = HintFinder::FindCardWithPackOption(deck);
    if (const StepData* step = firstFor(pack)) {
        answer(step->ListPileCanMove.front());
        return;
    }
    const std::vector<StepData> longer = HintFinder::FindForHighestPackOneOption(deck);
    if (const StepData* step = firstFor(longer)) {
        answer(step->ListPileCanMove.front());
        return;
    }
    if (std::optional<StepData> step = GetBestStepCanMove(cardId)) {
        answer(step->ListPileCanMove.front());
        return;
    }
    const int piles = static_cast<int>(deck.ListPile.size());
    // The order holds indexes into ListPile, while the answers are pile Ids.
    const std::vector<int> order = HintFinder::ScanOrder(own->Id, piles);
    for (int q : order) {
        // A card of rank 6 fits a 7 of its own type. This whole pass comes first, so such a pile
        // wins over a different-type one earlier in the order.
        const Data::CardRef top = deck.ListPile[static_cast<std::size_t>(q)].GetLastCardRealTime();
        if (top && top->GetRank() == card->GetRank() + 1 &&
            top->GetTypeCard() == card->GetTypeCard()) {
            answer(deck.ListPile[static_cast<std::size_t>(q)].Id);
            return;
        }
    }
    int lastEmpty = -1;
    for (int q : order) {
        const Data::PileData& pile = deck.ListPile[static_cast<std::size_t>(q)];
        const Data::CardRef top = pile.GetLastCardRealTime();
        if (!top) {
            // An empty pile is only remembered, because a fitting card later in the order is
            // preferred. If piles 2 and 8 are empty and met in that order, 8 is answered.
            lastEmpty = pile.Id;
            continue;
        }
        if (top->GetRank() == card->GetRank() + 1 && top->GetTypeCard() != card->GetTypeCard()) {
            answer(pile.Id);
            return;
        }
    }
    // Still -1 when no pile was empty, which tells the caller the card cannot go anywhere.
    answer(lastEmpty);
}

}  // namespace Morvik::Spider::MVC
