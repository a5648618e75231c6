#pragma once
// A game in progress for the profile's tests and benchmark: a one-suit deal after one deal from
// the stock, a few cards turned, one completed run in a foundation, a result with a fractional
// time, daily flags, and an undo history of the given length.
#include <string>

#include "engine/event.h"
#include "model/deal_loader.h"
#include "model/game_model.h"

namespace persistence_test {

inline bool PlayMidGame(Morvik::Spider::MVC::GameModel& model, int historyLength) {
    using namespace Morvik::Spider;
    engine::Event<std::string> notices;
    MVC::DealLoader loader(model, notices);
    if (!loader.LoadMapWithPath("Data/Type1/Map_1_0"))
        return false;
    Data::DeckData& deck = model.DeckData;

    // One deal from the stock: a face-up card onto every pile.
    for (Data::PileData& pile : deck.ListPile) {
        Data::CardRef card = deck.CardStock.ListCardInStock.front();
        deck.CardStock.RemoveCard(card);
        card->SetInPile();
        card->ChangeStatusCard(Data::CardStatus::Open);
        pile.AddCard(card);
    }
    // A complete run of spades, King first, taken from wherever its cards lie.
    std::vector<Data::CardRef> run;
    for (int rank = 12; rank >= 0; --rank) {
        for (Data::PileData& pile : deck.ListPile) {
            for (const Data::CardRef& card : pile.ListCardInPile) {
                if (card->NumberID == rank * 4 &&
                    run.size() == static_cast<std::size_t>(12 - rank)) {
                    run.push_back(card);
                }
            }
        }
        for (const Data::CardRef& card : deck.CardStock.ListCardInStock) {
            if (card->NumberID == rank * 4 && run.size() == static_cast<std::size_t>(12 - rank))
                run.push_back(card);
        }
    }
    if (run.size() != 13)
        return false;
    for (const Data::CardRef& card : run) {
        deck.CardStock.RemoveCard(card);
        for (Data::PileData& pile : deck.ListPile)
            pile.RemoveCard(card);
        card->SetInFoundation();
        card->ChangeStatusCard(Data::CardStatus::Open);
    }
    // Foundations hold a run Ace first.
    deck.AddCardPackToFoundation(std::vector<Data::CardRef>(run.rbegin(), run.rend()));
    for (Data::PileData& pile : deck.ListPile) {
        if (Data::CardRef last = pile.GetLastCardRealTime())
            last->ChangeStatusCard(Data::CardStatus::Open);
    }
    model.InitDictCard(deck);

    model.MyResult = {1234, 987.654321, 321, 12, 3};
    model.HighestResult = {5678, 402.25, 150, 0, 0};
    model.gameState.isDailyChallenge = true;
    model.gameState.NameMap = "Map_1_0";
    model.gameState.Winrate = "5";
    model.gameState.TrackingGameMode = "daily";
    model.gameState.ReplayMapString = "Data/Type1/Map_1_0";
    model.gameState.SetDateTimeSelected(Utils::DateTime(2026, 12, 5));
    model.gameState.moveHistory.clear();
    for (int i = 0; i < historyLength; ++i) {
        Data::StepUserMove step;
        step.IdCard = i % 25 == 0 ? Data::StepUserMove::kDealFromStock : i % 104;
        step.OldPile = step.IdCard == Data::StepUserMove::kDealFromStock ? 0 : i % 10;
        step.IsPack = i % 97 == 0;
        step.ParentStatus = i % 3 == 0 ? Data::CardStatus::Close : Data::CardStatus::Open;
        model.gameState.moveHistory.push_back(step);
    }
    return true;
}

}  // namespace persistence_test
