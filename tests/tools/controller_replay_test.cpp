// Every solver solution must play through the real game: the play controller with the
// headless views, fed the solution in spider-cli play's move syntax, must accept each step
// and run the win sequence, with dealing restricted to full piles and without.
#include <gtest/gtest.h>

#include <sstream>

#include "config/config_manager.h"
#include "controller/play_session.h"
#include "engine/settings_store.h"
#include "model/game_model.h"
#include "tools/solver/deal_generator.h"
#include "tools/solver/solver.h"

namespace Morvik::Spider::Tools::Solver {
namespace {

class ControllerReplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::InstallSettings(std::make_unique<engine::MemorySettingsStore>());
        ASSERT_TRUE(Config::ConfigManager::Instance().Load());
        MVC::GameModel::ResetInstance();
    }

    // Plays the steps through the controller; a failure names the first step it refused.
    static ::testing::AssertionResult PlaysToAWin(const Deal& deal,
                                                  const std::vector<SolutionStep>& steps,
                                                  bool restrictedDealing) {
        std::ostringstream out;
        MVC::PlaySession session(out);
        std::string error;
        if (!session.StartDeal(deal.ToJson(), error))
            return ::testing::AssertionFailure() << "deal refused: " << error;
        MVC::GameModel::Instance().ChangeUnrestrictedDeal(restrictedDealing);
        for (const auto& step : steps) {
            const std::size_t before = out.str().size();
            if (!session.Execute(step.ToString()))
                return ::testing::AssertionFailure() << "not a command: " << step.ToString();
            const std::string status = out.str().substr(before);
            if (status.find("refused") != std::string::npos ||
                status.find("Fill all Empty") != std::string::npos)
                return ::testing::AssertionFailure() << step.ToString() << ": " << status;
        }
        if (!MVC::GameModel::Instance().IsWinGame())
            return ::testing::AssertionFailure() << "not won after the last step";
        if (out.str().rfind("| won") == std::string::npos)
            return ::testing::AssertionFailure() << "the win was not announced";
        return ::testing::AssertionSuccess();
    }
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
