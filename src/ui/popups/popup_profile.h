#pragma once
// PopupProfile: the player's profile: the level bar on top and two tabs, the titles earned by
// level (a scrolling list) and the avatars (a grid). Choosing either takes effect in the game
// model at once, refreshes every level bar and is written with the profile. The tab left open
// stays open for the next showing.
//
//   ShowTitleClick / ShowAvata   switch the tab without sound or analytics
//   OnTitleClick / OnAvataClick  the tab buttons: click sound, "ui_action_Title", switch
//   onCLose                      the back button: hides this popup
//   updateLevel                  the level bar shows the model's level (also after a cloud
//                                profile has been merged in)
#include <any>
#include <vector>

#include "engine/event.h"
#include "engine/ref.h"
#include "engine/scene.h"
#include "ui/popup_base.h"

namespace engine {
class Text;
}
namespace Morvik::Spider::UI {
class XButton;
}
namespace Morvik::Spider::Titles {
class TitlesUI;
class AvataUI;
}  // namespace Morvik::Spider::Titles
namespace Morvik::Solitaire::Gameplay::UIs {
class LevelSliderView;
}

namespace Morvik::Spider::Popup {

class PopupProfile final : public PopupBase {
  public:
    [[nodiscard]] static engine::Template MakeTemplate();

    void OnCustomShow(const std::vector<std::any>& data) override;
    void OnCustomUpdate() override;

    void LoadView();
    void ShowTitleClick();
    void ShowAvata();
    void OnTitleClick();
    void OnAvataClick();
    void onCLose();
    void updateLevel();
    void OnPortraitChange();
    void OnLandsCapeChange();

    [[nodiscard]] UI::XButton* TitleButton() const { return btnTitle.Get(); }
    [[nodiscard]] UI::XButton* AvataButton() const { return btnAvata.Get(); }
    [[nodiscard]] UI::XButton* BackButton() const { return btnBack.Get(); }
    [[nodiscard]] Titles::TitlesUI* TitleView() const { return titleView.Get(); }
    [[nodiscard]] Titles::AvataUI* AvataView() const { return avataview.Get(); }
    [[nodiscard]] Solitaire::Gameplay::UIs::LevelSliderView* LevelBar() const {
        return levelSliderView.Get();
    }
    [[nodiscard]] bool IsAvataTabOpen() const { return avataTabOpen_; }

  protected:
    void OnDestroyed() override;

  private:
    void Build();
    void ShowTabLooks();

    engine::Ref<engine::SceneObject> tranBoard, tranButtonAvata, trancontent;
    engine::Ref<UI::XButton> btnTitle, btnAvata, btnBack;
    engine::Ref<Titles::TitlesUI> titleView;
    engine::Ref<Titles::AvataUI> avataview;
    engine::Ref<Solitaire::Gameplay::UIs::LevelSliderView> levelSliderView;
    engine::Ref<engine::Text> txtHeader_;
    bool avataTabOpen_ = false;
    int layout_ = -1;
    engine::EventToken profileToken_ = 0;
};

}  // namespace Morvik::Spider::Popup
