// Loading a shipped deal file into an installed board, and writing and reading the board JSON
// the profile stores.
#include <benchmark/benchmark.h>

#include "config/config_manager.h"
#include "engine/settings_store.h"
#include "model/deal_loader.h"
#include "model/game_model.h"

using namespace Morvik::Spider;

namespace {

MVC::GameModel& Model() {
    static bool ready = [] {
        engine::InstallSettings(std::make_unique<engine::MemorySettingsStore>());
        (void)Config::ConfigManager::Instance();
        return true;
    }();
    (void)ready;
    return MVC::GameModel::Instance();
}

// Read, parse, check, build and install (deep copies, card index) one deal.
void BM_LoadDealIntoBoard(benchmark::State& state) {
    MVC::GameModel& model = Model();
    engine::Event<std::string> notices;
    MVC::DealLoader loader(model, notices);
    model.ChangeTypeMap(2);
    for (auto _ : state) {
        bool loaded = loader.LoadMapWithNameMap("Map_2_1");
        benchmark::DoNotOptimize(loaded);
    }
}
BENCHMARK(BM_LoadDealIntoBoard);

// SetDeskData alone: two deep copies of a built board and the index.
void BM_SetDeskData(benchmark::State& state) {
    MVC::GameModel& model = Model();
    std::vector<int> cards;
    for (int i = 0; i < 104; ++i)
        cards.push_back((i % 52));
    Data::DeckData deck = MVC::DealLoader::CreateDeckDataFromListCard(cards);
    for (auto _ : state) {
        model.SetDeskData(deck);
        benchmark::DoNotOptimize(model.DicCard.size());
    }
}
BENCHMARK(BM_SetDeskData);

Data::DeckData DealtBoard() {
    engine::Event<std::string> notices;
    MVC::DealLoader loader(Model(), notices);
    Model().ChangeTypeMap(4);
    (void)loader.LoadMapWithNameMap("Map_4_0");
    return Data::DeckData(Model().DeckData);
}

void BM_WriteBoardJson(benchmark::State& state) {
    Data::DeckData deck = DealtBoard();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = Data::Json(deck).dump();
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteBoardJson);

void BM_ReadBoardJson(benchmark::State& state) {
    const std::string text = Data::Json(DealtBoard()).dump();
    for (auto _ : state) {
        Data::DeckData deck;
        Data::from_json(Data::Json::parse(text), deck);
        benchmark::DoNotOptimize(deck.ListPile.data());
    }
}
BENCHMARK(BM_ReadBoardJson);

}  // namespace
