// The hint request and the five move searches on a full mid-game board: a four-suit deal after
// three stock deals and a seeded run of legal moves, with moves still to find.
#include <benchmark/benchmark.h>

#include <random>

#include "config/config_manager.h"
#include "controller/game_controller.h"
#include "controller/headless_board_presentation.h"
#include "controller/headless_scheduler.h"
#include "controller/hint_finder.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "model/game_model.h"

namespace {

using namespace Morvik::Spider;

// Plays a real game through the controller and headless view to reach the board that the
// benchmarks below share. The scheduler is declared before the view because the view's initialiser
// dereferences it. Work the controller schedules runs only when RunUntilIdle() is called, so each
// deal and each move is followed by such a call.
struct MidGame {
    std::shared_ptr<MVC::HeadlessScheduler> scheduler = std::make_shared<MVC::HeadlessScheduler>();
    std::shared_ptr<MVC::HeadlessBoardPresentation> view =
        std::make_shared<MVC::HeadlessBoardPresentation>(*scheduler);

    MidGame() {
        engine::Log::SetEnabled(false);
        engine::InstallSettings(std::make_unique<engine::MemorySettingsStore>());
        // There is no benchmark state here to report an error to, and no board can be dealt
        // without the configuration, so the process stops.
        if (!Config::ConfigManager::Instance().Load())
            std::abort();
        MVC::GameModel::ResetInstance();
        MVC::GameModel::Instance().ChangeTypeMap(4);
        MVC::GameController::ResetInstance({view, nullptr, scheduler, nullptr, nullptr, nullptr});
        MVC::GameController::Instance().RequestLoadNewDeal();
        (void)scheduler->RunUntilIdle();
        // A fixed seed gives the same board on each run with one standard library. The generator's
        // numbers are set by the standard but the distribution's are not, so another library may
        // reach a different board.
        std::mt19937 random(7);
        for (int step = 0; step < 60; ++step) {
            if (step == 0 || step == 20 || step == 40)
                view->TapStock();
            const Data::DeckData& deck = MVC::GameModel::Instance().DeckData;
            std::vector<std::pair<int, int>> moves;
            for (const Data::PileData& pile : deck.ListPile) {
                for (const Data::CardRef& card : pile.ListCardInPile) {
                    // Each card that may lead a move is paired with the other piles whose last
                    // card is exactly one rank higher: a card of rank 4 fits on rank 5. Suits are
                    // not compared, so mixed runs build up, and an empty pile is not taken as a
                    // target.
                    if (!pile.IsCanMoveAt(card->ID))
                        continue;
                    for (const Data::PileData& target : deck.ListPile) {
                        const Data::CardRef top = target.GetLastCardRealTime();
                        if (target.Id != pile.Id && top && top->GetRank() == card->GetRank() + 1)
                            moves.emplace_back(card->ID, target.Id);
                    }
                }
            }
            // The guard also protects the range below: with no moves, size() - 1 would wrap round
            // to a huge index.
            if (!moves.empty()) {
                const auto [card, pile] =
                    moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(random)];
                view->DragCardToPile(card, pile);
            }
            (void)scheduler->RunUntilIdle();
        }
        // A board the hint has work on: deal again while no move is left.
        while (MVC::HintFinder::FindCardWithDifferentTypeCard(MVC::GameModel::Instance().DeckData)
                   .empty() &&
               view->TapStock())
            (void)scheduler->RunUntilIdle();
    }
};

// Built on first use and then shared, because the model and controller behind it are process-wide
// and a second game would replace the first. A benchmark that changed the board would alter the
// figures of those after it.
MidGame& Game() {
    static MidGame game;
    return game;
}

const Data::DeckData& Board() {
    // Called for its side effect: without it, a search that runs first would read a model with no
    // game in it.
    Game();
    return MVC::GameModel::Instance().DeckData;
}

void BM_RequestHint(benchmark::State& state) {
    MidGame& game = Game();
    for (auto _ : state) {
        MVC::GameController::Instance().RequestHint();
        benchmark::DoNotOptimize(MVC::GameModel::Instance().ListHintData.data());
        state.PauseTiming();
        // Cleared outside the timing, so the view's records don't pile up from one iteration to
        // the next.
        game.view->ClearRecords();
        state.ResumeTiming();
    }
    // What the board looks like, so the figure can be read.
    const Data::DeckData& deck = MVC::GameModel::Instance().DeckData;
    int faceUp = 0;
    for (const Data::PileData& pile : deck.ListPile)
        faceUp += pile.GetTotalCardOpen();
    state.counters["face_up"] = faceUp;
    state.counters["in_piles"] = deck.GetTotalCardOnPile();
    state.counters["hints"] = static_cast<double>(MVC::GameModel::Instance().ListHintData.size());
}
BENCHMARK(BM_RequestHint);

// The search is a template argument, so one body serves all five and the call target is known at
// compile time.
template <std::vector<Data::StepData> (*Search)(const Data::DeckData&)>
void BM_Search(benchmark::State& state) {
    const Data::DeckData& deck = Board();
    for (auto _ : state) {
        std::vector<Data::StepData> found = Search(deck);
        benchmark::DoNotOptimize(found.data());
    }
}
BENCHMARK(BM_Search<&MVC::HintFinder::FindCardWithPackOption>)->Name("FindCardWithPackOption");
BENCHMARK(BM_Search<&MVC::HintFinder::FindCardToMoveBest>)->Name("FindCardToMoveBest");
BENCHMARK(BM_Search<&MVC::HintFinder::FindCardWithDifferentTypeCard>)
    ->Name("FindCardWithDifferentTypeCard");
BENCHMARK(BM_Search<&MVC::HintFinder::FindForHighestPack>)->Name("FindForHighestPack");
BENCHMARK(BM_Search<&MVC::HintFinder::FindForHighestPackOneOption>)
    ->Name("FindForHighestPackOneOption");

void BM_RequestAutoMoveToPile(benchmark::State& state) {
    const Data::DeckData& deck = Board();
    const int card = deck.ListPile[0].GetLastCardRealTime()->ID;
    for (auto _ : state) {
        // The answer comes through the callback, and -1 remains if the callback isn't run.
        int target = -1;
        MVC::GameController::Instance().RequestAutoMoveToPile(card,
                                                              [&](int pile) { target = pile; });
        benchmark::DoNotOptimize(target);
    }
}
BENCHMARK(BM_RequestAutoMoveToPile);

}  // namespace
