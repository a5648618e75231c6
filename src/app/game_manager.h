#pragma once
// GameManager: the gameplay scene's clock keeper. The engine has one pointer and a fixed 60
// frames per second target, which is what this object asks for when it is created; every frame
// it adds the frame's duration to the player's total play time.
#include "engine/component.h"

namespace Morvik::Spider::Manager {

class GameManager final : public engine::Component {
  public:
    static inline GameManager* Instance = nullptr;  // nothing assigns it

  protected:
    void OnCreated() override;
    void OnFrame() override;
};

}  // namespace Morvik::Spider::Manager
