#pragma once
// The whole game, headless, with the online services either pointed at a spider-services
// server running in this process (on loopback, over a private SQLite file) or left off, and the
// developer panels on or off. The server and the options are chosen before the game starts.
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/settings_store.h"
#include "model/game_model.h"
#include "persistence/cloud/cloud_database_manager.h"
#include "services/online/game_services_manager.h"
#include "services/online/online_events.h"
#include "services/online/services_connection.h"
#include "services/reminders/local_notification.h"
#include "test_support/temp_folder.h"
#include "tools/services_server/test_services_server.h"
#include "ui/popups/popup_test_fixture.h"

namespace popups_test {

class OnlineGameTest : public PopupGameTest {
  protected:
    // What the game starts with; the test's own SetUp sets these, then calls StartGame.
    struct Setup {
        bool server = false;
        bool developer = false;
    };

    void SetUp() override { Morvik::Spider::Services::GameServicesManager::Instance().Reset(); }
    void TearDown() override {
        PopupGameTest::TearDown();
        Morvik::Spider::Services::ServicesConnection::Instance().Shutdown();
        Morvik::Spider::Services::GameServicesManager::Instance().Reset();
        Morvik::Spider::Services::OnlineEvents::LoginSuccess().Clear();
        Morvik::Spider::Services::OnlineEvents::LoadUserProfileSuccess().Clear();
        server_.reset();
        Morvik::Spider::Services::LocalNotification::Reset();
    }

    void StartGame(Setup setup) {
        AppFixture::SetUp();
        if (setup.server) {
            server_ = std::make_unique<test_support::TestServicesServer>("sqlite:" + db_.Path() +
                                                                         "/services.db");
            engine::Settings().SetString(Morvik::Spider::Services::ServicesConnection::kAddressKey,
                                         server_->Address());
        }
        Morvik::Spider::AppOptions options;
        options.developer = setup.developer;
        Start(options);
        ASSERT_TRUE(Playable());
        Morvik::Spider::Services::TrackingLog::Instance().SetSink(sink);
        RunSeconds(0.1);
        sink->events.clear();
    }

    // Frames until `done` holds, giving the request worker real time (at most five seconds).
    template <typename Condition>
    bool PumpUntil(Condition done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Frames until no online request is queued or waiting to be handed over.
    bool OnlineIdle() {
        return PumpUntil(
            [] { return !Morvik::Spider::Services::ServicesConnection::Instance().HasPending(); });
    }

    static Morvik::Spider::Services::GameServicesManager& Services() {
        return Morvik::Spider::Services::GameServicesManager::Instance();
    }

    test_support::TempFolder db_;
    std::unique_ptr<test_support::TestServicesServer> server_;
};

}  // namespace popups_test
