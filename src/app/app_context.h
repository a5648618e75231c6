#pragma once
// AppContext: what the start-up sequence and the gameplay scene share for one run of the game:
// the run's options, the scene builders, and the hooks the gameplay scene installs (how to
// resume a stored game, how to show a notice on the board).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/scene_loader.h"
#include "controller/clock.h"

namespace engine {
class Engine;
}

namespace Morvik::Spider {

struct AppOptions {
    // Console log lines stay on (the game switches them off at start; the log file always
    // receives warnings and errors).
    bool keepConsoleLog = false;
    // An orientation asked for on the command line wins over the stored one.
    std::optional<bool> portrait;
    // The longest start-up waits for the theme pictures before it goes on with plain cards.
    double themeWaitSeconds = 20;
    // The desktop window turns itself on O and switches full screen on F11; elsewhere the game
    // asks the platform.
    bool windowHandlesShapeKeys = false;
    // Where the controller reads today; the local clock when unset (tests stand on a chosen day).
    std::shared_ptr<MVC::IClock> clock;
    // The developer panels (admin popup, cheat panel, near-win board) and their keys exist
    // only in a run started with --developer.
    bool developer = false;
};

struct AppContext {
    AppOptions options;
    SceneLoader scenes;
    engine::Engine* engine = nullptr;
    // Installed by the gameplay scene.
    std::function<void()> resumeGame;
    std::function<void(const std::string&, float)> showNotice;
    // Switches the board's card pictures to a theme; false when it could not be loaded.
    std::function<bool(int)> selectTheme;
    // Applies a stored orientation choice through the board's screen watcher; false when there
    // is none (the screen is then asked directly).
    std::function<bool(int)> applyOrientation;
    // Ends the run (the engine's quit).
    std::function<void()> quit;
};

}  // namespace Morvik::Spider
