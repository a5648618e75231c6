#pragma once
// A one-suit deal whose solution is known, and the script that wins it.
//
// Dealt (ranks, 0 the Ace .. 12 the King, all spades), bottom card first:
//   piles 0-3   K Q J 10 9 8        piles 4-7   K Q J 10 9
//   pile 8      8 7 7 7 7           pile 9      7 7 8 8 8
// and five stock deals: deal k gives piles 0-5 rank 5-k, piles 6-7 rank 6-k, pile 8 an Ace and
// pile 9 an Ace or a Two (A 2 A 2 A).
// The script: empty piles 8 and 9 onto the runs of piles 0-7; turn up every face-down card of
// piles 0-7 by parking each pile's top run on the empty pile 8 and bringing it back; deal five
// times; move the Aces and Two-Ace runs of piles 8 and 9 home. Each pile 0-7 then completes a run.
#include <string>
#include <vector>

#include "model/game_model.h"

namespace controller_test {

inline std::vector<int> KnownWinDeal() {
    std::vector<int> ranks(104, -1);
    auto set = [&ranks](int pile, int round, int rank) { ranks[round * 10 + pile] = rank; };
    for (int p = 0; p < 8; ++p) {
        for (int r = 0; r < (p < 4 ? 6 : 5); ++r)
            set(p, r, 12 - r);
    }
    const int pile8[] = {7, 6, 6, 6, 6}, pile9[] = {6, 6, 7, 7, 7};
    for (int r = 0; r < 5; ++r) {
        set(8, r, pile8[r]);
        set(9, r, pile9[r]);
    }
    const int pile9Deals[] = {0, 1, 0, 1, 0};
    for (int k = 0; k < 5; ++k) {
        for (int p = 0; p < 10; ++p) {
            int rank = p < 6 ? 5 - k : p < 8 ? 6 - k : p == 8 ? 0 : pile9Deals[k];
            ranks[static_cast<std::size_t>(54 + k * 10 + p)] = rank;
        }
    }
    std::vector<int> numberIds;
    for (int rank : ranks)
        numberIds.push_back(rank * 4);
    return numberIds;
}

inline std::string KnownWinDealText() {
    std::string text = "{\"ListCard\": [";
    const std::vector<int> deal = KnownWinDeal();
    for (std::size_t i = 0; i < deal.size(); ++i)
        text += (i ? ", " : "") + std::to_string(deal[i]);
    return text + "]}";
}

// The lowest card of the pile's movable top run.
inline int TopRunBase(int pileId) {
    const Morvik::Spider::Data::PileData& pile =
        *Morvik::Spider::MVC::GameModel::Instance().GetPileDataOnDeck(pileId);
    for (const auto& card : pile.ListCardInPile) {
        if (card->IsOpen() && pile.IsCanMoveAt(card->ID))
            return card->ID;
    }
    return -1;
}

// Plays the winning script through `run`, which executes one command line against the live
// game; the lines name cards by ID, read from the live board as the game goes.
template <typename Run>
void PlayKnownWin(Run run) {
    using Morvik::Spider::MVC::GameModel;
    auto move = [&run](int from, int to) {
        run("m " + std::to_string(TopRunBase(from)) + " " + std::to_string(to));
    };
    for (int to : {0, 1, 2, 3, 4})
        move(8, to);
    for (int to : {5, 6, 7, 4, 5})
        move(9, to);
    for (int p = 0; p < 8; ++p) {
        for (;;) {
            const auto& cards = GameModel::Instance().GetPileDataOnDeck(p)->ListCardInPile;
            if (cards.front()->IsOpen())
                break;
            move(p, 8);
            move(8, p);
        }
    }
    for (int k = 0; k < 5; ++k)
        run(std::string("d"));
    for (int to : {0, 1, 2, 3, 4})
        move(8, to);
    // Pile 9 ends A 2 A 2 A: the two Two-Ace runs go first, then the last Ace.
    for (int to : {6, 7, 5})
        move(9, to);
}

}  // namespace controller_test
