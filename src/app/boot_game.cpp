/*
 * Runs the game's start-up as one coroutine behind a loading screen: boot scene, remote values,
 * gameplay scene, theme pictures, then the fade-out and a resumed or new game. The waits for
 * remote values and pictures have deadlines, so start-up goes on without them. Order matters
 * because the gameplay scene installs the hooks in the shared context; calls through them check
 * for a missing hook. The loading screen stays available afterwards to cover later changes, and a
 * small separate component moves the logo when the screen changes shape.
 */
#include "app/boot_game.h"

#include "app/app_context.h"
#include "app/h_event_system.h"
#include "assets/load_asset_bundles.h"
#include "config/remote_config.h"
#include "controller/game_controller.h"
#include "controller/resume_start.h"
#include "engine/graphics.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "model/game_model.h"
#include "services/online/game_services_manager.h"

namespace Morvik::Spider {

namespace {
// The one registered BootGame, set on creation and cleared on destruction. It is a handle, not an
// owner.
engine::Ref<BootGame>& Current() {
    static engine::Ref<BootGame> current;
    return current;
}
// The remote values end their own wait after 5 s; this is only the guard for a run in which
// they were never started at all.
constexpr double kRemoteWaitGuardSeconds = 6;
constexpr float kShowLoadingFade = 0.15f;
constexpr float kShowLoadingHold = 0.7f;
}  // namespace

BootGame::BootGame(AppContext& context, Parts parts) : context_(context) {
    // Any of the parts may be null; it then stays an empty handle, and later code checks each
    // handle before using it.
    if (parts.groupFadeOut)
        _groupFadeOut = parts.groupFadeOut->Handle<engine::OpacityGroup>();
    auto handle = [](engine::SceneObject* o) {
        return o ? o->Handle() : engine::Ref<engine::SceneObject>();
    };
    AnimLoading = handle(parts.animLoading);
    NoticeText = handle(parts.noticeText);
    GameLogo = handle(parts.gameLogo);
    TxtLoading = handle(parts.txtLoading);
    BgImage = handle(parts.bgImage);
}

BootGame* BootGame::Instance() {
    return Current().Get();
}

void BootGame::OnCreated() {
    Current() = Handle<BootGame>();
    if (!context_.options.keepConsoleLog)
        engine::Log::SetEnabled(false);
}

void BootGame::OnDestroyed() {
    // Clears the entry only if it still names this object, so a late destruction cannot wipe out a
    // newer BootGame that has registered since.
    if (Current().Is(this))
        Current().Reset();
}

// A missing group counts as gone, so nobody waits for a screen that does not exist. The test is
// activity, not opacity: during the fade the screen still counts as present.
bool BootGame::IsLoadingScreenGone() const {
    const engine::OpacityGroup* group = _groupFadeOut.Get();
    return group == nullptr || !group->Object().ActiveInHierarchy();
}

void BootGame::OnFirstFrame() {
    StartSequence(IStartUp());
}

// Start times are stored by phase number, so the length of a phase is the next phase's start minus
// its own. Entering a phase again overwrites its time.
void BootGame::EnterPhase(Phase phase) {
    phase_ = phase;
    phaseStart_[static_cast<int>(phase)] = engine::Time::SinceStart();
}

engine::Sequence BootGame::IStartUp() {
    EnterPhase(Phase::LoadBootScene);
    co_await engine::Wait::Frame();
    SceneLoadOperation boot = context_.scenes.LoadSceneAsync(GetScene(), "1.BootGame");
    co_await boot;
    co_await engine::Wait::Frame();

    EnterPhase(Phase::WaitRemote);
    const double remoteGuard = engine::Time::SinceStart() + kRemoteWaitGuardSeconds;
    // Ends on whichever comes first: entered at 2 s, the guard releases it at 8 s. The flag is
    // asked again below to tell which of the two it was.
    co_await engine::Wait::Until([remoteGuard] {
        return Config::RemoteConfig::Instance().isFetchData() ||
               engine::Time::SinceStart() >= remoteGuard;
    });
    if (!Config::RemoteConfig::Instance().isFetchData())
        engine::Log::Warning("BootGame: the remote values never answered; going on without them");

    EnterPhase(Phase::LoadGameplay);
    // Done before the load so that the scene starts in the right shape. The hook may not be
    // installed yet, in which case the screen is asked directly; the choice is kept and applied
    // through the hook after the load.
    ApplyStoredOrientation();
    SceneLoadOperation gameplay = context_.scenes.LoadSceneAsync(GetScene(), "2.GamePlay");
    co_await gameplay;
    // The board's screen watcher exists now: it lays the board out for the shape the screen
    // has (the HUD keeps that shape in the model).
    if (context_.applyOrientation)
        (void)context_.applyOrientation(orientationChoice_);

    EnterPhase(Phase::WaitTheme);
    // Comes before the theme load, which takes its theme number from the model.
    MVC::GameController::Instance().RequestLoadLocalProfileUser();
    StartThemeLoad();
    const double themeDeadline = engine::Time::SinceStart() + context_.options.themeWaitSeconds;
    // The loader is looked up again on each check, so one that appears late is noticed and no old
    // pointer is kept across frames. No loader counts as not finished.
    co_await engine::Wait::Until([themeDeadline] {
        const Assets::LoadAssetBundles* loader = Assets::LoadAssetBundles::Instance();
        return (loader != nullptr && loader->doneLoading) ||
               engine::Time::SinceStart() >= themeDeadline;
    });
    const Assets::LoadAssetBundles* loader = Assets::LoadAssetBundles::Instance();
    // Three cases mean plain cards: no loader, a wait that ran out, or a finished load with
    // pictures missing. The switch below is tried even then, and its failure sets the flag too.
    themeFellBack_ = loader == nullptr || !loader->doneLoading || loader->picturesMissing;
    if (context_.selectTheme && !context_.selectTheme(MVC::GameModel::Instance().IdThemeSelected))
        themeFellBack_ = true;
    if (themeFellBack_)
        engine::Log::Warning("BootGame: theme pictures missing after the wait; plain cards");

    EnterPhase(Phase::Settle);
    co_await engine::Wait::Seconds(kSettleSeconds);
    FinishLoading();
}

void BootGame::ApplyStoredOrientation() {
    MVC::GameModel& model = MVC::GameModel::Instance();
    const int stored = model.getOri();
    engine::Screen& screen = GetScene().GetScreen();
    // A shape asked for on the command line wins for this run (the stored choice stays).
    orientationChoice_ = context_.options.portrait ? (*context_.options.portrait ? 0 : 1) : stored;
    // When the hook takes the choice the screen must not be asked a second time, so this returns.
    if (context_.applyOrientation && context_.applyOrientation(orientationChoice_))
        return;
    switch (orientationChoice_) {
        case 0:
            screen.SetOrientation(engine::Orientation::Portrait);
            break;
        case 1:
            screen.SetOrientation(engine::Orientation::Landscape);
            break;
        default:
            screen.SetOrientation(engine::Orientation::Auto);
            break;
    }
}

void BootGame::StartThemeLoad() {
    Assets::LoadAssetBundles* loader = Assets::LoadAssetBundles::Instance();
    if (loader == nullptr)
        return;
    // The gameplay scene may already have asked for its pictures; a second request would only
    // queue the same loads again.
    if (loader->doneLoading || loader->BundleLoads() > 0 || loader->BgLoadUnderWay() ||
        loader->AtlasLoadUnderWay())
        return;
    const int theme = MVC::GameModel::Instance().IdThemeSelected;
    loader->LoadBgAsset(theme);
    loader->LoadCFAsset(theme);
}

void BootGame::FinishLoading() {
    if (engine::OpacityGroup* group = _groupFadeOut.Get()) {
        // The fade can outlive this object, so its callback holds a handle and looks it up instead
        // of capturing this.
        engine::Ref<BootGame> self = Handle<BootGame>();
        engine::Tween::Fade(*group, 0, kFadeSeconds)
            .SetDelay(kFadeDelay)
            .OnComplete([self] {
                BootGame* boot = self.Get();
                if (boot == nullptr)
                    return;
                if (engine::OpacityGroup* g = boot->_groupFadeOut.Get())
                    g->Object().SetActive(false);
                if (engine::SceneObject* anim = boot->AnimLoading.Get())
                    anim->Transform().SetAnchoredPosition({0, 0});
                // These settings stay after start-up: when ShowLoading brings the group back, the
                // notice, logo and background remain hidden and the loading text is on.
                for (auto* ref : {&boot->NoticeText, &boot->GameLogo, &boot->BgImage})
                    if (engine::SceneObject* o = ref->Get())
                        o->SetActive(false);
                if (engine::SceneObject* txt = boot->TxtLoading.Get())
                    txt->SetActive(true);
            })
            .Start();
    }
    if (HEventSystem* events = HEventSystem::Instance())
        events->DoneLoading.Raise();
    // A stored game that still holds cards comes back as it was (board, history, score, deals
    // left, with any animation the save interrupted completed); otherwise a new deal starts.
    std::function<void()> showStoredBoard = context_.resumeGame;
    // Without the scene's hook the controller's own presentation draws the stored board, so
    // resuming works either way.
    if (!showStoredBoard)
        showStoredBoard = [] { MVC::GameController::Instance().Presentation().LoadUIGamePlay(); };
    resumed_ = MVC::ResumeStart::StartGame(showStoredBoard) == MVC::ResumeStart::Outcome::Resumed;
    if (themeFellBack_ && context_.showNotice)
        context_.showNotice(kThemeFallbackNotice, 3);
    // Last, the silent game-services sign-in: with no services address set it returns at once
    // without touching the network.
    Services::GameServicesManager::Instance().Activate();
    EnterPhase(Phase::Done);
}

// The callback runs when the screen is fully opaque, so the change it makes is hidden. The whole
// takes 0.15 s in, 0.7 s held and 0.15 s out, one second in all. With no group the callback still
// runs, at once.
void BootGame::ShowLoading(std::function<void()> callback) {
    engine::OpacityGroup* group = _groupFadeOut.Get();
    if (group == nullptr) {
        if (callback)
            callback();
        return;
    }
    group->Object().SetActive(true);
    engine::Ref<engine::OpacityGroup> handle = _groupFadeOut;
    engine::Tween::Fade(*group, 1, kShowLoadingFade)
        .OnComplete([handle, callback = std::move(callback)] {
            if (callback)
                callback();
            // The callback may have removed the loading screen, so the handle is looked up again
            // before fading out.
            engine::OpacityGroup* g = handle.Get();
            if (g == nullptr)
                return;
            engine::Tween::Fade(*g, 0, kShowLoadingFade)
                .SetDelay(kShowLoadingHold)
                .OnComplete([handle] {
                    if (engine::OpacityGroup* gg = handle.Get())
                        gg->Object().SetActive(false);
                })
                .Start();
        })
        .Start();
}

// ---- BootGameLayout ----

BootGameLayout::BootGameLayout(engine::SceneObject& logoObject) : logo(logoObject.Handle()) {}

void BootGameLayout::OnFirstFrame() {
    // The subscription reports later changes only, so ChangeLayout is called once below for the
    // shape the screen has now. In this listener a square screen counts as landscape.
    screenToken_ =
        GetScene().GetScreen().OnChanged.Subscribe([this](const engine::ScreenInfo& info) {
            if (info.width < info.height)
                OnPortrait();
            else
                OnLanscape();
        });
    subscribed_ = true;
    ChangeLayout();
}

void BootGameLayout::OnDestroyed() {
    // The listener captures this object and must be removed before it goes. The flag covers an
    // object destroyed before its first frame, which has no token to give back.
    if (subscribed_)
        GetScene().GetScreen().OnChanged.Unsubscribe(screenToken_);
    subscribed_ = false;
}

void BootGameLayout::ChangeLayout() {
    if (GetScene().GetScreen().IsPortrait())
        OnPortrait();
    else
        OnLanscape();
}

void BootGameLayout::OnPortrait() {
    if (engine::SceneObject* o = logo.Get())
        o->Transform().SetAnchoredPosition({0, kPortraitY});
}

void BootGameLayout::OnLanscape() {
    if (engine::SceneObject* o = logo.Get())
        o->Transform().SetAnchoredPosition({0, kLandscapeY});
}

}  // namespace Morvik::Spider
