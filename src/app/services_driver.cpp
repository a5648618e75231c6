#include "app/services_driver.h"

#include "app/app_lifetime.h"
#include "config/config_manager.h"
#include "config/remote_config.h"
#include "engine/time.h"
#include "model/game_model.h"
#include "services/tracking_log.h"

namespace Morvik::Spider {

void ServicesDriver::OnCreated() {
    const double now = engine::Time::SinceStart();
    Config::RemoteValueLimits limits;
    const auto themeCount =
        static_cast<int>(Config::ConfigManager::Instance().ThemeConfigv2.ThemeItems.size());
    limits.shippedThemeCount = themeCount > 0 ? themeCount : 1;
    Config::RemoteConfig::Instance().Start(now, Config::RemoteConfig::OptionsFromSettings(limits));
    Services::TrackingLog::Instance().StartWithLocalTransport(now);
}

void ServicesDriver::OnFrame() {
    const double now = engine::Time::SinceStart();
    Config::RemoteConfig::Instance().Update(now);
    Services::TrackingLog::Instance().Update(now);
}

void ServicesDriver::OnPause(bool paused) {
    // Saves nothing until the profile has been loaded (the profile flows refuse, so an early
    // pause cannot replace the player's file with an empty record).
    MVC::GameModel::Instance().OnApplicationPause(paused);
}

void ServicesDriver::OnQuit() {
    Utils::AppLifetime::BeginQuit();
    MVC::GameModel::Instance().OnApplicationQuit();
    Shutdown();
}

void ServicesDriver::OnDestroyed() {
    Shutdown();
}

void ServicesDriver::Shutdown() {
    if (shutDown_)
        return;
    shutDown_ = true;
    Config::RemoteConfig::Instance().Shutdown();
    Services::TrackingLog::Instance().Shutdown();
}

}  // namespace Morvik::Spider
