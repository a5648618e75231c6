#pragma once
// Plays solver steps through the real play controller and the headless views (spider-cli
// play's PlaySession), in the move syntax the solver prints.
#include <gtest/gtest.h>

#include <sstream>

#include "config/config_manager.h"
#include "controller/play_session.h"
#include "engine/settings_store.h"
#include "model/game_model.h"
#include "tools/solver/deal.h"
#include "tools/solver/solution_step.h"

namespace Morvik::Spider::Tools::Solver {

// A fresh game set-up: settings in memory, the built-in configuration, a new model.
inline void PrepareControllerReplay() {
    engine::InstallSettings(std::make_unique<engine::MemorySettingsStore>());
    ASSERT_TRUE(Config::ConfigManager::Instance().Load());
    MVC::GameModel::ResetInstance();
}

// Succeeds when the controller accepts every step and the game ends won; a failure names the
// first step it refused. `restrictedDealing` is the player's "fill empty piles first" setting.
inline ::testing::AssertionResult PlaysToAWin(const Deal& deal,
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

}  // namespace Morvik::Spider::Tools::Solver
