#pragma once
// Small builders for model tests: cards by rank and suit, piles from a list of cards, and a
// fixture that gives every test a fresh settings store, remote values, analytics and model.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "config/remote_config_service.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "model/game_model.h"
#include "services/tracking_log.h"

namespace model_test {

using namespace Morvik::Spider;

// rank 1 = Ace .. 13 = King; suit 0 spades .. 3 diamonds.
inline Data::CardRef Card(int id, int rank, int suit,
                          Data::CardStatus status = Data::CardStatus::Open) {
    auto card = std::make_shared<Data::CardData>(id, (rank - 1) * 4 + suit);
    card->Status = status;
    return card;
}

struct CardDesc {
    int rank;
    int suit;
    bool faceUp = true;
};

// A pile holding the cards bottom first; IDs run from `firstId`.
inline Data::PileData Pile(int pileId, const std::vector<CardDesc>& cards, int firstId = 0) {
    Data::PileData pile(pileId);
    int id = firstId;
    for (const CardDesc& desc : cards)
        pile.AddCard(Card(id++, desc.rank, desc.suit,
                          desc.faceUp ? Data::CardStatus::Open : Data::CardStatus::Close));
    return pile;
}

// King (13) down to `lowest` of one suit, face up, bottom first.
inline std::vector<CardDesc> RunDownFrom13(int lowest, int suit) {
    std::vector<CardDesc> run;
    for (int rank = 13; rank >= lowest; --rank)
        run.push_back({rank, suit});
    return run;
}

}  // namespace model_test

namespace Morvik::Spider::Data {
inline void PrintTo(const LevelInfo& info, std::ostream* out) {
    *out << "(level " << info.Level << ", exp " << info.Exp << ", required " << info.Required
         << ")";
}
inline void PrintTo(const ResultData& r, std::ostream* out) {
    *out << "(score " << r.PlayScore << ", time " << r.Time << ", moves " << r.Moves << ", undo "
         << r.Undo << ", hint " << r.Hint << ")";
}
}  // namespace Morvik::Spider::Data

namespace model_test {

class ModelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::InstallSettings(std::make_unique<engine::MemorySettingsStore>());
        Config::RemoteConfigService::Instance().Reset();
        analytics = std::make_shared<Services::RecordingAnalyticsSink>();
        Services::TrackingLog::Instance().SetSink(analytics);
        MVC::GameModel::ResetInstance();
    }
    void TearDown() override { Services::TrackingLog::Instance().SetSink(nullptr); }

    [[nodiscard]] int EventCount(const std::string& name) const {
        int count = 0;
        for (const auto& event : analytics->events)
            count += event.name == name ? 1 : 0;
        return count;
    }

    MVC::GameModel& model() { return MVC::GameModel::Instance(); }
    std::shared_ptr<Services::RecordingAnalyticsSink> analytics;
};

}  // namespace model_test
