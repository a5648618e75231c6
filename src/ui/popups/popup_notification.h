#pragma once
// PopupNotification: the notice with a title, a text and one or two buttons (the quit question,
// the suit-count notice, the game-services messages). Its data, in order: may-close flag, title
// key, text key, show-"no" flag, "no" label key, "yes" label key, yes action, no action; the
// four texts are localisation keys looked up when shown.
//
// A button closes the notice first and then runs its action, so an action that opens another
// notice (the same instance, pushed again) finds this one gone and keeps the new one open. A tap
// on the background answers "no". A notice that may not close runs the action and stays.
#include <any>
#include <functional>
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

namespace Morvik::Spider::Popup {

class PopupNotification final : public PopupBase {
  public:
    [[nodiscard]] static engine::Template MakeTemplate();

    void OnCustomShow(const std::vector<std::any>& data) override;
    void OnCustomHide() override;

    void BntYesClick();
    void BntCloseClick();
    void BntBGClick() { BntCloseClick(); }

    [[nodiscard]] std::string Title() const;
    [[nodiscard]] std::string Context() const;
    [[nodiscard]] UI::XButton* YesButton() const { return _btnYes.Get(); }
    [[nodiscard]] UI::XButton* NoButton() const { return _btnNo.Get(); }
    [[nodiscard]] engine::SceneObject* Background() const { return background_.Get(); }

  private:
    void Build();
    void Answer(std::function<void()> action);

    engine::Ref<UI::XButton> _btnYes;
    engine::Ref<UI::XButton> _btnNo;
    std::function<void()> YesAction;
    std::function<void()> NoAction;
    engine::Ref<engine::Text> txtTitle;
    engine::Ref<engine::Text> txtContext;
    engine::Ref<engine::SceneObject> background_;
};

}  // namespace Morvik::Spider::Popup
