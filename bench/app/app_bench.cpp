// bench_app: how long the game takes from a standing start to its first drawn frame and to a
// board that takes input, on the headless platform (drawing on, as a window would) and on the
// SDL2 window when a video driver is there (SDL_VIDEODRIVER=dummy works without a display).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/app_lifetime.h"
#include "app/spider_app.h"
#include "config/remote_config.h"
#include "engine/backend/headless/headless_platform.h"
#include "engine/backend/sdl2/sdl_platform.h"
#include "engine/data_folder.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "engine/time.h"
#include "model/game_model.h"
#include "persistence/game_model_profile.h"
#include "services/tracking_log.h"

namespace {

using Clock = std::chrono::steady_clock;

void FreshProcessState(const std::string& folder) {
    std::filesystem::remove_all(folder);
    engine::DataFolder::SetPath(folder);
    engine::InstallSettings(std::make_unique<engine::MemorySettingsStore>());
    Morvik::Spider::Config::RemoteConfig::Instance().Reset();
    Morvik::Spider::Services::TrackingLog::Instance().Reset();
    Morvik::Spider::MVC::GameModel::ResetInstance();
    Morvik::Spider::MVC::GameModelProfile::ResetInstance();
    Morvik::Spider::Utils::AppLifetime::Reset();
}

void EndRun() {
    Morvik::Spider::SpiderApp::Shutdown();
    Morvik::Spider::Config::RemoteConfig::Instance().Shutdown();
}

// Runs one start; reports seconds to the first presented frame and to a playable board.
template <typename Platform>
void TimeStart(benchmark::State& state, Platform& platform, double& firstFrame, double& playable,
               double& gameSeconds) {
    const auto start = Clock::now();
    engine::Engine engine(platform);
    Morvik::Spider::AppOptions options;
    options.keepConsoleLog = false;
    Morvik::Spider::SpiderApp::Start(engine, options);
    engine.RunFrame();
    platform.WaitForNextFrame();
    firstFrame = std::chrono::duration<double>(Clock::now() - start).count();
    int frames = 0;
    while (!Morvik::Spider::SpiderApp::IsBoardPlayable() && frames < 3600) {
        engine.RunFrame();
        platform.WaitForNextFrame();
        ++frames;
    }
    playable = std::chrono::duration<double>(Clock::now() - start).count();
    gameSeconds = engine::Time::SinceStart();
    if (frames >= 3600)
        state.SkipWithError("the board never became playable");
}

void BM_StartHeadless(benchmark::State& state) {
    engine::Log::SetEnabled(false);
    const std::string folder =
        (std::filesystem::temp_directory_path() / "spider-bench-app").string();
    double first = 0, playable = 0, gameSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FreshProcessState(folder);
        engine::backend::HeadlessOptions options;
        options.draw = true;
        engine::backend::HeadlessPlatform platform(options);
        state.ResumeTiming();
        TimeStart(state, platform, first, playable, gameSeconds);
        state.PauseTiming();
        EndRun();
        state.ResumeTiming();
    }
    state.counters["first_frame_ms"] = first * 1000;
    state.counters["playable_ms"] = playable * 1000;
    // Game time to a playable board: the start-up plus the deal-in animation.
    state.counters["playable_game_s"] = gameSeconds;
}
BENCHMARK(BM_StartHeadless)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StartSdlWindow(benchmark::State& state) {
    engine::Log::SetEnabled(false);
    const std::string folder =
        (std::filesystem::temp_directory_path() / "spider-bench-app-sdl").string();
    double first = 0, playable = 0, gameSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FreshProcessState(folder);
        engine::backend::WindowOptions options;
        auto window = engine::backend::SdlPlatform::Create(options);
        if (!window) {
            state.SkipWithError("no SDL video driver (try SDL_VIDEODRIVER=dummy)");
            break;
        }
        state.ResumeTiming();
        TimeStart(state, *window, first, playable, gameSeconds);
        state.PauseTiming();
        EndRun();
        window.reset();
        state.ResumeTiming();
    }
    state.counters["first_frame_ms"] = first * 1000;
    state.counters["playable_ms"] = playable * 1000;
    // Game time to a playable board: the start-up plus the deal-in animation.
    state.counters["playable_game_s"] = gameSeconds;
}
BENCHMARK(BM_StartSdlWindow)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
