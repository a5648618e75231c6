/*
 * Solves seeded deals and checks the answers from outside the solver. A winnable answer must
 * replay to a win in ReferenceGame, and damaged step lists must be refused there, which shows that
 * the replay check can fail. The other tests pin the search itself: a spent budget or a raised
 * stop flag gives Unknown, and equal input gives equal steps.
 */
#include "tools/solver/solver.h"

#include <gtest/gtest.h>

#include "tools/solver/deal_generator.h"
#include "tools/solver/reference_game.h"

namespace Morvik::Spider::Tools::Solver {
namespace {

TEST(SolverTest, SolutionsReplayOnTheReferenceRules) {
    for (int suits : {1, 2}) {
        for (std::uint64_t seed = 0; seed < 6; ++seed) {
            // Both suit counts use the same six derived seeds, so a failure can be rebuilt from
            // the two numbers in its message.
            SeededRandom random(SeededRandom::Derive(1234, seed));
            const Deal deal = DealGenerator(suits).Generate(random);
            SolveOptions options;
            options.timeBudgetMs = 5000;
            const auto result = Solver(options).Solve(deal);
            ASSERT_EQ(result.status, SolveStatus::Winnable)
                << "suits " << suits << " seed " << seed;
            EXPECT_GT(result.nodes, 0);
            std::string error;
            EXPECT_TRUE(ReferenceGame::Verify(deal, result.steps, true, &error)) << error;
        }
    }
}

TEST(SolverTest, VerifyCatchesATamperedSolution) {
    SeededRandom random(77);
    const Deal deal = DealGenerator(1).Generate(random);
    const auto result = Solver().Solve(deal);
    ASSERT_EQ(result.status, SolveStatus::Winnable);
    // Without its last step the list stays legal but stops short, so the error must speak of the
    // unfinished game.
    auto shortened = result.steps;
    shortened.pop_back();
    std::string error;
    EXPECT_FALSE(ReferenceGame::Verify(deal, shortened, true, &error));
    EXPECT_NE(error.find("before the game is won"), std::string::npos);
    auto swapped = result.steps;
    // The bad move goes in front, so the replay must stop at step 1, counted from one.
    swapped.insert(swapped.begin(), SolutionStep::MoveCard(0, 1));  // a face-down card
    EXPECT_FALSE(ReferenceGame::Verify(deal, swapped, true, &error));
    EXPECT_NE(error.find("step 1"), std::string::npos);
}

TEST(SolverTest, SpentBudgetOrStopFlagAnswersUnknown) {
    SeededRandom random(3);
    const Deal deal = DealGenerator(4).Generate(random);
    SolveOptions tiny;
    tiny.nodeBudget = 50;
    const auto budgeted = Solver(tiny).Solve(deal);
    EXPECT_EQ(budgeted.status, SolveStatus::Unknown);
    EXPECT_TRUE(budgeted.steps.empty());
    EXPECT_LE(budgeted.nodes, 50);

    // Raised before Solve is called, so the outcome needs no second thread or timing.
    std::atomic<bool> stop{true};
    SolveOptions stopped;
    stopped.stop = &stop;
    EXPECT_EQ(Solver(stopped).Solve(deal).status, SolveStatus::Unknown);
}

TEST(SolverTest, SameDealSameSolution) {
    SeededRandom random(21);
    const Deal deal = DealGenerator(2).Generate(random);
    const auto first = Solver().Solve(deal);
    const auto second = Solver().Solve(deal);
    ASSERT_EQ(first.status, SolveStatus::Winnable);
    EXPECT_EQ(first.steps, second.steps);
    // Equal node counts show that the search did the same work, beyond reaching the same answer.
    EXPECT_EQ(first.nodes, second.nodes);
}

}  // namespace
}  // namespace Morvik::Spider::Tools::Solver
