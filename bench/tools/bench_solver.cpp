// The solver on fresh seeded random deals of 1, 2 and 4 suits, one core.
//
// BM_Solve/<suits>: one iteration solves a handful of deals with a short budget (kept short
// so the smoke run stays quick); counters give the share proven and nodes per second.
//
// The full measurement runs only with SPIDER_SOLVER_BENCH_DEALS=N set (N deals per suit
// count, 10 s budget each); it prints, per suit count, the share proven within 1 s and within
// 10 s, the median time and the nodes per second:
//   SPIDER_SOLVER_BENCH_DEALS=100 build/release/bench/bench_solver --benchmark_filter=Full
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tools/solver/deal_generator.h"
#include "tools/solver/solver.h"

namespace {

using namespace Morvik::Spider::Tools::Solver;

// Deals the generator never produced for the shipped set (a seed of its own).
Deal FreshDeal(int suits, std::uint64_t index) {
    SeededRandom random(SeededRandom::Derive(0xBE7C4ULL + suits, index));
    return DealGenerator(suits).Generate(random);
}

void BM_Solve(benchmark::State& state) {
    const int suits = int(state.range(0));
    constexpr int kDeals = 3;
    std::uint64_t next = 0;
    std::int64_t nodes = 0, won = 0, tried = 0;
    for (auto _ : state) {
        for (int i = 0; i < kDeals; ++i) {
            SolveOptions options;
            options.timeBudgetMs = 200;
            const auto result = Solver(options).Solve(FreshDeal(suits, next++));
            nodes += result.nodes;
            won += result.status == SolveStatus::Winnable;
            ++tried;
        }
    }
    state.counters["proven"] =
        benchmark::Counter(double(won) / double(std::max<std::int64_t>(1, tried)));
    state.counters["nodes/s"] = benchmark::Counter(double(nodes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Solve)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_FullMeasurement(benchmark::State& state) {
    const int suits = int(state.range(0));
    const int deals = std::max(1, std::atoi(std::getenv("SPIDER_SOLVER_BENCH_DEALS")));
    for (auto _ : state) {
        std::vector<double> times;
        std::int64_t nodes = 0;
        double totalMs = 0;
        int within1 = 0, within10 = 0;
        for (int i = 0; i < deals; ++i) {
            SolveOptions options;
            options.timeBudgetMs = 10'000;
            const auto result = Solver(options).Solve(FreshDeal(suits, 1'000'000 + i));
            const bool won = result.status == SolveStatus::Winnable;
            within10 += won;
            within1 += won && result.elapsedMs <= 1000;
            times.push_back(won ? result.elapsedMs : 1e9);
            nodes += result.nodes;
            totalMs += result.elapsedMs;
        }
        std::sort(times.begin(), times.end());
        const double median = times[times.size() / 2];
        std::printf(
            "suits %d: %d deals, proven within 1 s %.1f%%, within 10 s %.1f%%, "
            "median %s ms, %.0f nodes/s\n",
            suits, deals, 100.0 * within1 / deals, 100.0 * within10 / deals,
            median >= 1e9 ? "over 10000" : std::to_string(int(median)).c_str(),
            nodes / (totalMs / 1000.0));
        state.counters["within1s"] = 100.0 * within1 / deals;
        state.counters["within10s"] = 100.0 * within10 / deals;
        state.counters["median_ms"] = median;
    }
}
// Registered only on request: it takes many minutes.
const bool g_fullRegistered = [] {
    if (std::getenv("SPIDER_SOLVER_BENCH_DEALS") == nullptr)
        return false;
    benchmark::RegisterBenchmark("BM_FullMeasurement", BM_FullMeasurement)
        ->Arg(1)
        ->Arg(2)
        ->Arg(4)
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
    return true;
}();

}  // namespace
