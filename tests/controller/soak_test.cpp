// A seeded soak: many games of random legal moves, taps, deals, hints and undos through the
// headless views, with the board's invariants checked after every step and the whole game
// undone at the end. Bounded by a few seconds of wall time.
#include <chrono>
#include <random>
#include <set>

#include "controller_fixture.h"

namespace controller_test {
namespace {

// Every card once, where its record says it is; the index points at the same records;
// face-down cards only under face-up ones. Answers the first fault, or "".
std::string BoardFault() {
    const MVC::GameModel& model = MVC::GameModel::Instance();
    const Data::DeckData& deck = model.DeckData;
    // Shared by stock, piles and foundations, so a card that sits in two different places is
    // caught too.
    std::set<int> seen;
    // Checks one card against the place it was found in and answers the fault or "". It also
    // records the ID, so it must run exactly once for each card.
    auto place = [&](const Data::CardRef& card, Data::CardLocation where) -> std::string {
        if (!seen.insert(card->ID).second)
            return "card " + std::to_string(card->ID) + " twice";
        if (card->Location != where)
            return "card " + std::to_string(card->ID) + " has the wrong location";
        auto it = model.DicCard.find(card->ID);
        if (it == model.DicCard.end() || it->second != card)
            return "the index does not hold card " + std::to_string(card->ID);
        return "";
    };
    for (const Data::CardRef& card : deck.CardStock.ListCardInStock) {
        if (auto fault = place(card, Data::CardLocation::InStock); !fault.empty())
            return fault;
        // Cards in the stock carry the open flag although they have not been dealt yet.
        if (!card->IsOpen())
            return "a face-down card in the stock";
    }
    for (const Data::PileData& pile : deck.ListPile) {
        // The list runs from the bottom card to the top one. Down, down, up passes, while down,
        // up, down fails at the third card.
        bool faceUpBelow = false;
        for (const Data::CardRef& card : pile.ListCardInPile) {
            if (auto fault = place(card, Data::CardLocation::InPile); !fault.empty())
                return fault;
            if (card->CurrentPileStay != pile.Id)
                return "card " + std::to_string(card->ID) + " thinks it is in another pile";
            if (!card->IsOpen() && faceUpBelow)
                return "a face-down card over a face-up one in pile " + std::to_string(pile.Id);
            faceUpBelow = faceUpBelow || card->IsOpen();
        }
        // The loop above accepts a pile with only face-down cards, so the top card needs its own
        // check.
        if (!pile.IsEmpty() && !pile.GetLastCardRealTime()->IsOpen())
            return "pile " + std::to_string(pile.Id) + " shows a face-down card";
    }
    for (const Data::Foundation& foundation : deck.ListFoundation) {
        // Runs go home whole, so a foundation holds either nothing or 13 cards.
        if (!foundation.IsEmpty() && foundation.ListCard.size() != 13)
            return "a foundation with " + std::to_string(foundation.ListCard.size()) + " cards";
        for (const Data::CardRef& card : foundation.ListCard) {
            if (auto fault = place(card, Data::CardLocation::InFoundation); !fault.empty())
                return fault;
        }
    }
    // The set is sorted and has no duplicates, so 104 entries from 0 to 103 mean that every ID is
    // there. The size is tested first, which keeps an empty set from being dereferenced.
    if (seen.size() != 104 || *seen.begin() != 0 || *seen.rbegin() != 103)
        return std::to_string(seen.size()) + " cards on the board";
    // Every card on the board was found in the index, so an equal size rules out leftover entries.
    if (model.DicCard.size() != 104)
        return "the index holds " + std::to_string(model.DicCard.size()) + " cards";
    return "";
}

// Pairs of card ID and target pile ID for the current board, empty when nothing can move. A card
// appears once for each pile that would take it.
std::vector<std::pair<int, int>> LegalMoves() {
    const Data::DeckData& deck = MVC::GameModel::Instance().DeckData;
    std::vector<std::pair<int, int>> moves;
    for (const Data::PileData& pile : deck.ListPile) {
        for (const Data::CardRef& card : pile.ListCardInPile) {
            if (!pile.IsCanMoveAt(card->ID))
                continue;
            for (const Data::PileData& target : deck.ListPile) {
                const Data::CardRef top = target.GetLastCardRealTime();
                // An empty pile takes any movable card. Otherwise the top card must rank exactly
                // one higher, such as a 7 for a 6, and the suit of the target does not matter.
                if (target.Id != pile.Id && (!top || top->GetRank() == card->GetRank() + 1))
                    moves.emplace_back(card->ID, target.Id);
            }
        }
    }
    return moves;
}

TEST_F(ControllerTest, RandomGamesKeepTheBoardSoundAndUndoBackToTheDeal) {
    // The fixed seed repeats the same stream of random numbers, but the time budget decides how
    // much of it is used, so the number of games differs between machines.
    std::mt19937 random(20261223);
    const auto start = std::chrono::steady_clock::now();
    const auto budget = std::chrono::seconds(3);
    int games = 0, steps = 0, wins = 0;
    // Time is checked only between games. A started game is always played and undone in full,
    // which can run past the three seconds.
    while (std::chrono::steady_clock::now() - start < budget && games < 400) {
        // games is still the zero-based index here. The map types repeat every 3 games and the
        // unrestricted deal comes in every 4th, so 12 games cover each pairing.
        Model().ChangeTypeMap(std::array{1, 2, 4}[games % 3]);
        Model().ChangeUnrestrictedDeal(games % 4 == 3);
        Controller().RequestLoadNewDeal();
        Settle();
        ++games;
        const std::string dealt = BoardJsonWithoutLastPile();
        ASSERT_EQ(BoardFault(), "");
        // A step that finds no legal move still counts, so a stuck board cannot loop for ever.
        for (int step = 0; step < 250 && !Model().IsWinGame(); ++step, ++steps) {
            // Both ends are included, so the bands are exact percentages: 55 moves, 10 taps, 8
            // deals, 17 undos, 2 spacing changes and 8 hints.
            const int roll = std::uniform_int_distribution<int>(0, 99)(random);
            std::string action;
            if (roll < 55) {
                const auto moves = LegalMoves();
                // Needed before the draw below, where size() - 1 would wrap round on an empty
                // list.
                if (moves.empty())
                    continue;
                const auto [card, pile] =
                    moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(random)];
                action = "move " + std::to_string(card) + " to " + std::to_string(pile);
                ASSERT_TRUE(view->DragCardToPile(card, pile)) << action;
            } else if (roll < 65) {
                const auto moves = LegalMoves();
                if (moves.empty())
                    continue;
                // Taps a card that has at least one legal target. Cards with more targets are
                // drawn more often.
                const int card =
                    moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(random)]
                        .first;
                action = "tap " + std::to_string(card);
                view->TapCard(card);
            } else if (roll < 73) {
                action = "deal";
                // The answer is not checked, because a deal may be refused on a random board. The
                // board must be sound either way.
                view->TapStock();
            } else if (roll < 90) {
                action = "undo";
                view->PressUndo();
            } else if (roll < 92) {
                const int pile = std::uniform_int_distribution<int>(0, 9)(random);
                action = "spacing " + std::to_string(pile);
                Controller().RequestChangePaddingPile(pile);
            } else {
                action = "hint";
                view->PressHint();
            }
            Settle();
            const std::string fault = BoardFault();
            ASSERT_EQ(fault, "") << "game " << games << " step " << step << " after " << action;
            // Once everything has settled the controller must be ready for input again, unless the
            // game is won.
            ASSERT_TRUE(Controller().IsCanHint() || Model().IsWinGame()) << action;
        }
        // A won game is only counted. The walk back to the deal is for unfinished games.
        if (Model().IsWinGame()) {
            ++wins;
            continue;
        }
        // Ends only because each undo shortens the history by at least one step.
        while (!Model().gameState.moveHistory.empty()) {
            view->PressUndo();
            Settle();
        }
        ASSERT_EQ(BoardJsonWithoutLastPile(), dealt) << "game " << games;
        ASSERT_EQ(Model().MyResult.PlayScore, 0) << "every point earned is taken back";
        ASSERT_EQ(BoardFault(), "");
    }
    // Four games are the least that try all three map types and one unrestricted deal, which comes
    // in the fourth.
    EXPECT_GT(games, 3);
    // The counts go into the test report, where they show how much a run covered.
    RecordProperty("games", games);
    RecordProperty("steps", steps);
    RecordProperty("wins", wins);
}

}  // namespace
}  // namespace controller_test
