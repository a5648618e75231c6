// Frame CPU time of the board (scripts, sequences, tweens, delayed calls, layout and building
// the draw list) while a new board deals in and while the stock deals ten cards.
#include <benchmark/benchmark.h>

#include <memory>

#include "board/board_presentation_view.h"
#include "board/board_scene.h"
#include "board/board_sound.h"
#include "board/card_picture_source.h"
#include "board/engine_scheduler.h"
#include "board/game_play_ui.h"
#include "board/pool_manager.h"
#include "config/config_manager.h"
#include "controller/game_controller.h"
#include "engine/backend/headless/headless_platform.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/settings_store.h"
#include "model/deal_loader.h"
#include "model/game_model.h"
#include "model/level_data.h"

namespace {

using namespace Morvik::Spider;

// Builds the real board scene, controller and model over a headless platform, and moves them on
// only through Frame(). The sound and the pictures are declared ahead of the engine because
// members are destroyed in reverse order, so both outlive the scene that was built with them.
class Board {
  public:
    explicit Board(int width, int height) {
        engine::InstallSettings(std::make_unique<engine::MemorySettingsStore>());
        (void)Config::ConfigManager::Instance().Load();
        MVC::GameModel::ResetInstance();
        engine::backend::HeadlessOptions options;
        options.screen = {width, height, {0, 0, width, height}, 160};
        platform = std::make_unique<engine::backend::HeadlessPlatform>(options);
        loop = std::make_unique<engine::Engine>(*platform);
        presentation = std::make_shared<UI::BoardPresentationView>();
        MVC::GameController::Dependencies deps;
        deps.presentation = presentation;
        // The controller's delayed calls go to this scene's own queue, so the engine has to exist
        // before the dependencies are filled in, and those calls advance with the frames run here.
        deps.scheduler = std::make_shared<UI::EngineScheduler>(loop->GetScene().Delayed());
        MVC::GameController::ResetInstance(deps);
        UI::BoardScene::Build(loop->GetScene(), sound, pictures);
        Frame();
        std::string error;
        level = *Data::ParseLevelData(*engine::Resources::LoadText("Data/Type1/Map_1_0"), &error);
    }
    void Frame() {
        loop->RunFrame();
        platform->WaitForNextFrame();
    }
    // Replaces the model's cards with the same parsed level each time, so one deal-in is
    // comparable with the next. It only starts the deal; the caller runs the frames that play it.
    void Deal() {
        MVC::GameModel::Instance().SetDeskData(
            MVC::DealLoader::CreateDeckDataFromListCard(level.ListCard));
        presentation->LoadUIGamePlay();
    }
    // The board counts as at rest only when all four signs agree: input is enabled, the model
    // permits both hint and redo, and no temporary card views are left. One of them alone can't
    // stand for the whole board.
    [[nodiscard]] bool Idle() const {
        const MVC::GameModel& m = MVC::GameModel::Instance();
        return !UI::GamePlayUI::Instance()->IsInputDisabled() && m.IsCanHint && m.IsCanRedo &&
               UI::PoolManager::Instance()->ListCardViewFake().empty();
    }
    // Stops after 600 frames, ten seconds at 60 a second, even if the board is still moving, so a
    // caller that depends on rest must ask Idle() itself.
    void Settle() {
        for (int i = 0; i < 600 && !Idle(); ++i)
            Frame();
    }

    UI::RecordingBoardSound sound;
    UI::AtlasCardPictures pictures{0};
    std::unique_ptr<engine::backend::HeadlessPlatform> platform;
    std::unique_ptr<engine::Engine> loop;
    std::shared_ptr<UI::BoardPresentationView> presentation;
    Data::LevelData level;
};

void BM_DealInFrame(benchmark::State& state) {
    engine::Log::SetEnabled(false);
    Board board(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    board.Deal();
    for (auto _ : state) {
        board.Frame();
        // A finished deal is replaced with the clock stopped, so idle frames don't dilute the
        // average. At 60 frames a second, a 2.3 s deal gives about 138 timed frames before the
        // next one starts.
        if (board.Idle()) {
            state.PauseTiming();
            board.Deal();
            state.ResumeTiming();
        }
    }
    state.SetLabel("one frame of the 2.3 s deal-in");
}
BENCHMARK(BM_DealInFrame)->Args({1080, 1920})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

void BM_StockDealFrame(benchmark::State& state) {
    engine::Log::SetEnabled(false);
    Board board(1080, 1920);
    board.Deal();
    // Plays the opening deal to its end before the timing, so that its frames aren't counted as
    // stock frames.
    board.Settle();
    for (auto _ : state) {
        if (board.Idle()) {
            state.PauseTiming();
            // With no stock card left to deal, a new board is dealt and settled, still outside the
            // timing.
            if (!UI::PoolManager::Instance()->GetStockCardSpawned()) {
                board.Deal();
                board.Settle();
            }
            UI::PoolManager::Instance()->PlayCardStock();
            state.ResumeTiming();
        }
        board.Frame();
    }
    state.SetLabel("one frame of a ten-card deal");
}
BENCHMARK(BM_StockDealFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
