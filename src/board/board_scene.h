#pragma once
// BoardScene: builds the gameplay board into a scene: the gameplay canvas with its background,
// counters bar, board notice strip, tableau, stock and foundation corners, button bar, drag and
// effect layers and the full-screen input blocker; the card pool; and the HUD wired to them.
//
//   BoardScene::Build(scene, sound, pictures)  call once per gameplay scene; the controller's
//   presentation is then a BoardPresentationView (see board_presentation_view.h).
#include "engine/math.h"

namespace engine {
class Scene;
}

namespace Morvik::Spider::UI {

class GamePlayUI;
class PoolManager;
class IBoardSound;
class ICardPictureSource;

class BoardScene {
  public:
    static constexpr engine::Vec2 kCardSize{100, 140};
    struct Built {
        GamePlayUI* hud = nullptr;
        PoolManager* pool = nullptr;
    };
    // `sound` and `pictures` must outlive the scene.
    static Built Build(engine::Scene& scene, IBoardSound& sound, ICardPictureSource& pictures);
};

}  // namespace Morvik::Spider::UI
