#pragma once
// LevelSliderView: the level bar shown on the result, settings and profile popups: the avatar,
// the level, the selected title, the experience within the level as a filled bar and as
// "exp/required", and a marker for a newly earned title.
//
//   Build(size)             makes the bar's parts under its object, in the wide layout
//   OnPortrait / OnLanscape the wide layout (a row) or the stacked one (the profile popup's
//                           narrow column in landscape); the other popups keep the row
//   SetSlider(level)        shows a (level, exp, required) triple at once ("MAX" at the top)
//   TweenSlider(last, now, gain)   animates a gain over 2.75 s, across one level-up
//   UpdateSliderView        title and avatar from the game model; also when either is chosen
//   UpdateNoti              the new-title marker: hidden, or scaled in over 0.5 s
//   updateUserName          the signed-in player's game-services name (hidden while signed
//                           out, so a guest's bar is not labelled "Guest")
//
// The animation is stepped by the frame loop: each step of the gain is a segment with its own
// fill and number ranges, so a level-up is "fill to the end, reset, fill to the new value". A
// level-up that reaches a title shows it 1 s later, cross-faded unless the player has chosen a
// title by hand.
#include <deque>
#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "model/level_info.h"

namespace engine {
class Text;
class UiImage;
class SceneObject;
}  // namespace engine

namespace Morvik::Solitaire::Gameplay::UIs {

class LevelSliderView final : public engine::Component {
  public:
    static constexpr float kGainSeconds = 2.75f;
    static constexpr float kTitleWait = 1.5f;
    static constexpr float kTitleFadeOut = 0.75f;
    static constexpr float kTitleFadeIn = 1.0f;
    static constexpr float kMarkerSeconds = 0.5f;

    void Build(engine::Vec2 size);
    void OnPortrait();
    void OnLanscape();

    void SetSlider(const Spider::Data::LevelInfo& lastLevel);
    void TweenSlider(const Spider::Data::LevelInfo& lastLevel,
                     const Spider::Data::LevelInfo& currentLevel, int exp);
    void UpdateSliderView();
    void UpdateNoti();
    void ChangeLvText();
    void ShowAnimTitle();
    void updateUserName();

    [[nodiscard]] bool IsAnimating() const { return !segments_.empty(); }
    [[nodiscard]] bool IsTitleFading() const { return titleFade_ != TitleFade::None; }
    [[nodiscard]] int CurrentLevel() const { return currentlv; }
    [[nodiscard]] float Fill() const;
    [[nodiscard]] std::string LevelText() const;
    [[nodiscard]] std::string ExpText() const;
    [[nodiscard]] std::string TitleText() const;
    [[nodiscard]] float TitleAlpha() const;
    [[nodiscard]] bool IsMarkerShown() const;
    [[nodiscard]] float MarkerScale() const;
    [[nodiscard]] const std::string& AvatarName() const { return avatarName_; }
    // The name shown, empty while it is hidden.
    [[nodiscard]] std::string UserName() const;

  protected:
    void OnEnabled() override;
    void OnFrame() override;
    void OnDestroyed() override;

  private:
    struct Segment {
        float seconds = 0;
        float fillFrom = 0, fillTo = 0;
        int from = 0, to = 0, max = 0;
        std::function<void()> onEnd;
        float elapsed = 0;
    };
    enum class TitleFade { None, Wait, Out, In };
    void changeLvTextAnim(int level);
    void WriteExp(int value, int max);
    void SetTitleAlpha(float alpha);
    void StepTitleFade(float dt);
    [[nodiscard]] static int MaxLevel();
    // The selected title's name in the player's language.
    [[nodiscard]] static std::string SelectedTitleName();

    engine::Ref<engine::Text> lvText;
    engine::Ref<engine::Text> expText;
    engine::Ref<engine::Text> txtTitle;
    engine::Ref<engine::Text> UserNameText;
    engine::Ref<engine::UiImage> fillImage;
    engine::Ref<engine::UiImage> avata;
    engine::Ref<engine::SceneObject> AvatarNoti;
    engine::Ref<engine::SceneObject> track_;
    int currentlv = 1;
    engine::Vec2 size_{900, 160};
    std::string avatarName_;
    std::deque<Segment> segments_;
    float popSeconds_ = -1;     // time left of the level text's pop, when it runs
    float titleDelay_ = -1;     // time until the bar shows its new title, when one is due
    float markerSeconds_ = -1;  // time into the marker's scale-in, when it runs
    TitleFade titleFade_ = TitleFade::None;
    float titleFadeTime_ = 0;
    engine::EventToken titleToken_ = 0, avatarToken_ = 0, languageToken_ = 0, loginToken_ = 0;
};

}  // namespace Morvik::Solitaire::Gameplay::UIs
