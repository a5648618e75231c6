#pragma once
// PopupBase: the base of every popup. The manager shows it (OnCustomShow with the popup's data)
// and hides it (OnCustomHide, after a fade when it leaves by fading). Popups fade themselves in
// when shown; while a fade runs the popup catches the pointer but takes no input, so nothing
// beneath it and nothing in it reacts to a press during its opening.
#include <any>
#include <functional>
#include <vector>

#include "controller/popup_manager.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/tween.h"

namespace engine {
class OpacityGroup;
}

namespace Morvik::Spider::Popup {

enum class TypeAnim { None = 0, FadeIn = 1, FadeOut = 2, ZoomIn = 3, ZoomOut = 4 };

class PopupBase : public engine::Component {
  public:
    static constexpr float kFadeInSeconds = 0.2f;
    static constexpr float kFadeOutSeconds = 0.2f;

    PopupType popupType = PopupType::MessageBox;
    bool isCanClose = true;
    TypeAnim AnimDissapear = TypeAnim::FadeOut;

    void SetCanvasGroup(engine::OpacityGroup* group);
    [[nodiscard]] engine::OpacityGroup* CanvasGroup() const { return canvasGroup.Get(); }

    void FadeIn(float timeFade, std::function<void()> onCompleted = {});
    void FadeOut(std::function<void()> onCompleted = {});
    [[nodiscard]] bool IsFading() const { return _tweenFade.IsActive(); }

    virtual void OnCustomAwake() {}
    virtual void OnCustomStart() {}
    virtual void OnCustomUpdate() {}
    virtual void OnCustomRepair(const std::vector<std::any>& /*data*/) {}
    virtual void OnCustomShow(const std::vector<std::any>& /*data*/) {}
    virtual void OnCustomHide() {}

  protected:
    void OnCreated() override;
    void OnFirstFrame() override { OnCustomStart(); }
    void OnFrame() override { OnCustomUpdate(); }

  private:
    engine::Ref<engine::OpacityGroup> canvasGroup;
    engine::TweenHandle _tweenFade;
};

}  // namespace Morvik::Spider::Popup
