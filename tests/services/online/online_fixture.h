#pragma once
// OnlineFixture: a game-side set-up for the online services — a private data folder, an
// in-memory settings store holding the test server's address, the analytics sender ready, and
// a frame pump that drives the services' Update calls.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "engine/data_folder.h"
#include "engine/settings_store.h"
#include "services/analytics_sink.h"
#include "services/online/game_services_manager.h"
#include "services/online/online_events.h"
#include "services/online/services_connection.h"
#include "services/tracking_log.h"
#include "test_support/temp_folder.h"

namespace test_support {

class OnlineFixture {
  public:
    OnlineFixture() {
        engine::DataFolder::SetPath(folder_.Path());
        engine::InstallSettings(std::make_unique<engine::MemorySettingsStore>());
        Manager().Reset();
        auto& tracking = Morvik::Spider::Services::TrackingLog::Instance();
        tracking.Reset();
        tracking.SetSink(sink_);
    }
    ~OnlineFixture() {
        Morvik::Spider::Services::ServicesConnection::Instance().Shutdown();
        Manager().Reset();
        Morvik::Spider::Services::TrackingLog::Instance().Reset();
        Morvik::Spider::Services::OnlineEvents::LoginSuccess().Clear();
        Morvik::Spider::Services::OnlineEvents::LoadUserProfileSuccess().Clear();
        engine::DataFolder::SetPath("");
    }
    OnlineFixture(const OnlineFixture&) = delete;
    OnlineFixture& operator=(const OnlineFixture&) = delete;

    static Morvik::Spider::Services::GameServicesManager& Manager() {
        return Morvik::Spider::Services::GameServicesManager::Instance();
    }

    void UseServer(const std::string& address) {
        engine::Settings().SetString(Morvik::Spider::Services::ServicesConnection::kAddressKey,
                                     address);
    }

    // Answers the analytics readiness check and runs the sender up to doneInit.
    void AnalyticsReady(bool available = true) {
        auto& tracking = Morvik::Spider::Services::TrackingLog::Instance();
        tracking.Start(now_);
        tracking.OnReadinessAnswer(available
                                       ? Morvik::Spider::Services::ReadinessStatus::Available
                                       : Morvik::Spider::Services::ReadinessStatus::Unavailable,
                                   available ? "" : "test", now_);
        Advance(1.1);
        Frame();
    }

    // One frame of the game's loop as far as the online services are concerned.
    void Frame() {
        now_ += 1.0 / 60;
        Manager().Update(now_);
        Morvik::Spider::Services::TrackingLog::Instance().Update(now_);
        if (extraFrame_)
            extraFrame_();
    }
    void Advance(double seconds) {
        now_ += seconds;
        Frame();
    }

    // Runs frames until `done` holds or five seconds of real time have passed.
    template <typename Condition>
    bool PumpUntil(Condition done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Runs frames until no request is queued, running or waiting to be handed over.
    bool PumpUntilIdle() {
        return PumpUntil(
            [] { return !Morvik::Spider::Services::ServicesConnection::Instance().HasPending(); });
    }

    // Signs in and waits for the answer; true when signed in.
    bool SignIn() {
        bool answered = false;
        bool result = false;
        Manager().Activate([&](bool signedIn) {
            answered = true;
            result = signedIn;
        });
        PumpUntil([&] { return answered; });
        return result;
    }

    [[nodiscard]] double Now() const { return now_; }
    [[nodiscard]] const std::string& DataPath() const { return folder_.Path(); }
    std::shared_ptr<Morvik::Spider::Services::RecordingAnalyticsSink> Sink() { return sink_; }

    std::function<void()> extraFrame_;

  private:
    TempFolder folder_;
    std::shared_ptr<Morvik::Spider::Services::RecordingAnalyticsSink> sink_ =
        std::make_shared<Morvik::Spider::Services::RecordingAnalyticsSink>();
    double now_ = 0;
};

}  // namespace test_support
