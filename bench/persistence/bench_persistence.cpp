// Saving and loading the full profile of a game in progress: a mid-game board with a completed
// run, and a long undo history.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/data_folder.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "persistence/encryption_util.h"
#include "persistence/game_model_profile.h"
#include "persistence/json_service.h"
#include "persistence/mid_game.h"
#include "test_support/temp_folder.h"

using Morvik::Spider::MVC::GameModel;
using Morvik::Spider::MVC::GameModelProfile;

namespace {

// A data folder with the profile of a game whose undo history holds `steps` steps.
struct SavedGame {
    explicit SavedGame(int steps) {
        engine::Log::SetEnabled(false);
        engine::DataFolder::SetPath(folder.Path());
        engine::InstallSettings(std::make_unique<engine::MemorySettingsStore>());
        (void)ZUserData::EncryptionUtil::EnsureKey();
        (void)flows.LoadProfileData();
        ok = persistence_test::PlayMidGame(model, steps) && flows.SaveProfileUser(true);
    }
    ~SavedGame() { engine::DataFolder::SetPath(""); }

    test_support::TempFolder folder;
    GameModel model;
    GameModelProfile flows{model};
    bool ok = false;
};

// The whole save: embedded texts, profile JSON, cipher, and the crash-safe file write (fsync).
void BM_ProfileSave(benchmark::State& state) {
    SavedGame game(static_cast<int>(state.range(0)));
    if (!game.ok)
        state.SkipWithError("no saved game");
    for (auto _ : state) {
        bool saved = game.flows.SaveProfileUser(false);
        benchmark::DoNotOptimize(saved);
    }
    state.counters["bytes"] = static_cast<double>(
        ZUserData::JsonService::ToJson(game.flows.profileService()->Profile()).size());
}
BENCHMARK(BM_ProfileSave)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The save without the disk: the part that costs frame time on any device.
void BM_ProfileEncode(benchmark::State& state) {
    SavedGame game(static_cast<int>(state.range(0)));
    GameModel& model = game.model;
    for (auto _ : state) {
        auto& profile = game.flows.profileService()->Profile();
        profile.DeskDataJson = ZUserData::JsonService::ToJson(model.DeckData);
        profile.GamestateJson = ZUserData::JsonService::ToJson(model.gameState);
        std::string text =
            ZUserData::EncryptionUtil::Encrypt(ZUserData::JsonService::ToJson(profile));
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_ProfileEncode)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Start-up's share: both files read and deciphered, the saved game checked and taken back.
void BM_ProfileLoad(benchmark::State& state) {
    SavedGame game(static_cast<int>(state.range(0)));
    if (!game.ok)
        state.SkipWithError("no saved game");
    for (auto _ : state) {
        GameModel model;
        GameModelProfile flows(model);
        if (!flows.LoadProfileData())
            flows.ParseProfileDataToModel();
        benchmark::DoNotOptimize(model.DeckData);
        if (model.gameState.moveHistory.size() != static_cast<std::size_t>(state.range(0)))
            state.SkipWithError("the saved game did not come back");
    }
}
BENCHMARK(BM_ProfileLoad)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
