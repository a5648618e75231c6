// Time from asking for a theme's card atlas to holding a usable atlas: cold (manifest and
// bundle read from the bundle folder, picture decoded) and warm (the atlas still in memory).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "assets/resources2.h"
#include "engine/backend/headless/headless_platform.h"
#include "engine/data_folder.h"
#include "engine/engine.h"
#include "test_support/temp_folder.h"

namespace {

using namespace Morvik::Spider::Assets;

// Holds one headless engine, with a temporary data folder of its own, for as long as atlases are
// being loaded. A new instance is what makes a load cold; keeping one alive, along with an atlas
// from it, is what makes the next load warm.
class Run {
  public:
    Run() {
        engine::DataFolder::SetPath(data_.Path());
        engine_ = std::make_unique<engine::Engine>(platform_);
        Resources2::Api()->Config().urlConfig.assetBundlePath = SPIDER_BENCH_BUNDLE_DIR "/";
        Resources2::Api()->Config().maxRetry = 0;
    }
    ~Run() {
        // The engine goes first, while the data folder path and the platform it was built on are
        // both still in place.
        engine_.reset();
        engine::DataFolder::SetPath("");
    }
    // Runs frames until the request reports that it is done, so the result includes the frames the
    // load had to wait for. There is no frame limit. The pointer is null when the load failed, and
    // both callers test for that.
    std::shared_ptr<const NamedSpriteAtlas> LoadAtlas(int theme) {
        auto request =
            Resources2::Api()->Load_AssetBundle<NamedSpriteAtlas>("card/" + std::to_string(theme));
        while (!request.IsDone()) {
            engine_->RunFrame();
            platform_.WaitForNextFrame();
        }
        return request->dataT;
    }

  private:
    test_support::TempFolder data_;
    engine::backend::HeadlessPlatform platform_;
    std::unique_ptr<engine::Engine> engine_;
};

void BM_CardAtlasCold(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<Run>();  // a fresh loader: nothing in memory
        state.ResumeTiming();
        auto atlas = run->LoadAtlas(static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(atlas);
        state.PauseTiming();
        if (!atlas)
            state.SkipWithError("atlas did not load");
        // The texture is released by hand, and before the atlas is dropped, because its handle is
        // read from the atlas.
        if (atlas)
            engine::TextureStore::Destroy(atlas->atlas.texture);
        atlas.reset();
        run.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CardAtlasCold)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_CardAtlasWarm(benchmark::State& state) {
    Run run;
    // This reference lasts past the loop, so the atlas stays in memory while the same theme is
    // asked for again.
    auto held = run.LoadAtlas(static_cast<int>(state.range(0)));
    if (!held)
        state.SkipWithError("atlas did not load");
    for (auto _ : state) {
        auto atlas = run.LoadAtlas(static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(atlas);
    }
    if (held)
        engine::TextureStore::Destroy(held->atlas.texture);
}
BENCHMARK(BM_CardAtlasWarm)->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace
