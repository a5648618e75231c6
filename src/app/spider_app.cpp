/*
 * Wires one run of the game together. Start fills a process-wide Run, gives the game controller
 * its dependencies, registers the boot and gameplay scene builders and builds the first scene. The
 * other two scenes are added when the scene loader calls their builders, and the gameplay builder
 * also fills in the context's callbacks. Context and BuildGamePlayScene need a current run, so
 * they belong between Start and Shutdown.
 */
#include "app/spider_app.h"

#include <memory>

#include "app/app_lifetime.h"
#include "app/boot_game.h"
#include "app/cheat_ui.h"
#include "app/desktop_keys.h"
#include "app/game_manager.h"
#include "app/h_event_system.h"
#include "app/loading_screen.h"
#include "app/popup_clock_guard.h"
#include "app/popup_tools_admin.h"
#include "app/services_driver.h"
#include "app/tools_gameplay.h"
#include "assets/load_asset_bundles.h"
#include "board/board_presentation_view.h"
#include "cinematic/cinematic_manager.h"
#include "cinematic/cinematic_presentation.h"
#include "board/board_scene.h"
#include "board/board_sound.h"
#include "board/card_picture_source.h"
#include "board/engine_scheduler.h"
#include "board/game_play_ui.h"
#include "board/mutil_resolution.h"
#include "controller/game_controller.h"
#include "controller/profile_daily_year_store.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "services/reminders/local_push_manager_object.h"
#include "ui/placeholder_popup.h"
#include "ui/popups/popup_screens.h"
#include "ui/popup_manager.h"
#include "ui/popup_manager_seam.h"
#include "ui/sound_manager.h"

namespace Morvik::Spider {

namespace {

// The board's views play their effects through the gameplay scene's sound manager.
class BoardSound final : public UI::IBoardSound {
  public:
    void PlaySoundFx(const std::string& typeSound) override {
        // Looked up on each call, because the sound manager is added only after the board has been
        // given this object. Without a manager the sound is dropped.
        if (Sound::SoundManager* sound = Sound::SoundManager::Instance())
            sound->PlaySoundFx(typeSound);
    }
};

struct Run {
    AppContext context;
    std::shared_ptr<MVC::IScheduler> scheduler;
    std::shared_ptr<MVC::IBoardPresentation> presentation;
    BoardSound sound;
    // The card pictures of the selected theme (theme 0, then plain cards, when one fails).
    std::unique_ptr<UI::AtlasCardPictures> pictures;
};

// Empty before Start and after Shutdown.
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
    // Comes before anything is built, since a quitting state left by an earlier run would keep the
    // singletons from being created.
    Utils::AppLifetime::Reset();
    auto run = std::make_unique<Run>();
    run->context.options = options;
    run->context.engine = &engine;
    // Marks the quit before telling the engine, so singletons are no longer created while it winds
    // down. The engine is captured by reference and must outlive the run.
    run->context.quit = [&engine] {
        Utils::AppLifetime::BeginQuit();
        engine.Quit();
    };
    run->scheduler = std::make_shared<UI::EngineScheduler>(engine.GetScene().Delayed());
    // The board's views, with a won game handed to the cinematic sequencer.
    run->presentation = std::make_shared<Cinematic::CinematicPresentation>(
        std::make_shared<UI::BoardPresentationView>());
    run->pictures = std::make_unique<UI::AtlasCardPictures>(0);

    MVC::GameController::Dependencies deps;
    deps.presentation = run->presentation;
    deps.popups = std::make_shared<Popup::PopupManagerSeam>();
    deps.scheduler = run->scheduler;
    deps.clock = options.clock;
    deps.yearStore = MVC::ProfileDailyYearStore::OfProfileFlows();
    deps.profileLoader = std::make_shared<MVC::GameModelProfileLoader>();
    MVC::GameController::ResetInstance(std::move(deps));

