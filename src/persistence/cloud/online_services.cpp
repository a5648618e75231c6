/*
 * Ties the cloud backup and the leaderboard posts to the game's start, frames and quit. Start
 * subscribes, Update drives the services, and Stop unsubscribes before it shuts the connection
 * down.
 */
#include "persistence/cloud/online_services.h"

#include "model/game_model.h"
#include "persistence/cloud/cloud_database_manager.h"
#include "services/online/game_services_manager.h"
#include "services/online/services_connection.h"

namespace Morvik::Spider::Persistence {

void OnlineServices::Start() {
    CloudDatabaseManager::Instance().Create();
    // Without this check a second Start would post each level-up twice.
    if (levelUpToken_ == 0) {
        levelUpToken_ = MVC::GameModel::Instance().OnLevelUp.Subscribe(
            [](int level) { Services::GameServicesManager::Instance().PostLeaderboard(level); });
    }
}

void OnlineServices::Update(double now) {
    Services::GameServicesManager::Instance().Update(now);
    CloudDatabaseManager::Instance().Update();
}

void OnlineServices::Stop() {
    if (levelUpToken_ != 0)
        MVC::GameModel::Instance().OnLevelUp.Unsubscribe(levelUpToken_);
    // Zero lets a later Start subscribe again.
    levelUpToken_ = 0;
    CloudDatabaseManager::Instance().Destroy();
    Services::ServicesConnection::Instance().Shutdown();
}

}  // namespace Morvik::Spider::Persistence
