// Load on loopback: N simulated players sign in, post their level, reconcile their cloud copy
// and read the leaderboard for a fixed time, against spider-services over SQLite and over a
// private PostgreSQL. Reports requests per second, the 99th-percentile latency and the errors.
//
// Bounded and small by default (10 players, 1 s) so the smoke run stays quick; the full run is
//   SPIDER_LOAD_PLAYERS=200 SPIDER_LOAD_SECONDS=30 build/release/bench/bench_services_load
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>
#include <vector>

#include "tools/services_server/test_services_server.h"

namespace {

using Json = nlohmann::json;
using SteadyClock = std::chrono::steady_clock;

// Unset, non-numeric, zero and negative values all give the fallback, since atoi returns 0 for a
// text without a leading number. The result is therefore positive whenever the fallback is.
int EnvInt(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}

// Each player thread writes to a result of its own, so no lock is needed; the totals are read
// after the threads have been joined.
struct PlayerResult {
    std::vector<double> latenciesMs;
    long errors = 0;
};

// One simulated player: a first sign-in, then rounds of sign-in, level post, node read, node
// write (the reconciliation) and leaderboard read until the deadline.
void Play(int port, SteadyClock::time_point deadline, unsigned seed, PlayerResult& result) {
    httplib::Client client("127.0.0.1", port);
    // One connection serves all of a player's requests, so most latencies hold no connection
    // set-up. Without the no-delay option small requests could be held back and distort the
    // figures.
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    client.set_connection_timeout(5, 0);
    client.set_read_timeout(5, 0);
    std::mt19937 random(seed);
    auto timed = [&](auto&& request) -> httplib::Result {
        auto start = SteadyClock::now();
        httplib::Result answer = request();
        // The time is recorded before the answer is judged, so failed and timed-out requests count
        // in the percentile and in the request total as well.
        result.latenciesMs.push_back(
            std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count());
        // An answer without a response has no status to read, so that test must come first.
        // Anything outside 200 to 299 is an error.
        if (!answer || answer->status < 200 || answer->status >= 300) {
            ++result.errors;
            if (std::getenv("SPIDER_LOAD_VERBOSE") != nullptr)
                std::fprintf(stderr, "error after %.0f ms: %s\n", result.latenciesMs.back(),
                             answer ? std::to_string(answer->status).c_str()
                                    : httplib::to_string(answer.error()).c_str());
        }
        return answer;
    };
    auto created = timed([&] { return client.Post("/v1/signin", "{}", "application/json"); });
    if (!created)
        return;
    // Parsing with exceptions off turns a malformed body into a value that is not an object, which
    // ends this player after its single request instead of ending the process.
    Json identity = Json::parse(created->body, nullptr, false);
    if (!identity.is_object())
        return;
    std::string id = identity.value("id", "");
    std::string token = identity.value("token", "");
    httplib::Headers auth = {{"X-Player-Id", id}, {"Authorization", "Bearer " + token}};
    std::string signIn = Json{{"id", id}, {"token", token}}.dump();
    int level = 1;
    // The deadline is checked between rounds only, so a round once begun is finished and the run
    // can last a little longer than asked.
    while (SteadyClock::now() < deadline) {
        timed([&] { return client.Post("/v1/signin", signIn, "application/json"); });
        // The level rises by 0 or 1 a round and stops at 100. The seed is the player's index, so
        // each player repeats the same steps from run to run.
        level = std::min(100, level + static_cast<int>(random() % 2));
        timed([&] {
            return client.Post("/v1/leaderboard", auth, Json{{"level", level}}.dump(),
                               "application/json");
        });
        timed([&] { return client.Get("/v1/up1/" + id, auth); });
        // The record is sent as text inside JSON, not as a nested object: level 3 gives
        // {"data":"{\"exp\":10,\"lv\":3,\"trophy\":0}"}.
        std::string record = Json{{"trophy", 0}, {"lv", level}, {"exp", 10}}.dump();
        timed([&] {
            return client.Post("/v1/up1/" + id, auth, Json{{"data", record}}.dump(),
                               "application/json");
        });
        timed([&] { return client.Get("/v1/leaderboard?top=10", auth); });
    }
}

void BM_ServicesLoad(benchmark::State& state, const char* kind) {
    int players = EnvInt("SPIDER_LOAD_PLAYERS", 10);
    int seconds = EnvInt("SPIDER_LOAD_SECONDS", 1);
    test_support::TestDatabase database(kind);
    if (!database.Skip().empty()) {
        state.SkipWithError(("PostgreSQL not available: " + database.Skip()).c_str());
        return;
    }
    // One request thread per simulated player: each keeps its connection open.
    test_support::TestServicesServer server(database.Uri(), players + 8);
    for (auto _ : state) {
        // Sized in full before a thread starts and not resized afterwards, because every thread
        // holds a reference to its element.
        std::vector<PlayerResult> results(static_cast<std::size_t>(players));
        std::vector<std::thread> threads;
        auto start = SteadyClock::now();
        auto deadline = start + std::chrono::seconds(seconds);
        for (int i = 0; i < players; ++i) {
            threads.emplace_back(Play, server.Port(), deadline, static_cast<unsigned>(i),
                                 std::ref(results[static_cast<std::size_t>(i)]));
        }
        for (auto& thread : threads)
            thread.join();
        // Measured after the joins instead of taken from the requested seconds, so the last rounds
        // past the deadline count in the rate too.
        double elapsed = std::chrono::duration<double>(SteadyClock::now() - start).count();
        std::vector<double> all;
        long errors = 0;
        for (auto& r : results) {
            all.insert(all.end(), r.latenciesMs.begin(), r.latenciesMs.end());
            errors += r.errors;
        }
        std::sort(all.begin(), all.end());
        // With 500 latencies the index is 0.99 * 499 = 494.01, cut to 494. The empty case needs
        // its own answer because size() - 1 would wrap around.
        double p99 = all.empty() ? 0 : all[static_cast<std::size_t>(0.99 * (all.size() - 1))];
        state.counters["players"] = players;
        state.counters["requests_per_s"] = static_cast<double>(all.size()) / elapsed;
        state.counters["p99_ms"] = p99;
        state.counters["errors"] = static_cast<double>(errors);
        state.counters["requests"] = static_cast<double>(all.size());
    }
}

// One iteration already lasts the whole chosen time, so it is not repeated. Real time is used
// because this thread mostly waits in join while the players work.
BENCHMARK_CAPTURE(BM_ServicesLoad, sqlite, "sqlite")
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_ServicesLoad, postgresql, "postgresql")
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace
