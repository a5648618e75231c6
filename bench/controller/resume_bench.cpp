// A restart into the game in progress: a fresh model, controller and headless views, the
// profile read from its enciphered file, and the stored board resumed and ready for input.
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>

#include "config/config_manager.h"
#include "controller/known_win.h"
#include "controller/play_session.h"
#include "controller/session_store.h"
#include "engine/data_folder.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "model/game_model.h"
#include "persistence/encryption_util.h"
#include "test_support/temp_folder.h"

namespace {

using namespace Morvik::Spider;

// A data folder holding the known deal played up to `commands` script lines.
struct StoredGame {
    // Plays the known deal for a number of script lines and saves it, leaving a data folder that a
    // restart can resume from. The folder and settings are installed before the profile and key
    // are touched. Any failed step leaves ok false for the benchmark to report.
    explicit StoredGame(std::size_t commands) {
        engine::Log::SetEnabled(false);
        engine::DataFolder::SetPath(folder.Path());
        engine::InstallSettings(std::make_unique<engine::MemorySettingsStore>());
        ok = static_cast<bool>(Config::ConfigManager::Instance().Load()) &&
             ZUserData::EncryptionUtil::EnsureKey();
        if (!ok)
            return;
        MVC::PlaySession session(sink, MVC::SessionStore::Services());
        MVC::SessionStore::LoadProfile();
        std::string error;
        ok = session.StartDeal(controller_test::KnownWinDealText(), error);
        std::size_t played = 0;
        try {
            controller_test::PlayKnownWin([&](const std::string& line) {
                if (played++ == commands)
                    throw played;
                session.Execute(line);
            });
        } catch (std::size_t) {
        }
        steps = MVC::GameModel::Instance().gameState.moveHistory.size();
        ok = ok && MVC::SessionStore::Save();
    }
    // The path is cleared before the folder member is destroyed, since a destructor's body runs
    // ahead of its members' destructors.
    ~StoredGame() { engine::DataFolder::SetPath(""); }

    test_support::TempFolder folder;
    std::ostringstream sink;
    std::size_t steps = 0;
    bool ok = false;
};

void BM_RestartIntoStoredGame(benchmark::State& state) {
    StoredGame game(static_cast<std::size_t>(state.range(0)));
    // Skipping before the loop means that no iteration runs, so nothing is timed against a missing
    // game.
    if (!game.ok)
        state.SkipWithError("no stored game");
    for (auto _ : state) {
        // A new session for each pass, so the board has to come back from the stored profile.
        MVC::PlaySession session(game.sink, MVC::SessionStore::Services());
        MVC::SessionStore::LoadProfile();
        bool resumed = MVC::SessionStore::ResumeIfStored(session);
        benchmark::DoNotOptimize(resumed);
        // Empties the shared stream, which would otherwise grow with each pass.
        game.sink.str("");
    }
    // The count of moves in the stored history, which need not equal the number of commands.
    state.counters["undo_steps"] = static_cast<double>(game.steps);
}
BENCHMARK(BM_RestartIntoStoredGame)->Arg(20)->Arg(90)->Unit(benchmark::kMicrosecond);

}  // namespace
