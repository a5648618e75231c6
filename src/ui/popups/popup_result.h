#pragma once
// PopupResult: shown after a won game and its win cinematic. It counts this game's score, time
// and moves up beside the best result, animates the level bar across the experience of the
// win, lowers the input blocker the win raised, and leads to the next game: Continue, Replay,
// or closing it any other way (which acts as Continue). The profile button opens the profile
// over it.
//
// Data: entry 0 this game's result, entry 1 the best result before this game, entry 2 whether
// it was a daily challenge, entries 3 and 4 the level bar before and after the win's experience
// (Data::LevelInfo). The win has granted that experience already: the popup only shows it.
#include <any>
#include <string>
#include <vector>

#include "engine/ref.h"
#include "engine/scene.h"
#include "model/level_info.h"
#include "model/result_data.h"
#include "ui/popup_base.h"

namespace engine {
class Text;
}
namespace Morvik::Spider::UI {
class XButton;
}
namespace Morvik::Solitaire::Gameplay::UIs {
class LevelSliderView;
}

namespace Morvik::Spider::Popup {

class PopupResult final : public PopupBase {
  public:
    static constexpr float kCountSeconds = 0.5f;
    static constexpr float kBestDelay = 0.5f;
    static constexpr float kBarDelay = 0.5f;

    [[nodiscard]] static engine::Template MakeTemplate();
    // The model's rule for "new best" (Data::IsNewBest), the one the stored best result uses.
    [[nodiscard]] static bool IsNewBest(const Data::ResultData& now, const Data::ResultData& best);
    // "mm:ss" below an hour, "h:mm:ss" from an hour on.
    [[nodiscard]] static std::string FormatTime(int seconds);
    // A whole number with thousands separators.
    [[nodiscard]] static std::string FormatCount(int value);

    void OnCustomShow(const std::vector<std::any>& data) override;
    void OnCustomHide() override;
    void OnCustomUpdate() override;

    void ContinueClick();
    void ReplayClick();
    void AvatarClick();

    [[nodiscard]] UI::XButton* NewDealButton() const { return btnNewDeal.Get(); }
    [[nodiscard]] UI::XButton* ReplayButton() const { return btnReplay.Get(); }
    [[nodiscard]] UI::XButton* AvatarButton() const { return btnAvatar.Get(); }
    [[nodiscard]] Solitaire::Gameplay::UIs::LevelSliderView* LevelSlider() const {
        return levelSliderView.Get();
    }
    // The six figures, this game's then the best: score, time, moves.
    [[nodiscard]] std::vector<std::string> Figures() const;
    [[nodiscard]] bool ShowsNewBest() const;
    [[nodiscard]] bool IsCounting() const;

  private:
    struct Counter {
        engine::Ref<engine::Text> label;
        int from = 0, to = 0;
        bool isTime = false;
        float delay = 0;
        float elapsed = -1;  // below 0: not running
    };
    void Build();
    void ApplyLayout(bool portrait);
    void StartCount(Counter& counter, const engine::Ref<engine::Text>& label, int to, bool isTime,
                    float delay);
    void StepCounter(Counter& counter, float dt);
    void LowerBlocker();
    void StartNextGame();

    engine::Ref<engine::SceneObject> tranBoard, rectMid, trabutton;
    engine::Ref<engine::Text> _txtMyPlayScore, _txtBestPlayScore, _txtMyTimePlay, _txtBestTimePlay,
        _txtMyMoves, _txtBestMoves;
    engine::Ref<engine::Text> txtTitle_, txtNewBest_;
    std::vector<engine::Ref<engine::Text>> captions_;
    engine::Ref<UI::XButton> btnNewDeal, btnReplay, btnAvatar;
    engine::Ref<Solitaire::Gameplay::UIs::LevelSliderView> levelSliderView;
    bool _isDealNewGameClick = false;
    bool _isDailyChallenge = false;
    std::vector<Counter> counters_;
    Data::LevelInfo current_, next_;
    float barWait_ = -1;  // time until the bar animates and the blocker goes, when pending
    int layout_ = -1;     // 1 portrait, 0 landscape, -1 not yet laid out
};

}  // namespace Morvik::Spider::Popup
