// Replays solver solutions on the game model's own board records and rule checks: the board
// the game builds from a deal file (DealLoader::CreateDeckDataFromListCard), whether a card
// may be picked up (PileData::IsCanMoveAt) and whether a pile ends in a complete run
// (PileData::IsPackList). A disagreement between the solver's rules and the game's shows here.
//
// The play controller is not built yet; once GameController exists, ReplayOnModel gives way
// to a replay through its Request operations (the same steps, the same end: an empty board).
#include <gtest/gtest.h>

#include <vector>

#include "model/deal_loader.h"
#include "tools/solver/deal_generator.h"
#include "tools/solver/solver.h"

namespace Morvik::Spider::Tools::Solver {
namespace {

using Data::CardRef;
using Data::CardStatus;
using Data::DeckData;
using Data::PileData;

void TurnUpExposed(PileData& pile) {
    if (auto card = pile.GetLastCardRealTime())
        card->ChangeStatusCard(CardStatus::Open);
}

void SendCompletedRun(DeckData& deck, PileData& pile) {
    if (!pile.IsPackList())
        return;
    std::vector<CardRef> run;
    for (int i = 0; i < kRunLength; ++i) {
        CardRef card = pile.GetLastCardRealTime();
        card->SetInFoundation();
        run.push_back(card);
        pile.RemoveCard(card);
    }
    deck.AddCardPackToFoundation(run);
    TurnUpExposed(pile);
}

::testing::AssertionResult ReplayOnModel(const Deal& deal, const std::vector<SolutionStep>& steps) {
    const std::vector<int> list(deal.Numbers().begin(), deal.Numbers().end());
    DeckData deck = MVC::DealLoader::CreateDeckDataFromListCard(list);
    for (std::size_t s = 0; s < steps.size(); ++s) {
        const SolutionStep& step = steps[s];
        const std::string where = "step " + std::to_string(s + 1) + " (" + step.ToString() + ")";
        if (step.isDeal) {
            if (!deck.IsCanDrawCard() || deck.CardStock.Count() == 0)
                return ::testing::AssertionFailure() << where << ": the game refuses the deal";
            for (auto& pile : deck.ListPile) {
                if (deck.CardStock.Count() == 0)
                    break;
                CardRef card = deck.CardStock.ListCardInStock.front();
                deck.CardStock.RemoveCard(card);
                card->SetInPile();
                pile.AddCard(card);
            }
            for (auto& pile : deck.ListPile)
                SendCompletedRun(deck, pile);
            continue;
        }
        PileData* source = nullptr;
        for (auto& pile : deck.ListPile)
            if (pile.FindCard(step.cardId))
                source = &pile;
        PileData* target = deck.FindPile(step.targetPile);
        if (!source || !target || source == target)
            return ::testing::AssertionFailure() << where << ": no such card or pile";
        if (!source->IsCanMoveAt(step.cardId))
            return ::testing::AssertionFailure() << where << ": the game refuses to pick it up";
        const int index = source->IndexOfCard(step.cardId);
        const CardRef card = source->ListCardInPile[index];
        const CardRef top = target->GetLastCardRealTime();
        if (top && top->GetRank() != card->GetRank() + 1)
            return ::testing::AssertionFailure() << where << ": the game refuses the target";
        const std::vector<CardRef> moving(source->ListCardInPile.begin() + index,
                                          source->ListCardInPile.end());
        for (const auto& moved : moving) {
            source->RemoveCard(moved);
            target->AddCard(moved);
        }
        TurnUpExposed(*source);
        SendCompletedRun(deck, *target);
    }
    if (!deck.IsNoneCard())
        return ::testing::AssertionFailure() << "the board is not cleared";
    return ::testing::AssertionSuccess();
}

TEST(ModelReplayTest, SolutionsPlayOnTheGameModelsRules) {
    int replayed[5] = {};
    for (int suits : {1, 2, 4}) {
        for (std::uint64_t seed = 0; seed < 3; ++seed) {
            SeededRandom random(SeededRandom::Derive(555, seed));
            const Deal deal = DealGenerator(suits).Generate(random);
            // A node budget, not a time budget, so the outcome does not depend on how busy
            // the machine is.
            SolveOptions options;
            options.nodeBudget = 3'000'000;
            options.timeBudgetMs = 600'000;
            const auto result = Solver(options).Solve(deal);
            if (result.status != SolveStatus::Winnable)
                continue;  // four suits: not always
            EXPECT_TRUE(ReplayOnModel(deal, result.steps)) << "suits " << suits << " seed " << seed;
            ++replayed[suits];
        }
    }
    EXPECT_EQ(replayed[1], 3);
    EXPECT_EQ(replayed[2], 3);
    EXPECT_GT(replayed[4], 0);
}

TEST(ModelReplayTest, ABrokenSolutionIsRefusedByTheModel) {
    SeededRandom random(SeededRandom::Derive(555, 0));
    const Deal deal = DealGenerator(1).Generate(random);
    auto steps = Solver().Solve(deal).steps;
    ASSERT_FALSE(steps.empty());
    steps.insert(steps.begin(), SolutionStep::MoveCard(0, 1));  // pile 0's face-down bottom card
    EXPECT_FALSE(ReplayOnModel(deal, steps));
}

}  // namespace
}  // namespace Morvik::Spider::Tools::Solver
