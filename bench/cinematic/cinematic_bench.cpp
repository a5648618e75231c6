// Frame time of the win cinematics with every card in motion: one frame is the whole engine
// frame (scripts, sequences, tweens, delayed calls, layout and building the draw list), and the
// "raster" variants add the headless software rasteriser drawing the picture at full size.
#include <benchmark/benchmark.h>

#include <memory>

#include "board/board_presentation_view.h"
#include "board/board_scene.h"
#include "board/board_sound.h"
#include "board/card_picture_source.h"
#include "board/card_view.h"
#include "board/engine_scheduler.h"
#include "board/game_play_ui.h"
#include "cinematic/cinematic_manager.h"
#include "cinematic/cinematic_presentation.h"
#include "config/config_manager.h"
#include "controller/game_controller.h"
#include "engine/backend/headless/headless_platform.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "model/game_model.h"

namespace {

using namespace Morvik::Spider;

// A won board: all eight runs home, as the win hands them to the cinematic.
Data::DeckData WonDeck() {
    Data::DeckData deck;
    for (int p = 0; p < 10; ++p)
        deck.ListPile.emplace_back(p);
    int id = 0;
    for (int f = 0; f < 8; ++f) {
        for (int rank = 12; rank >= 0; --rank) {
            deck.ListFoundation[static_cast<std::size_t>(f)].ListCard.push_back(
                std::make_shared<Data::CardData>(id++, rank * 4, Data::CardStatus::Open,
                                                 Data::CardLocation::InFoundation));
        }
    }
    return deck;
}

class WonBoard {
  public:
    WonBoard(int id, bool raster) : id_(id) {
        engine::InstallSettings(std::make_unique<engine::MemorySettingsStore>());
        (void)Config::ConfigManager::Instance().Load();
        MVC::GameModel::ResetInstance();
        engine::backend::HeadlessOptions options;
        options.screen = {1080, 1920, {0, 0, 1080, 1920}, 160};
        options.draw = raster;
        platform = std::make_unique<engine::backend::HeadlessPlatform>(options);
        loop = std::make_unique<engine::Engine>(*platform);
        presentation = std::make_shared<Cinematic::CinematicPresentation>(
            std::make_shared<UI::BoardPresentationView>());
        MVC::GameController::Dependencies deps;
        deps.presentation = presentation;
        deps.scheduler = std::make_shared<UI::EngineScheduler>(loop->GetScene().Delayed());
        MVC::GameController::ResetInstance(deps);
        UI::BoardScene::Build(loop->GetScene(), sound, pictures);
        Cinematic::CinematicManager::Build(loop->GetScene()).SetTestIndex(id);
        Frame();
        MVC::GameModel::Instance().ReplaceDeckData(WonDeck(), true);
        UI::GamePlayUI::Instance()->ResumeGame();
        Frame();
    }
    void Frame() {
        loop->RunFrame();
        platform->WaitForNextFrame();
        ++frames_;
    }
    // Starts the cinematic again and runs it to `from` seconds.
    void Restart(double from) {
        Cinematic::CinematicManager::Instance()->OnEndCinematic();
        MVC::GameModel::Instance().ReplaceDeckData(WonDeck(), true);
        UI::GamePlayUI::Instance()->ResumeGame();
        Frame();
        presentation->PlayCinematicWin([] {});
        frames_ = 0;
        while (Seconds() < from)
            Frame();
    }
    [[nodiscard]] double Seconds() const { return frames_ / 60.0; }
    // How many of the won cards moved during the last frame.
    [[nodiscard]] int MovingCards() {
        std::vector<UI::CardView*> cards = CardsInCinematic();
        std::vector<engine::Vec3> before;
        for (UI::CardView* c : cards)
            before.push_back(c->Object().Transform().Position());
        Frame();
        int moving = 0;
        for (std::size_t i = 0; i < cards.size(); ++i) {
            const engine::Vec3 now = cards[i]->Object().Transform().Position();
            moving += (now.x != before[i].x || now.y != before[i].y) ? 1 : 0;
        }
        return moving;
    }
    [[nodiscard]] std::vector<UI::CardView*> CardsInCinematic() const {
        std::vector<UI::CardView*> cards;
        engine::SceneObject* canvas = loop->GetScene().FindObject("CinematicCanvas");
        if (canvas)
            canvas->GetComponentsInChildren(cards);
        return cards;
    }

    UI::RecordingBoardSound sound;
    UI::AtlasCardPictures pictures{0};
    std::unique_ptr<engine::backend::HeadlessPlatform> platform;
    std::unique_ptr<engine::Engine> loop;
    std::shared_ptr<Cinematic::CinematicPresentation> presentation;

  private:
    int id_;
    long long frames_ = 0;
};

// range(0): cinematic id; range(1), range(2): the window (tenths of a second) in which every
// card moves; range(3): 1 to rasterise.
void BM_CinematicFrame(benchmark::State& state) {
    engine::Log::SetEnabled(false);
    const int id = static_cast<int>(state.range(0));
    const double from = static_cast<double>(state.range(1)) / 10;
    const double to = static_cast<double>(state.range(2)) / 10;
    WonBoard board(id, state.range(3) != 0);
    board.Restart(from);
    // The share of cards in motion over the window, measured once outside the timing.
    long long moving = 0, samples = 0;
    while (board.Seconds() < to) {
        moving += board.MovingCards();
        ++samples;
    }
    board.Restart(from);
    for (auto _ : state) {
        board.Frame();
        if (board.Seconds() >= to) {
            state.PauseTiming();
            board.Restart(from);
            state.ResumeTiming();
        }
    }
    state.counters["cards_moving"] =
        samples ? static_cast<double>(moving) / static_cast<double>(samples) : 0;
}

// The turning star flying outwards (2) and the clock's groups on their way round (3).
BENCHMARK(BM_CinematicFrame)
    ->ArgNames({"id", "from", "to", "raster"})
    ->Args({2, 24, 38, 0})
    ->Args({3, 13, 35, 0})
    ->Args({2, 24, 38, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
