#pragma once
// PopupSetting: the settings the player can change during a game: the number of suits (used
// from the next deal, with a notice saying so), sound, left-handed layout, restricted dealing
// and the screen orientation; it also leads to the how-to-play pages and the profile, and
// shows the level bar. Every switch stores its value in the game model at once and tells the
// listeners (the sound manager, the board's layout); the popup only mirrors the stored state.
#include <any>
#include <string>
#include <vector>

#include "engine/ref.h"
#include "engine/scene.h"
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

class PopupSetting final : public PopupBase {
  public:
    [[nodiscard]] static engine::Template MakeTemplate();

    void OnCustomShow(const std::vector<std::any>& data) override;
    void OnCustomUpdate() override;

    void OnTypeMapClick(int type);
    void OnSoundClick();
    void OnLeftHandedClick();
    void OnUnrestrictedDealClick();
    void OnOrientationClick(int id);
    void OnGuideClick();
    void OnAvatarClick();
    void OnLeaderboardClick();
    void onCLose();

    [[nodiscard]] UI::XButton* SuitButton(int type) const;
    [[nodiscard]] UI::XButton* SoundButton() const { return btnSound.Get(); }
    [[nodiscard]] UI::XButton* LeftHandedButton() const { return btnLeftHanded.Get(); }
    [[nodiscard]] UI::XButton* DealButton() const { return btnUnrestrictedDeal.Get(); }
    [[nodiscard]] UI::XButton* OrientationButton(int id) const;
    [[nodiscard]] UI::XButton* GuideButton() const { return btnGuide.Get(); }
    [[nodiscard]] UI::XButton* BackButton() const { return btnBack.Get(); }
    [[nodiscard]] UI::XButton* LeaderboardButton() const { return btnLeaderboard.Get(); }
    // The level bar (tests read the name and title it shows).
    [[nodiscard]] Solitaire::Gameplay::UIs::LevelSliderView* LevelBar() const {
        return levelSliderView.Get();
    }
    // The suit count whose button shows as chosen.
    [[nodiscard]] int SelectedSuits() const { return _typeMap; }

  private:
    void Build();
    void Refresh();
    void ShowSwitch(UI::XButton& button, bool on);
    void ApplyLayout(bool portrait);

    engine::Ref<engine::SceneObject> tranBoard;
    engine::Ref<UI::XButton> btnCardTypeOne, btnCardTypeTwo, btnCardTypeFour;
    engine::Ref<UI::XButton> btnSound, btnLeftHanded, btnUnrestrictedDeal;
    engine::Ref<UI::XButton> btnOrientationPortrait, btnOrientationLandscape, btnOrientationAuto;
    engine::Ref<UI::XButton> btnGuide, btnAvatar, btnBack;
    engine::Ref<UI::XButton> btnLeaderboard;
    std::vector<std::pair<engine::Ref<engine::Text>, std::string>> labels_;
    engine::Ref<Solitaire::Gameplay::UIs::LevelSliderView> levelSliderView;
    int _typeMap = 1;
    int layout_ = -1;
};

}  // namespace Morvik::Spider::Popup
