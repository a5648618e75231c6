#pragma once
// LevelSliderView: the level bar shown on the result, settings and profile popups: the level,
// the selected title, the experience within the level as a filled bar and as "exp/required",
// and a marker for a newly earned title.
//
//   Build(parent, size)     makes the bar's parts under `parent`
//   SetSlider(level)        shows a (level, exp, required) triple at once ("MAX" at the top)
//   TweenSlider(last, now, gain)   animates a gain over 2.75 s, across one level-up
//   UpdateSliderView / UpdateNoti  title and new-title marker from the game model
//
// The animation is stepped by the frame loop: each step of the gain is a segment with its own
// fill and number ranges, so a level-up is "fill to the end, reset, fill to the new value".
#include <deque>
#include <functional>
#include <string>

#include "engine/component.h"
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

    void Build(engine::Vec2 size);

    void SetSlider(const Spider::Data::LevelInfo& lastLevel);
    void TweenSlider(const Spider::Data::LevelInfo& lastLevel,
                     const Spider::Data::LevelInfo& currentLevel, int exp);
    void UpdateSliderView();
    void UpdateNoti();
    void ChangeLvText();

    [[nodiscard]] bool IsAnimating() const { return !segments_.empty(); }
    [[nodiscard]] int CurrentLevel() const { return currentlv; }
    [[nodiscard]] float Fill() const;
    [[nodiscard]] std::string LevelText() const;
    [[nodiscard]] std::string ExpText() const;
    [[nodiscard]] std::string TitleText() const;
    [[nodiscard]] bool IsMarkerShown() const;

  protected:
    void OnFrame() override;

  private:
    struct Segment {
        float seconds = 0;
        float fillFrom = 0, fillTo = 0;
        int from = 0, to = 0, max = 0;
        std::function<void()> onEnd;
        float elapsed = 0;
    };
    void changeLvTextAnim(int level);
    void ShowAnimTitle();
    void WriteExp(int value, int max);
    [[nodiscard]] static int MaxLevel();

    engine::Ref<engine::Text> lvText;
    engine::Ref<engine::Text> expText;
    engine::Ref<engine::Text> txtTitle;
    engine::Ref<engine::UiImage> fillImage;
    engine::Ref<engine::SceneObject> AvatarNoti;
    int currentlv = 1;
    std::deque<Segment> segments_;
    float popSeconds_ = -1;  // time left of the level text's pop, when it runs
    float titleDelay_ = -1;  // time until the bar shows its new title, when one is due
};

}  // namespace Morvik::Solitaire::Gameplay::UIs
