#pragma once
// PopupClockGuard: the game clock stands still while a popup is open. The HUD advances the
// result's time every frame of a started game; while the popup stack is not empty this takes
// the same frame's time back off, so whichever of the two runs first in a frame, the clock does
// not move. (A stand-in until the HUD asks the popup stack itself.)
#include "engine/component.h"

namespace Morvik::Spider {

class PopupClockGuard final : public engine::Component {
  protected:
    void OnFrame() override;
};

}  // namespace Morvik::Spider
