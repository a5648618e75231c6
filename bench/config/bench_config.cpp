// Reading cost of the configuration tables and of the translation table: the game reads the
// translations once at start-up and a deal list has a few thousand rows.
#include <benchmark/benchmark.h>

#include <string>

#include "config/csv_reader.h"
#include "config/localization_manager.h"
#include "config/localization_table.h"
#include "engine/resources.h"

namespace {

std::string DealList(int rows) {
    std::string text = "MapID,Winrate\r\n";
    for (int i = 0; i < rows; ++i) {
        text += "Map_1_" + std::to_string(i) + "," + std::to_string(i % 100) + "\r\n";
    }
    return text;
}

void BM_CSVReaderDealList(benchmark::State& state) {
    std::string text = DealList(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(Morvik::Spider::Config::CSVReader::Read(text));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CSVReaderDealList)->Arg(1000)->Arg(10000);

void BM_LocalizationTableParse(benchmark::State& state) {
    std::string text = engine::Resources::LoadText("localization").value_or("");
    for (auto _ : state) {
        benchmark::DoNotOptimize(Morvik::Spider::Config::LocalizationTable::Parse(text));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long>(text.size()));
}
BENCHMARK(BM_LocalizationTableParse);

void BM_LocalizationLookup(benchmark::State& state) {
    auto& manager = Morvik::Spider::Config::LocalizationManager::Instance();
    for (auto _ : state) {
        benchmark::DoNotOptimize(manager.GetLocalizedValue("Popup_QuitGame_title"));
    }
}
BENCHMARK(BM_LocalizationLookup);

}  // namespace
