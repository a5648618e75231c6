#pragma once
// Restarts of the game inside one test: every Boot makes a fresh model, controller, headless
// views and profile service on the same data folder and settings store, as a new process would,
// then loads the profile the way start-up does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "config/config_manager.h"
#include "config/file_paths.h"
#include "controller/known_win.h"
#include "controller/play_session.h"
#include "controller/resume_start.h"
#include "controller/session_store.h"
#include "engine/data_folder.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "model/game_model.h"
#include "persistence/encryption_util.h"
#include "persistence/game_model_profile.h"
#include "persistence/json_service.h"
#include "services/analytics_sink.h"
#include "services/tracking_log.h"
#include "test_support/temp_folder.h"

namespace resume_test {

using namespace Morvik::Spider;
using controller_test::KnownWinDealText;

// The winning script of the known deal, one command line each, recorded by playing it once.
inline std::vector<std::string> KnownWinScript() {
    std::vector<std::string> lines;
    std::ostringstream sink;
    MVC::PlaySession session(sink);
    std::string error;
    EXPECT_TRUE(session.StartDeal(KnownWinDealText(), error)) << error;
    controller_test::PlayKnownWin([&](const std::string& line) {
        lines.push_back(line);
        session.Execute(line);
    });
    return lines;
}

// The board without the cards' previous-pile field, which an undone move leaves pointing at the
// pile the cards just left.
inline std::string WithoutLastPile(Data::Json json) {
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

class ResumeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::DataFolder::SetPath(folder_.Path());
        ZUserData::EncryptionUtil::ResetKey();
        engine::InstallSettings(std::make_unique<engine::MemorySettingsStore>());
        ASSERT_TRUE(Config::ConfigManager::Instance().Load());
        Services::TrackingLog::Instance().Reset();
        analytics_ = std::make_shared<Services::RecordingAnalyticsSink>();
        Services::TrackingLog::Instance().SetSink(analytics_);
        clock_ = std::make_shared<MVC::FixedClock>(Utils::DateTime(2026, 3, 31, 10, 0, 0));
        script_ = KnownWinScript();
    }
    void TearDown() override {
        session_.reset();
        MVC::GameModel::ResetInstance();
        MVC::GameModelProfile::ResetInstance();
        Services::TrackingLog::Instance().Reset();
        engine::DataFolder::SetPath("");
    }

    // A start of the game: true when the stored game was resumed.
    bool Boot() {
        session_.reset();
        MVC::GameController::Dependencies services = MVC::SessionStore::Services();
        services.clock = clock_;
        session_ = std::make_unique<MVC::PlaySession>(out_, services);
        MVC::SessionStore::LoadProfile();
        return MVC::SessionStore::ResumeIfStored(*session_);
    }
    void StartKnownDeal() {
        std::string error;
        ASSERT_TRUE(session_->StartDeal(KnownWinDealText(), error)) << error;
    }
    void Play(std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to && i < script_.size(); ++i)
            ASSERT_TRUE(session_->Execute(script_[i])) << script_[i];
    }
    // What a pause does.
    static void Pause() { Model().OnApplicationPause(true); }

    static MVC::GameModel& Model() { return MVC::GameModel::Instance(); }
    static MVC::GameController& Controller() { return MVC::GameController::Instance(); }
    static std::string BoardJson() { return Data::Json(Model().DeckData).dump(); }
    static std::string StateJson() { return Data::Json(Model().gameState).dump(); }
    static std::string ResultJson() { return Data::Json(Model().MyResult).dump(); }
    std::string ProfilePath() const { return folder_.Path() + Utils::FilePaths::kProfileName; }

    // Rewrites the stored profile record through `change` (deciphered, changed, enciphered).
    void EditProfile(const std::function<void(Data::Json&)>& change) {
        std::ifstream in(ProfilePath());
        std::stringstream text;
        text << in.rdbuf();
        std::optional<std::string> plain = ZUserData::EncryptionUtil::Decrypt(text.str());
        ASSERT_TRUE(plain);
        Data::Json json = Data::Json::parse(*plain);
        change(json);
        std::ofstream(ProfilePath(), std::ios::trunc)
            << ZUserData::EncryptionUtil::Encrypt(json.dump());
    }
    // Changes one of the embedded texts (board, result, game state) of the stored profile.
    void EditEmbedded(const char* key, const std::function<void(Data::Json&)>& change) {
        EditProfile([&](Data::Json& profile) {
            Data::Json inner = Data::Json::parse(profile[key].get<std::string>());
            change(inner);
            profile[key] = inner.dump();
        });
    }

    test_support::TempFolder folder_;
    std::ostringstream out_;
    std::shared_ptr<Services::RecordingAnalyticsSink> analytics_;
    std::shared_ptr<MVC::FixedClock> clock_;
    std::unique_ptr<MVC::PlaySession> session_;
    std::vector<std::string> script_;
};

}  // namespace resume_test
