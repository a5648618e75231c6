#pragma once
// BootGame: brings the game from its first frame to a playable board.
//
// Start-up, one timed sequence:
//   1. one frame; the boot scene "1.BootGame" is loaded (the loading screen stays)
//   2. one frame; wait for the remote values (at most their fallback time, 5 s)
//   3. the stored orientation is applied; the gameplay scene "2.GamePlay" is loaded
//   4. the profile is loaded; wait for the theme pictures (bounded: a theme that cannot load
//      falls back to theme 0, and when nothing loads the game goes on with plain cards and a
//      notice)
//   5. 0.1 s; the loading screen fades out (0.3 s after 0.1 s); in the same frame the end of
//      loading is announced, the stored game resumes (when its board still holds cards) or a
//      new deal starts, and last the silent game-services sign-in begins (Activate with no
//      callback).
//
// It switches the console log off when created (warnings and errors still reach the log file).
#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/sequence.h"

namespace engine {
class OpacityGroup;
class SceneObject;
class Text;
}  // namespace engine

namespace Morvik::Spider {

struct AppContext;

class BootGame final : public engine::Component {
  public:
    enum class Phase {
        NotStarted,
        LoadBootScene,
        WaitRemote,
        LoadGameplay,
        WaitTheme,
        Settle,
        Done,
    };
    static constexpr double kSettleSeconds = 0.1;
    static constexpr float kFadeDelay = 0.1f;
    static constexpr float kFadeSeconds = 0.3f;
    static constexpr const char* kThemeFallbackNotice =
        "Theme pictures could not be loaded; plain cards shown";

    struct Parts {
        engine::OpacityGroup* groupFadeOut = nullptr;
        engine::SceneObject* animLoading = nullptr;
        engine::SceneObject* noticeText = nullptr;
        engine::SceneObject* gameLogo = nullptr;
        engine::SceneObject* txtLoading = nullptr;
        engine::SceneObject* bgImage = nullptr;
    };
    BootGame(AppContext& context, Parts parts);

    [[nodiscard]] static BootGame* Instance();
    [[nodiscard]] Phase CurrentPhase() const { return phase_; }
    [[nodiscard]] bool IsDone() const { return phase_ == Phase::Done; }
    // The loading screen has faded out and no longer covers the board.
    [[nodiscard]] bool IsLoadingScreenGone() const;
    // What the start-up decided: resumed a stored game, or dealt a new one.
    [[nodiscard]] bool Resumed() const { return resumed_; }
    // Whether the theme wait ran out or ended without pictures.
    [[nodiscard]] bool ThemeFellBack() const { return themeFellBack_; }
    // Game time (seconds) at which each phase began, for diagnostics and tests.
    [[nodiscard]] double PhaseStart(Phase phase) const {
        return phaseStart_[static_cast<int>(phase)];
    }

    // Shows the loading group briefly around `callback` (fade in 0.15 s, callback, 0.7 s,
    // fade out 0.15 s).
    void ShowLoading(std::function<void()> callback);

  protected:
    void OnCreated() override;
    void OnFirstFrame() override;
    void OnDestroyed() override;

  private:
    engine::Sequence IStartUp();
    void ApplyStoredOrientation();
    void StartThemeLoad();
    void FinishLoading();
    void EnterPhase(Phase phase);

    AppContext& context_;
    engine::Ref<engine::OpacityGroup> _groupFadeOut;
    engine::Ref<engine::SceneObject> AnimLoading, NoticeText, GameLogo, TxtLoading, BgImage;
    Phase phase_ = Phase::NotStarted;
    double phaseStart_[7] = {-1, -1, -1, -1, -1, -1, -1};
    bool resumed_ = false;
    bool themeFellBack_ = false;
    int orientationChoice_ = 0;  // 0 portrait, 1 landscape, 2 either
};

// BootGameLayout: the loading screen's logo sits higher on a tall screen than on a wide one.
class BootGameLayout final : public engine::Component {
  public:
    static constexpr float kPortraitY = 325;
    static constexpr float kLandscapeY = 200;
    explicit BootGameLayout(engine::SceneObject& logo);
    void ChangeLayout();
    void OnPortrait();
    void OnLanscape();

  protected:
    void OnFirstFrame() override;
    void OnDestroyed() override;

  private:
    engine::Ref<engine::SceneObject> logo;
    std::uint64_t screenToken_ = 0;
    bool subscribed_ = false;
};

}  // namespace Morvik::Spider
