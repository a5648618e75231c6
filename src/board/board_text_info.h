#pragma once
// BoardTextInfo: the one-line notice over the board ("Move 1 of 7", "Deal another set of
// cards", ...): fades in over 0.3 s, stays, and fades out over 0.2 s so that it is gone about
// `duration` seconds after it was asked for (at least one second).
#include <string>

#include "engine/component.h"
#include "engine/tween.h"

namespace engine {
class Text;
class OpacityGroup;
}  // namespace engine

namespace Morvik::Spider::UI {

class BoardTextInfo final : public engine::Component {
  public:
    void Bind(engine::Text& text, engine::OpacityGroup& group) {
        txtInfo_ = &text;
        canvasGroup_ = &group;
    }
    void ShowInfo(const std::string& info, float duration);
    void ForceHideInfor();
    [[nodiscard]] const std::string& Text() const;
    [[nodiscard]] float Alpha() const;

  private:
    void StopFades();
    engine::Text* txtInfo_ = nullptr;
    engine::OpacityGroup* canvasGroup_ = nullptr;
    engine::TweenHandle tweenFade_, tweenFade2_;
};

}  // namespace Morvik::Spider::UI
