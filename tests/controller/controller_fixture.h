#pragma once
// The set-up every controller test shares: an in-memory settings store, the built-in
// configuration, a fresh model, a recording analytics sink, and a controller wired to the
// headless views, a headless scheduler, recording popups, a fixed clock and an in-memory daily
// record. Boards are written as text, one string per pile, bottom card first:
//   "#KS QS 5H"  a face-down King of spades under a Queen of spades and a Five of hearts
// Ranks A 2-9 T J Q K; suits S H C D. Card IDs are given in reading order.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "config/config_manager.h"
#include "controller/game_controller.h"
#include "controller/headless_board_presentation.h"
#include "controller/headless_scheduler.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "model/game_model.h"
#include "services/analytics_sink.h"
#include "services/tracking_log.h"

namespace controller_test {

using namespace Morvik::Spider;

inline int ParseNumberId(const std::string& text) {
    static const std::string ranks = "A23456789TJQK";
    static const std::string suits = "SHCD";
    const auto rank = ranks.find(text.at(0));
    const auto suit = suits.find(text.at(1));
    EXPECT_NE(rank, std::string::npos) << text;
    EXPECT_NE(suit, std::string::npos) << text;
    return static_cast<int>(rank * 4 + suit);
}

// Builds a board from text. `fullRuns` foundations are filled with complete spade runs.
inline Data::DeckData MakeBoard(const std::vector<std::string>& piles,
                                const std::vector<std::string>& stock = {}, int fullRuns = 0) {
    Data::DeckData deck;
    int nextId = 0;
    for (int p = 0; p < 10; ++p) {
        deck.ListPile.emplace_back(p);
        if (p >= static_cast<int>(piles.size()))
            continue;
        std::istringstream in(piles[static_cast<std::size_t>(p)]);
        std::string token;
        while (in >> token) {
            const bool down = token[0] == '#';
            auto card = std::make_shared<Data::CardData>(
                nextId++, ParseNumberId(down ? token.substr(1) : token),
                down ? Data::CardStatus::Close : Data::CardStatus::Open,
                Data::CardLocation::InPile);
            deck.ListPile.back().AddCard(card);
        }
    }
    for (const std::string& token : stock) {
        deck.CardStock.AddCard(std::make_shared<Data::CardData>(
            nextId++, ParseNumberId(token), Data::CardStatus::Open, Data::CardLocation::InStock));
    }
    for (int f = 0; f < fullRuns; ++f) {
        for (int rank = 0; rank < 13; ++rank) {
            auto card = std::make_shared<Data::CardData>(nextId++, rank * 4, Data::CardStatus::Open,
                                                         Data::CardLocation::InFoundation);
            deck.ListFoundation[static_cast<std::size_t>(f)].ListCard.push_back(card);
        }
    }
    return deck;
}

class ControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::InstallSettings(std::make_unique<engine::MemorySettingsStore>());
        ASSERT_TRUE(Config::ConfigManager::Instance().Load());
        MVC::GameModel::ResetInstance();
        Services::TrackingLog::Instance().Reset();
        analytics = std::make_shared<Services::RecordingAnalyticsSink>();
        Services::TrackingLog::Instance().SetSink(analytics);
        scheduler = std::make_shared<MVC::HeadlessScheduler>();
        view = std::make_shared<MVC::HeadlessBoardPresentation>(*scheduler);
        popups = std::make_shared<Popup::RecordingPopupManager>();
        clock = std::make_shared<MVC::FixedClock>(Utils::DateTime(2026, 3, 31, 10, 0, 0));
        yearStore = std::make_shared<MVC::MemoryDailyYearStore>();
        Reset();
    }

    void TearDown() override {
        scheduler->Clear();
        Services::TrackingLog::Instance().Reset();
    }

    // A fresh controller (CurrentTime read from the clock again).
    void Reset() {
        MVC::GameController::ResetInstance({view, popups, scheduler, clock, yearStore, nullptr});
    }

    static MVC::GameController& Controller() { return MVC::GameController::Instance(); }
    static MVC::GameModel& Model() { return MVC::GameModel::Instance(); }
    static const Config::SettingConfigManager& Settings() {
        return Config::ConfigManager::Instance().SettingConfig;
    }

    // Makes `deck` the live board, ready for input.
    void Install(Data::DeckData deck) {
        Model().ReplaceDeckData(std::move(deck), true);
        Model().MyResult = {};
        view->stockViews = Model().TotalStockDeck;
        Controller().SetCanUseItem(true);
        view->inputDisabled = false;
    }

    void Settle() { ASSERT_TRUE(scheduler->RunUntilIdle()); }

    static std::string BoardJson() { return Data::Json(Model().DeckData).dump(); }
    // The board without the cards' previous-pile field: the card views read that field after an
    // undo to find the pile the cards left, so an undone move leaves it pointing there.
    static std::string BoardJsonWithoutLastPile() {
        Data::Json json = Data::Json(Model().DeckData);
        std::function<void(Data::Json&)> strip = [&](Data::Json& node) {
            if (node.is_object()) {
                node.erase("LastPileStay");
                for (auto& [key, value] : node.items())
                    strip(value);
            } else if (node.is_array()) {
                for (auto& value : node)
                    strip(value);
            }
        };
        strip(json);
        return json.dump();
    }

    static int CardAt(int pile, int index) {
        const Data::PileData& p = *Model().GetPileDataOnDeck(pile);
        return p.ListCardInPile[static_cast<std::size_t>(index < 0 ? p.Count() + index : index)]
            ->ID;
    }

    const Services::RecordingAnalyticsSink::Event* FindEvent(const std::string& name) const {
        for (const auto& event : analytics->events) {
            if (event.name == name)
                return &event;
        }
        return nullptr;
    }

    std::shared_ptr<Services::RecordingAnalyticsSink> analytics;
    std::shared_ptr<MVC::HeadlessScheduler> scheduler;
    std::shared_ptr<MVC::HeadlessBoardPresentation> view;
    std::shared_ptr<Popup::RecordingPopupManager> popups;
    std::shared_ptr<MVC::FixedClock> clock;
    std::shared_ptr<MVC::MemoryDailyYearStore> yearStore;
};

}  // namespace controller_test
