/*
 * Merges the local trophies, level and experience with the stored cloud copy after a sign-in.
 * LoadUserProfile starts the work, and Update calls carry stage_ through the waits until Read
 * sends the request. The answer callback merges the values, updates the game model, raises the
 * event and pushes the record back. The sign-in is checked again before the read, in its answer
 * and before the push, because the player can change in between.
 */
#include "persistence/cloud/cloud_database_manager.h"

#include <algorithm>

#include "engine/log.h"
#include "model/game_model.h"
#include "services/online/game_services_manager.h"
#include "services/online/online_events.h"
#include "services/online/services_connection.h"
#include "services/tracking_log.h"

namespace Morvik::Spider::Persistence {
namespace {

using Services::GameServicesManager;
using Services::ServicesAnswer;
using Services::ServicesConnection;

Data::UserProfile LocalRecord() {
    auto& model = MVC::GameModel::Instance();
    Data::UserProfile local;
    local.trophy = model.TotalTrophy;
    local.lv = model.LevelUser;
    local.exp = model.ExpUser;
    return local;
}

}  // namespace

CloudDatabaseManager& CloudDatabaseManager::Instance() {
    static CloudDatabaseManager manager;
    return manager;
}

void CloudDatabaseManager::Create() {
    // A nonzero token means already subscribed; a second subscription would run the handler twice
    // per sign-in and lose the first token.
    if (loginToken_ != 0)
        return;
    loginToken_ = Services::OnlineEvents::LoginSuccess().Subscribe([this] { LoadUserProfile(); });
}

void CloudDatabaseManager::Destroy() {
    if (loginToken_ != 0)
        Services::OnlineEvents::LoginSuccess().Unsubscribe(loginToken_);
    loginToken_ = 0;
    stage_ = Stage::Idle;
}

// Stored trophy 5, lv 3, exp 80 and local trophy 2, lv 4, exp 10 give 5, 4, 10. Experience comes
// with the higher level, so the larger 80 from the lower level is dropped.
Data::UserProfile CloudDatabaseManager::Reconcile(const Data::UserProfile& stored,
                                                  const Data::UserProfile& local) {
    Data::UserProfile record = stored;
    record.trophy = std::max(stored.trophy, local.trophy);
    if (local.lv > stored.lv) {
        record.lv = local.lv;
        record.exp = local.exp;
    } else if (local.lv == stored.lv) {
        record.exp = std::max(stored.exp, local.exp);
    }
    return record;
}

void CloudDatabaseManager::LoadUserProfile() {
    // A sign-in during a running reconciliation restarts nothing: the running one reads the
    // same node.
    if (stage_ != Stage::Idle)
        return;
    stage_ = Stage::WaitingForAnalytics;
    // Makes the first check at once instead of waiting for the next frame's call.
    Update();
}

void CloudDatabaseManager::Update() {
    auto& tracking = Services::TrackingLog::Instance();
    switch (stage_) {
        case Stage::Idle:
        case Stage::Reading:
            return;
        case Stage::WaitingForAnalytics:
            if (!tracking.doneInit())
                return;
            // Only the stage changes here, so the read waits for at least one more Update call
            // after the analytics set-up is done.
            stage_ = Stage::WaitingOneFrame;
            return;
        case Stage::WaitingOneFrame:
            // Gives up rather than waiting on; another LoadUserProfile call is needed to try
            // again.
            if (!tracking.onlineServicesReady()) {
                stage_ = Stage::Idle;
                return;
            }
            Read();
            return;
    }
}

void CloudDatabaseManager::Read() {
    auto& services = GameServicesManager::Instance();
    if (!services.isAuthenticated()) {
        stage_ = Stage::Idle;
        return;
    }
    // The callback resets the stage and compares readingFor_, so both are set before the request
    // goes out.
    stage_ = Stage::Reading;
    readingFor_ = services.userID;
    ServicesConnection::Instance().Send(
        "/v1/up1/" + readingFor_, std::nullopt, services.Credentials(),
        [this](const ServicesAnswer& answer) {
            // Going Idle first lets a new reconciliation start whichever early return below is
            // taken.
            stage_ = Stage::Idle;
            if (!answer.ok() || !answer.body.is_object()) {
                engine::Log::Error(
                    "LoadUserProfile IEnumerator error " +
                    (answer.error.empty() ? std::string("unreadable answer") : answer.error));
                return;
            }
            // The player signed out or changed while the read was away.
            if (GameServicesManager::Instance().userID != readingFor_)
                return;
            Data::UserProfile local = LocalRecord();
            // With no "data" child the local values stand as the record, and the push below stores
            // them.
            Data::UserProfile record = local;
            auto data = answer.body.find("data");
            if (data != answer.body.end()) {
                // A child that is not text is treated like text that ParseLenient refuses: model
                // and stored copy both stay as they are.
                auto stored =
                    data->is_string() ? Data::UserProfile::ParseLenient(*data) : std::nullopt;
                if (!stored) {
                    // Writing the local values over it would hide whatever it held; it stays
                    // until support looks at it.
                    engine::Log::Error(
                        "LoadUserProfile IEnumerator error the stored record is unreadable");
                    return;
                }
                record = Reconcile(*stored, local);
            }
            auto& model = MVC::GameModel::Instance();
            // The model is filled before the event is raised, so its subscribers can read the
            // merged values.
            model.TotalTrophy = record.trophy;
            model.LevelUser = record.lv;
            model.ExpUser = record.exp;
            Services::OnlineEvents::LoadUserProfileSuccess().Raise();
            PushUserProfile(record.ToJson(), readingFor_);
        });
}

void CloudDatabaseManager::PushUserProfile(const std::string& data, const std::string& userID) {
    auto& services = GameServicesManager::Instance();
    // Drops the write unless userID is still the signed-in player, so a late call does not reach
    // another player's node.
    if (!services.isAuthenticated() || services.userID != userID)
        return;
    // The answer is not awaited by the game; a refusal is still worth a log line.
    ServicesConnection::Instance().Send(
        "/v1/up1/" + userID, nlohmann::json{{"data", data}}, services.Credentials(),
        [](const ServicesAnswer& answer) {
            if (!answer.ok())
                engine::Log::Warning("PushUserProfile refused: " + answer.error);
        });
}

void CloudDatabaseManager::DeleteUserProfile() {
    // Overwrites the node with default values instead of removing it; the game model is not
    // touched here.
    PushUserProfile(Data::UserProfile{}.ToJson(), GameServicesManager::Instance().userID);
}

}  // namespace Morvik::Spider::Persistence
