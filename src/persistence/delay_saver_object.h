#pragma once
// DelaySaverObject: the scene's side of a DelaySaver. It checks the pending save every frame and
// forwards the application's pause and quit notifications, so a postponed save is written when
// the player leaves the game.
#include "engine/component.h"
#include "persistence/delay_saver.h"

namespace ZUserData {

class DelaySaverObject final : public engine::Component {
  public:
    // The saver must outlive the component (its owner destroys the object first).
    explicit DelaySaverObject(DelaySaver& saver) : saver_(saver) {}

  protected:
    void OnFrame() override { saver_.Update(); }
    void OnPause(bool paused) override { saver_.OnApplicationPause(paused); }
    void OnQuit() override { saver_.OnApplicationQuit(); }

  private:
    DelaySaver& saver_;
};

}  // namespace ZUserData
