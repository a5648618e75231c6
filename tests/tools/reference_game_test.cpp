#include "tools/solver/reference_game.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tools/solver/deal_generator.h"
#include "tools/solver/solver_board.h"

namespace Morvik::Spider::Tools::Solver {
namespace {

// A one-suit deal arranged so that the exposed cards are known: the face-up card of pile p
// (deal position 50 + p for p < 4, 40 + p otherwise) gets the rank listed here.
Deal ArrangedDeal(const std::array<int, 10>& exposedRanks) {
    auto cards = DealGenerator(1).CardList(8);  // ranks 0..12 eight times, suit 0
    std::array<std::uint8_t, kCardCount> numbers{};
    std::vector<int> pool(cards.begin(), cards.end());
    auto take = [&](int number) {
        auto found = std::find(pool.begin(), pool.end(), number);
        EXPECT_NE(found, pool.end());
        pool.erase(found);
        return number;
    };
    for (int p = 0; p < kPileCount; ++p)
        numbers[p < 4 ? 50 + p : 40 + p] = take(4 * exposedRanks[p]);
    std::size_t next = 0;
    for (int i = 0; i < kCardCount; ++i) {
        const bool exposed = (i >= 50 && i < 54) || (i >= 44 && i < 50);
        if (!exposed)
            numbers[i] = static_cast<std::uint8_t>(pool[next++]);
    }
    return Deal(numbers);
}

TEST(ReferenceGameTest, RefusesIllegalStepsAndKeepsTheGame) {
    // Exposed: pile 0 a Five, pile 1 a Six, pile 2 a Seven, others Kings.
    const Deal deal = ArrangedDeal({4, 5, 6, 12, 12, 12, 12, 12, 12, 12});
    const struct {
        SolutionStep step;
        std::string reason;
    } cases[] = {
        {SolutionStep::MoveCard(0, 1), "face down"},             // bottom card of pile 0
        {SolutionStep::MoveCard(50, 2), "not one rank higher"},  // Five onto Seven
        {SolutionStep::MoveCard(50, 0), "already on that pile"},
        {SolutionStep::MoveCard(50, 10), "no pile"},
        {SolutionStep::MoveCard(200, 1), "not in a pile"},
    };
    for (const auto& c : cases) {
        ReferenceGame game(deal, true);
        std::string error;
        EXPECT_FALSE(game.Apply(c.step, &error)) << c.step.ToString();
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.step.ToString() << ": " << error;
        EXPECT_EQ(game.PileCards(0).size(), 6u);
    }
}

TEST(ReferenceGameTest, MovesARunAndTurnsUpTheCardLeft) {
    const Deal deal = ArrangedDeal({4, 5, 6, 12, 12, 12, 12, 12, 12, 12});
    ReferenceGame game(deal, true);
    ASSERT_TRUE(game.Apply(SolutionStep::MoveCard(50, 1)));  // Five onto Six
    ASSERT_TRUE(game.Apply(SolutionStep::MoveCard(51, 2)));  // Six (with the Five) onto Seven
    const auto pile2 = game.PileCards(2);
    ASSERT_EQ(pile2.size(), 8u);
    EXPECT_EQ(pile2[6].first, 51);
    EXPECT_EQ(pile2[7].first, 50);
    EXPECT_TRUE(game.PileCards(1).back().second);  // the card under the Six is turned up
    EXPECT_TRUE(game.PileCards(0).back().second);
}

TEST(ReferenceGameTest, NoDealLeftAfterFiveRows) {
    const Deal deal = ArrangedDeal({4, 5, 6, 12, 12, 12, 12, 12, 12, 12});
    ReferenceGame game(deal, true);
    for (int row = 0; row < 5; ++row)
        ASSERT_TRUE(game.Apply(SolutionStep::DealRow()));
    EXPECT_EQ(game.StockCount(), 0);
    std::string error;
    EXPECT_FALSE(game.Apply(SolutionStep::DealRow(), &error));
    EXPECT_NE(error.find("no deals left"), std::string::npos);
}

// Plays a solver solution with the restricted setting and, at the first point where a pile
// lies empty, checks that only the unrestricted game may deal there.
TEST(ReferenceGameTest, RestrictedDealingNeedsEveryPileFilled) {
    for (std::uint64_t seed = 0; seed < 30; ++seed) {
        SeededRandom random(seed);
        const Deal deal = DealGenerator(1).Generate(random);
        SolverBoard board(deal);
        ReferenceGame restricted(deal, true), open(deal, false);
        for (int step = 0; step < 2000 && board.DealsLeft() > 0; ++step) {
            if (board.HasEmptyPile()) {
                std::string error;
                EXPECT_FALSE(restricted.Apply(SolutionStep::DealRow(), &error));
                EXPECT_NE(error.find("a pile is empty"), std::string::npos);
                EXPECT_TRUE(open.Apply(SolutionStep::DealRow()));
                return;
            }
            // Move some exposed card onto a fitting pile, preferring to shorten small piles.
            bool moved = false;
            for (int from = 0; from < kPileCount && !moved; ++from)
                for (int to = 0; to < kPileCount && !moved; ++to) {
                    const int index = board.RunStart(from);
                    if (index < 0 || !board.CanPlace(from, index, to) || board.PileSize(to) == 0)
                        continue;
                    if (random.Below(3) != 0)
                        continue;
                    const auto step_ = SolutionStep::MoveCard(board.CardAt(from, index), to);
                    board.Move(from, index, to);
                    ASSERT_TRUE(restricted.Apply(step_));
                    ASSERT_TRUE(open.Apply(step_));
                    moved = true;
                }
            if (!moved) {
                board.DealRow();
                ASSERT_TRUE(restricted.Apply(SolutionStep::DealRow()));
                ASSERT_TRUE(open.Apply(SolutionStep::DealRow()));
            }
        }
    }
    FAIL() << "no seed emptied a pile";
}

}  // namespace
}  // namespace Morvik::Spider::Tools::Solver
