#include "tools/solver/solver_board.h"

#include <gtest/gtest.h>

#include "tools/solver/deal_generator.h"
#include "tools/solver/reference_game.h"

namespace Morvik::Spider::Tools::Solver {
namespace {

TEST(SolverBoardTest, StartLayoutHasSixOrFiveCardsWithOneFaceUp) {
    SeededRandom random(1);
    const Deal deal = DealGenerator(4).Generate(random);
    const SolverBoard board(deal);
    for (int pile = 0; pile < kPileCount; ++pile) {
        EXPECT_EQ(board.PileSize(pile), pile < 4 ? 6 : 5) << pile;
        EXPECT_EQ(board.FaceDownCount(pile), board.PileSize(pile) - 1);
        // Deal-file position i lies in pile i mod 10 at height i / 10.
        for (int h = 0; h < board.PileSize(pile); ++h)
            EXPECT_EQ(board.CardAt(pile, h), pile + 10 * h);
    }
    EXPECT_EQ(board.StockCardCount(), 50);
    EXPECT_EQ(board.DealsLeft(), 5);
}

// Plays random legal moves and deals on many deals and checks after every step that the fast
// board and the plain reference rules agree on every pile, every face and the stock. Any
// slip in the cell shifting, run removal or turning up shows here.
TEST(SolverBoardTest, AgreesWithReferenceRulesOverRandomPlay) {
    for (int suits : {1, 2, 4}) {
        for (std::uint64_t seed = 0; seed < 40; ++seed) {
            SeededRandom random(seed * 7 + suits);
            const Deal deal = DealGenerator(suits).Generate(random);
            SolverBoard board(deal);
            ReferenceGame reference(deal, false);
            for (int step = 0; step < 400 && !board.IsWon(); ++step) {
                std::vector<std::tuple<int, int, int>> moves;
                for (int from = 0; from < kPileCount; ++from)
                    for (int index = 0; index < board.PileSize(from); ++index)
                        for (int to = 0; to < kPileCount; ++to)
                            if (board.CanPickUp(from, index) && board.CanPlace(from, index, to))
                                moves.emplace_back(from, index, to);
                const bool dealRow =
                    board.CanDeal(false) && (moves.empty() || random.Below(8) == 0);
                if (moves.empty() && !dealRow)
                    break;
                SolutionStep played;
                if (dealRow) {
                    board.DealRow();
                    played = SolutionStep::DealRow();
                } else {
                    const auto [from, index, to] = moves[random.Below(moves.size())];
                    played = SolutionStep::MoveCard(board.CardAt(from, index), to);
                    board.Move(from, index, to);
                }
                std::string error;
                ASSERT_TRUE(reference.Apply(played, &error)) << played.ToString() << ": " << error;
                ASSERT_EQ(board.CompletedRuns(), reference.Foundations());
                // The running hash must equal one computed afresh from the cards.
                ASSERT_EQ(board.Hash(), board.RecomputeHash());
                ASSERT_EQ(board.StockCardCount(), reference.StockCount());
                for (int pile = 0; pile < kPileCount; ++pile) {
                    const auto cards = reference.PileCards(pile);
                    ASSERT_EQ(board.PileSize(pile), int(cards.size())) << "pile " << pile;
                    for (int h = 0; h < board.PileSize(pile); ++h) {
                        ASSERT_EQ(board.CardAt(pile, h), cards[h].first);
                        ASSERT_EQ(h >= board.FaceDownCount(pile), cards[h].second);
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace Morvik::Spider::Tools::Solver
