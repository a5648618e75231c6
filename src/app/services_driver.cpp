/*
 * Starts the remote values, the tracking log and the online services when the component is
 * created, passes them the time since start each frame, and stops them once. Service events reach
 * the event hub and the popups through subscriptions, whose tokens are kept so that they can be
 * removed again. OnQuit and OnDestroyed both end in Shutdown, where a flag makes the second call
 * return at once.
 */
#include "app/services_driver.h"

#include "app/app_lifetime.h"
#include "app/h_event_system.h"
#include "config/config_manager.h"
#include "config/remote_config.h"
#include "controller/game_controller.h"
#include "engine/time.h"
#include "model/game_model.h"
#include "persistence/cloud/online_services.h"
#include "services/online/game_services_manager.h"
#include "services/online/online_events.h"
#include "services/tracking_log.h"
#include "ui/popup_manager.h"
#include "ui/popups/popup_leaderboard.h"

namespace Morvik::Spider {

namespace {
using Popup::PopupLeaderboard;
using Services::GameServicesManager;
using Services::OnlineEvents;

// The leaderboard popup on screen, opened (loading) when it is not.
PopupLeaderboard* OpenLeaderboard() {
    // Using the popup already on screen keeps a loading event followed by its page from opening
    // two.
    if (PopupLeaderboard* shown = PopupLeaderboard::Current())
        return shown;
    Popup::PopupManager* popups = Popup::PopupManager::Instance();
    if (popups == nullptr)
        return nullptr;
    // The cast gives null when no popup comes back or when it is of another class, such as a
    // placeholder, so callers test the result.
    return dynamic_cast<PopupLeaderboard*>(
        popups->ShowPopup(Popup::PopupType::Popup_Leaderboard, {}));
}
}  // namespace

void ServicesDriver::OnCreated() {
    const double now = engine::Time::SinceStart();
    Config::RemoteValueLimits limits;
    const auto themeCount =
        static_cast<int>(Config::ConfigManager::Instance().ThemeConfigv2.ThemeItems.size());
    // The limit is at least 1: an empty theme list gives 1, and five themes give 5.
    limits.shippedThemeCount = themeCount > 0 ? themeCount : 1;
    Config::RemoteConfig::Instance().Start(now, Config::RemoteConfig::OptionsFromSettings(limits));
    Services::TrackingLog::Instance().StartWithLocalTransport(now);
    // The listeners are connected before the services start, so an event raised during the start
    // is not missed.
    ConnectOnlineServices();
    Persistence::OnlineServices::Start();
}

void ServicesDriver::ConnectOnlineServices() {
    // The hub is the boot scene's; a listener that finds it gone (the run is ending) does
    // nothing.
    loginToken_ = OnlineEvents::LoginSuccess().Subscribe([] {
        if (HEventSystem* events = HEventSystem::Instance())
            events->LoginSuccess.Raise();
    });
    profileToken_ = OnlineEvents::LoadUserProfileSuccess().Subscribe([] {
        if (HEventSystem* events = HEventSystem::Instance())
            events->LoadUserProfileSuccess.Raise();
    });
    GameServicesManager& services = GameServicesManager::Instance();
    noticeToken_ = services.OnShowNotice.Subscribe([](const Services::NoticeRequest& notice) {
        MVC::GameController::Instance().RequestShowPopupNotificaiton(
            notice.closable, notice.titleKey, notice.textKey, notice.showNoButton,
            notice.noLabelKey, notice.yesLabelKey, notice.yesAction, nullptr);
    });
    loadingToken_ = services.OnLeaderboardLoading.Subscribe([] {
        if (PopupLeaderboard* board = OpenLeaderboard())
            board->ShowLoading();
    });
    pageToken_ = services.OnShowLeaderboard.Subscribe([](const Services::LeaderboardPage& page) {
        if (PopupLeaderboard* board = OpenLeaderboard())
            board->ShowPage(page);
    });
    // A failure is shown only in a popup that is still on screen; unlike loading and page events,
    // it does not open one.
    failedToken_ = services.OnLeaderboardFailed.Subscribe([] {
        if (PopupLeaderboard* board = PopupLeaderboard::Current())
            board->ShowFailed();
    });
}

void ServicesDriver::DisconnectOnlineServices() {
    OnlineEvents::LoginSuccess().Unsubscribe(loginToken_);
    OnlineEvents::LoadUserProfileSuccess().Unsubscribe(profileToken_);
    GameServicesManager& services = GameServicesManager::Instance();
    services.OnShowNotice.Unsubscribe(noticeToken_);
    services.OnLeaderboardLoading.Unsubscribe(loadingToken_);
    services.OnShowLeaderboard.Unsubscribe(pageToken_);
    services.OnLeaderboardFailed.Unsubscribe(failedToken_);
    // Zero is the value the tokens begin with, so none refers to a removed subscription.
    loginToken_ = profileToken_ = noticeToken_ = pageToken_ = loadingToken_ = failedToken_ = 0;
}

void ServicesDriver::OnFrame() {
    const double now = engine::Time::SinceStart();
    Config::RemoteConfig::Instance().Update(now);
    Services::TrackingLog::Instance().Update(now);
    Persistence::OnlineServices::Update(now);
}

void ServicesDriver::OnPause(bool paused) {
    // Saves nothing until the profile has been loaded (the profile flows refuse, so an early
    // pause cannot replace the player's file with an empty record).
    MVC::GameModel::Instance().OnApplicationPause(paused);
}

void ServicesDriver::OnQuit() {
    // Must come first: once the application is quitting, the singleton helpers return null instead
    // of creating a missing object, so the save and the shutdown cannot bring new ones to life.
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
    // Set before the work, so a call that comes back here during the shutdown also returns at
    // once.
    shutDown_ = true;
    // Listeners go first, so nothing the services raise while stopping can open a popup.
    DisconnectOnlineServices();
    Persistence::OnlineServices::Stop();
    Config::RemoteConfig::Instance().Shutdown();
    Services::TrackingLog::Instance().Shutdown();
}

}  // namespace Morvik::Spider
