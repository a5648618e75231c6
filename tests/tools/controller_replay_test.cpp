// Every solver solution must play through the real game: the play controller with the
// headless views, fed the solution in spider-cli play's move syntax, must accept each step
// and run the win sequence, with dealing restricted to full piles and without.
#include <gtest/gtest.h>

#include "tools/controller_replay.h"
#include "tools/solver/deal_generator.h"
#include "tools/solver/solver.h"

namespace Morvik::Spider::Tools::Solver {
namespace {

class ControllerReplayTest : public ::testing::Test {
  protected:
    void SetUp() override { PrepareControllerReplay(); }
};

TEST_F(ControllerReplayTest, SolutionsWinThroughTheController) {
    // Deals the solver wins within a few hundred thousand nodes; node budgets keep the
    // answers the same on a slow build.
    const struct {
        int suits;
        std::uint64_t seed;
    } cases[] = {{1, 0}, {1, 1}, {2, 0}, {2, 2}, {4, 19}};
    for (const auto& c : cases) {
        SeededRandom random(SeededRandom::Derive(555, c.seed));
        const Deal deal = DealGenerator(c.suits).Generate(random);
        SolveOptions options;
        options.timeBudgetMs = 600'000;
        options.nodeBudget = 1'000'000;
        const auto result = Solver(options).Solve(deal);
        ASSERT_EQ(result.status, SolveStatus::Winnable) << c.suits << " " << c.seed;
        for (bool restricted : {true, false})
            EXPECT_TRUE(PlaysToAWin(deal, result.steps, restricted))
                << "suits " << c.suits << " seed " << c.seed << " restricted " << restricted;
    }
}

TEST_F(ControllerReplayTest, ABrokenSolutionDoesNotWin) {
    SeededRandom random(SeededRandom::Derive(555, 0));
    const Deal deal = DealGenerator(1).Generate(random);
    SolveOptions options;
    options.timeBudgetMs = 600'000;
    auto steps = Solver(options).Solve(deal).steps;
    ASSERT_FALSE(steps.empty());
    steps.pop_back();
    EXPECT_FALSE(PlaysToAWin(deal, steps, true));
}

}  // namespace
}  // namespace Morvik::Spider::Tools::Solver