    // Refers into the heap-allocated Run, so it stays valid when the pointer to the run is moved
    // below. The gameplay builder keeps this reference for later.
    AppContext& context = run->context;
    context.scenes.Register("1.BootGame", [](engine::Scene& scene) { BuildBootScene(scene); });
    context.scenes.Register(
        "2.GamePlay", [&context](engine::Scene& scene) { BuildGamePlayScene(scene, context); });
    // The run becomes current before any scene is built, because BuildGamePlayScene fetches it
    // from there.
    CurrentRun() = std::move(run);
    BuildFirstScene(engine.GetScene(), context);
}

AppContext& SpiderApp::Context() {
    return CurrentRun()->context;
}

void SpiderApp::Shutdown() {
    // Destroys the context too, so references obtained from Context end here.
    CurrentRun().reset();
}

// Needs a finished start-up, a loading screen that has gone, and a controller that allows hint,
// redo and pause all at once; a single refusal gives false. A missing BootGame counts as not
// playable.
bool SpiderApp::IsBoardPlayable() {
    const BootGame* boot = BootGame::Instance();
    if (boot == nullptr || !boot->IsDone() || !boot->IsLoadingScreenGone())
        return false;
    const MVC::GameController& controller = MVC::GameController::Instance();
    return controller.IsCanHint() && controller.IsCanRedo() && controller.IsCanPause();
}

void SpiderApp::BuildFirstScene(engine::Scene& scene, AppContext& context) {
    // The loading screen is built first because BootGame takes its parts on construction.
    const BootGame::Parts parts = LoadingScreen::Build(scene);
    engine::SceneObject& boot = scene.CreateObject("BootGame");
    boot.AddComponent<BootGame>(context, parts);
}

// The event hub is asked for first, so that it is there before ServicesDriver connects the
// listeners that raise its events.
void SpiderApp::BuildBootScene(engine::Scene& scene) {
    (void)HEventSystem::Instance();
    scene.CreateObject("Services").AddComponent<ServicesDriver>();
    // Evening reminders: scheduled when the game goes to the background, withdrawn on return.
    scene.CreateObject("LocalPushManager").AddComponent<Services::LocalPushManagerObject>();
}

void SpiderApp::BuildGamePlayScene(engine::Scene& scene, AppContext& context) {
    // The board is given the run's own sound and pictures, so the run must last as long as the
    // board uses them.
    Run& run = *CurrentRun();
    (void)UI::BoardScene::Build(scene, run.sound, *run.pictures);
    (void)Cinematic::CinematicManager::Build(scene);
    engine::SceneObject& managers = scene.CreateObject("GamePlayManagers");
    managers.AddComponent<Manager::GameManager>();
    managers.AddComponent<Sound::SoundManager>();
    auto& popups = managers.AddComponent<Popup::PopupManager>();
    // Each listed kind gets a placeholder first, and the actual screens are registered afterwards.
    // ToolsAdmin is in the list as well, so outside a developer run it has just the placeholder.
    for (Popup::PopupType kind : kAllKinds)
        popups.RegisterPopup(kind, Popup::PlaceholderPopup::MakeTemplate(kind));
    Popup::RegisterPopupScreens(popups);
    popups.QuitAction = [&context] {
        if (context.quit)
            context.quit();
    };
    if (context.options.developer) {
        // The developer panels exist only in a --developer run.
        managers.AddComponent<Tools::ToolsGameplay>();
        popups.RegisterPopup(Popup::PopupType::ToolsAdmin, Tools::PopupToolsAdmin::MakeTemplate());
        (void)Tools::CheatUI::Build(scene.CreateObject("CheatUI"));
    }
    managers.AddComponent<DesktopKeys>(context);
    managers.AddComponent<PopupClockGuard>();
    (void)Assets::LoadAssetBundles::Instance();
    // The callback finds the HUD when it is called instead of holding a pointer, and does nothing
    // if there is none.
    context.resumeGame = [] {
        if (UI::GamePlayUI* hud = UI::GamePlayUI::Instance())
            hud->ResumeGame();
    };
    // A plain pointer to pictures that the run owns. The callback is stored in the same run's
    // context, so a copy of it must not be used after Shutdown.
    UI::AtlasCardPictures* pictures = run.pictures.get();
    context.selectTheme = [pictures](int theme) { return pictures->SelectTheme(theme); };
    // The result tells the caller whether a watcher was there to take the orientation; false means
    // nothing was applied.
    context.applyOrientation = [](int oriId) {
        if (UI::MutilResolution* watcher = UI::MutilResolution::Instance()) {
            watcher->InitOri(oriId);
            return true;
        }
        return false;
    };
    context.showNotice = [](const std::string& text, float seconds) {
        MVC::GameController::Instance().RequestShowBoardTextInfo(text, seconds);
    };
}

}  // namespace Morvik::Spider
