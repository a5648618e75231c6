#pragma once
// SpiderApp: the game in an engine. Start installs the controller's collaborators (popup
// manager, profile store, frame-driven scheduler and the board's presentation), registers the
// two scenes and builds the first one: the loading screen and the start-up object.
//
//   Start(engine, options)   call once per engine, before its first frame
//   Context()                the run's shared state
//   IsBoardPlayable()        start-up has ended and the board takes input
//   Shutdown()               forgets the run (the engine must be destroyed first or next)
#include "app/app_context.h"

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace Morvik::Spider {

class SpiderApp {
  public:
    static void Start(engine::Engine& engine, AppOptions options = {});
    [[nodiscard]] static AppContext& Context();
    [[nodiscard]] static bool IsBoardPlayable();
    static void Shutdown();

    // The scene builders (public for tests that build one scene alone).
    static void BuildFirstScene(engine::Scene& scene, AppContext& context);
    static void BuildBootScene(engine::Scene& scene);
    static void BuildGamePlayScene(engine::Scene& scene, AppContext& context);
};

}  // namespace Morvik::Spider
