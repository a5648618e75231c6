#include "app/spider_app.h"

#include <memory>

#include "app/app_lifetime.h"
#include "app/boot_game.h"
#include "app/desktop_keys.h"
#include "app/frame_scheduler.h"
#include "app/game_manager.h"
#include "app/h_event_system.h"
#include "app/loading_screen.h"
#include "app/placeholder_board.h"
#include "app/services_driver.h"
#include "assets/load_asset_bundles.h"
#include "controller/game_controller.h"
#include "controller/headless_board_presentation.h"
#include "controller/profile_daily_year_store.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "ui/placeholder_popup.h"
#include "ui/popups/popup_screens.h"
#include "ui/popup_manager.h"
#include "ui/popup_manager_seam.h"
#include "ui/sound_manager.h"

namespace Morvik::Spider {

namespace {

struct Run {
    AppContext context;
    std::shared_ptr<FrameScheduler> scheduler = std::make_shared<FrameScheduler>();
    std::shared_ptr<MVC::IBoardPresentation> presentation;
};

std::unique_ptr<Run>& CurrentRun() {
    static std::unique_ptr<Run> run;
    return run;
}

constexpr Popup::PopupType kAllKinds[] = {
    Popup::PopupType::MessageBox,        Popup::PopupType::Popup_Result,
    Popup::PopupType::Popup_Setting,     Popup::PopupType::Popup_Menu,
    Popup::PopupType::Popup_Theme,       Popup::PopupType::Popup_DailyChallenge,
    Popup::PopupType::Popup_Notifcation, Popup::PopupType::Popup_Leaderboard,
    Popup::PopupType::Popup_HowToPlay,   Popup::PopupType::Popup_Profile,
    Popup::PopupType::ToolsAdmin};

}  // namespace

void SpiderApp::Start(engine::Engine& engine, AppOptions options) {
    Utils::AppLifetime::Reset();
    auto run = std::make_unique<Run>();
    run->context.options = options;
    run->context.engine = &engine;
    run->context.quit = [&engine] {
        Utils::AppLifetime::BeginQuit();
        engine.Quit();
    };
    run->presentation = std::make_shared<MVC::HeadlessBoardPresentation>(*run->scheduler);

    MVC::GameController::Dependencies deps;
    deps.presentation = run->presentation;
    deps.popups = std::make_shared<Popup::PopupManagerSeam>();
    deps.scheduler = run->scheduler;
    deps.yearStore = MVC::ProfileDailyYearStore::OfProfileFlows();
    deps.profileLoader = std::make_shared<MVC::GameModelProfileLoader>();
    MVC::GameController::ResetInstance(std::move(deps));

    AppContext& context = run->context;
    context.scenes.Register("1.BootGame", [](engine::Scene& scene) { BuildBootScene(scene); });
    context.scenes.Register(
        "2.GamePlay", [&context](engine::Scene& scene) { BuildGamePlayScene(scene, context); });
    CurrentRun() = std::move(run);
    BuildFirstScene(engine.GetScene(), context);
}

AppContext& SpiderApp::Context() {
    return CurrentRun()->context;
}

void SpiderApp::Shutdown() {
    CurrentRun().reset();
}

bool SpiderApp::IsBoardPlayable() {
    const BootGame* boot = BootGame::Instance();
    if (boot == nullptr || !boot->IsDone() || !boot->IsLoadingScreenGone())
        return false;
    const MVC::GameController& controller = MVC::GameController::Instance();
    return controller.IsCanHint() && controller.IsCanRedo() && controller.IsCanPause();
}

void SpiderApp::BuildFirstScene(engine::Scene& scene, AppContext& context) {
    const BootGame::Parts parts = LoadingScreen::Build(scene);
    engine::SceneObject& boot = scene.CreateObject("BootGame");
    boot.AddComponent<BootGame>(context, parts);
}

void SpiderApp::BuildBootScene(engine::Scene& scene) {
    (void)HEventSystem::Instance();
    scene.CreateObject("Services").AddComponent<ServicesDriver>();
}

void SpiderApp::BuildGamePlayScene(engine::Scene& scene, AppContext& context) {
    PlaceholderBoard::Build(scene);
    engine::SceneObject& managers = scene.CreateObject("GamePlayManagers");
    managers.AddComponent<Manager::GameManager>();
    managers.AddComponent<Sound::SoundManager>();
    auto& popups = managers.AddComponent<Popup::PopupManager>();
    for (Popup::PopupType kind : kAllKinds)
        popups.RegisterPopup(kind, Popup::PlaceholderPopup::MakeTemplate(kind));
    Popup::RegisterPopupScreens(popups);
    popups.QuitAction = [&context] {
        if (context.quit)
            context.quit();
    };
    managers.AddComponent<DesktopKeys>(context);
    (void)Assets::LoadAssetBundles::Instance();
    context.resumeGame = [] { MVC::GameController::Instance().Presentation().LoadUIGamePlay(); };
    context.showNotice = [](const std::string& text, float seconds) {
        MVC::GameController::Instance().RequestShowBoardTextInfo(text, seconds);
    };
}

}  // namespace Morvik::Spider
