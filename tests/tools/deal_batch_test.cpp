/*
 * Runs batches of two-suit deals and checks that the result follows from the seed whatever the
 * number of threads, that each deal can be solved again, and that a stop flag ends the run. The
 * tests share RunBatch, which fixes every option except the thread count, the deal count and the
 * stop flag.
 */
#include "tools/solver/deal_batch.h"

#include <gtest/gtest.h>

#include <vector>

#include "tools/solver/reference_game.h"
#include "tools/solver/solver.h"

namespace Morvik::Spider::Tools::Solver {
namespace {

std::vector<BatchDeal> RunBatch(int threads, int count, const std::atomic<bool>* stop = nullptr) {
    BatchOptions options;
    options.suits = 2;
    options.count = count;
    options.seed = 4242;
    options.threads = threads;
    options.budgetMs = 20000;  // far above need: a loaded machine must not change verdicts
    options.firstNumber = 10;
    options.stop = stop;
    std::vector<BatchDeal> deals;
    // The callback appends without a lock, so it relies on Run making these calls one at a time
    // and finishing them before it returns.
    DealBatch(options).Run([&](const BatchDeal& deal) { deals.push_back(deal); });
    return deals;
}

TEST(DealBatchTest, OutputDependsOnTheSeedNotOnTheThreads) {
    const auto single = RunBatch(1, 4);
    const auto several = RunBatch(3, 4);
    ASSERT_EQ(single.size(), 4u);
    ASSERT_EQ(several.size(), 4u);
    // Compared index by index, so the order of the deals must match too. The ids run from Map_2_10
    // to Map_2_13.
    for (std::size_t i = 0; i < single.size(); ++i) {
        EXPECT_EQ(single[i].mapId, "Map_2_" + std::to_string(10 + i));
        EXPECT_EQ(single[i].mapId, several[i].mapId);
        EXPECT_EQ(single[i].candidate, several[i].candidate);
        EXPECT_EQ(single[i].deal.Numbers(), several[i].deal.Numbers());
        EXPECT_EQ(single[i].winRate, several[i].winRate);
        EXPECT_EQ(single[i].deal.SuitCount(), 2);
    }
}

TEST(DealBatchTest, EveryDealHandedOutIsProven) {
    for (const auto& deal : RunBatch(2, 3)) {
        const auto result = Solver().Solve(deal.deal);
        ASSERT_EQ(result.status, SolveStatus::Winnable) << deal.mapId;
        EXPECT_TRUE(ReferenceGame::Verify(deal.deal, result.steps, true));
        // The new solution must be exactly as long as the one recorded in the batch.
        EXPECT_EQ(int(result.steps.size()), deal.solutionLength);
    }
}

TEST(DealBatchTest, StopFlagEndsTheBatchEarly) {
    // Set before the run begins, so not one of the 100 deals is expected.
    std::atomic<bool> stop{true};
    EXPECT_TRUE(RunBatch(4, 100, &stop).empty());  // returns, with every worker joined
}

}  // namespace
}  // namespace Morvik::Spider::Tools::Solver
