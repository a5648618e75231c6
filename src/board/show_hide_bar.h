#pragma once
// ShowHideBar: the two tool bars of the gameplay screen. In landscape they can be slid away and
// back (the upper one up, the lower one down, 260 units, over 0.15 s); in portrait both stay.
// When enabled the bars take the layout of the current orientation, and the first press after
// that slides them.
#include "engine/component.h"

namespace engine {
class SceneObject;
}

namespace Morvik::Spider::UI {

class ShowHideBar final : public engine::Component {
  public:
    static constexpr float kHiddenY = -260;

    void Bind(engine::SceneObject& top, engine::SceneObject& bottom) {
        top_ = &top;
        bottom_ = &bottom;
    }
    void SetPortrait();
    void SetLandscape();
    void OnShowBarClick();
    [[nodiscard]] float Direction() const { return rv_; }

  protected:
    void OnEnabled() override;

  private:
    void StopTweens();
    engine::SceneObject* top_ = nullptr;
    engine::SceneObject* bottom_ = nullptr;
    float rv_ = 1;
};

}  // namespace Morvik::Spider::UI
