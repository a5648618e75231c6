#pragma once
// PopupMenu: the game menu the HUD's pause button opens: new deal, replay, daily challenges and
// close. Leaving the game in progress reports it as abandoned; a new deal counts a loss only
// for a board that is neither won nor a daily challenge.
#include <any>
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

namespace Morvik::Spider::Popup {

class PopupMenu final : public PopupBase {
  public:
    [[nodiscard]] static engine::Template MakeTemplate();

    void OnCustomShow(const std::vector<std::any>& data) override;
    void OnCustomHide() override;
    void OnCustomUpdate() override;
    void closeClick();
    void replayClick();
    void newDealClick();
    void dailyChallengeClick();

    [[nodiscard]] UI::XButton* CloseButton() const { return btnClose.Get(); }
    [[nodiscard]] UI::XButton* NewDealButton() const { return btnNewDeal.Get(); }
    [[nodiscard]] UI::XButton* ReplayButton() const { return btnReplay.Get(); }
    [[nodiscard]] UI::XButton* DailyChallengeButton() const { return btnDailyChallenge.Get(); }

  private:
    void Build();
    void RefreshTexts();
    void CloseSelf();

    engine::Ref<UI::XButton> btnClose;
    engine::Ref<UI::XButton> btnNewDeal;
    engine::Ref<UI::XButton> btnReplay;
    engine::Ref<UI::XButton> btnDailyChallenge;
    engine::Ref<engine::Text> title_;
    engine::Ref<engine::SceneObject> panel_;
};

}  // namespace Morvik::Spider::Popup
