#pragma once
// A headless run of the whole game: a private data folder, in-memory settings, fresh
// process-wide singletons, and the real frame loop on the headless platform.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "app/app_lifetime.h"
#include "app/boot_game.h"
#include "app/spider_app.h"
#include "config/remote_config.h"
#include "controller/game_controller.h"
#include "engine/backend/headless/headless_platform.h"
#include "engine/data_folder.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "engine/time.h"
#include "model/game_model.h"
#include "persistence/game_model_profile.h"
#include "services/tracking_log.h"
#include "test_support/temp_folder.h"

namespace app_test {

class AppFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::DataFolder::SetPath(folder.Path());
        engine::InstallSettings(std::make_unique<engine::MemorySettingsStore>());
        Morvik::Spider::Config::RemoteConfig::Instance().Reset();
        Morvik::Spider::Services::TrackingLog::Instance().Reset();
        Morvik::Spider::MVC::GameModel::ResetInstance();
        Morvik::Spider::MVC::GameModelProfile::ResetInstance();
    }
    void TearDown() override {
        engine_.reset();
        Morvik::Spider::SpiderApp::Shutdown();
        Morvik::Spider::Config::RemoteConfig::Instance().Shutdown();
        Morvik::Spider::Config::RemoteConfig::Instance().Reset();
        Morvik::Spider::Services::TrackingLog::Instance().Reset();
        Morvik::Spider::Utils::AppLifetime::Reset();
        engine::Log::SetEnabled(true);
        engine::Log::SetLogFile("");
    }

    void Start(Morvik::Spider::AppOptions options = {}, bool consoleLog = true) {
        options.keepConsoleLog = consoleLog;
        engine_ = std::make_unique<engine::Engine>(platform);
        Morvik::Spider::SpiderApp::Start(*engine_, options);
    }
    // Runs frames until `done` holds or `seconds` of game time have passed; true when it held.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        const double end = engine::Time::SinceStart() + seconds;
        while (!done()) {
            if (engine::Time::SinceStart() >= end || engine_->QuitRequested())
                return false;
            Frame();
        }
        return true;
    }
    // One frame of the loop, as Engine::Run does it (the headless clock moves on the wait).
    void Frame() {
        engine_->RunFrame();
        platform.WaitForNextFrame();
    }
    void RunSeconds(double seconds) {
        const double end = engine::Time::SinceStart() + seconds;
        while (engine::Time::SinceStart() < end && !engine_->QuitRequested())
            Frame();
    }
    // Where a test's picture goes: SPIDER_SCREENSHOT_DIR when set, else the private folder, so
    // a test run never leaves pictures in the working folder.
    std::string ScreenshotPath(const std::string& name) const {
        const char* dir = std::getenv("SPIDER_SCREENSHOT_DIR");
        return (dir ? std::string(dir) : folder.Path()) + "/" + name;
    }
    bool StartUpDone(double seconds = 30) {
        return RunUntil(
            [] {
                const auto* boot = Morvik::Spider::BootGame::Instance();
                return boot != nullptr && boot->IsDone();
            },
            seconds);
    }
    bool Playable(double seconds = 30) {
        return RunUntil([] { return Morvik::Spider::SpiderApp::IsBoardPlayable(); }, seconds);
    }

    test_support::TempFolder folder;
    engine::backend::HeadlessPlatform platform;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace app_test
