#pragma once
// HudButton: one action button of the gameplay HUD: a rounded plate with an icon and a caption.
// Presses go to `OnPressed`; a non-interactable button catches the pointer and does nothing.
#include <functional>

#include "engine/component.h"
#include "engine/input.h"

namespace Morvik::Spider::UI {

class HudButton final : public engine::Component, public engine::IPointerClickHandler {
  public:
    std::function<void()> OnPressed;
    bool Interactable = true;
    void OnPointerClick(const engine::PointerData&) override {
        if (Interactable && OnPressed)
            OnPressed();
    }
};

}  // namespace Morvik::Spider::UI
