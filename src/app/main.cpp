// spider: the game.
//
//   spider [--size WxH] [--portrait|--landscape] [--fullscreen] [--data-dir DIR] [--log]
//          [--developer]   (F9 the admin panel, F10 the cheat panel, W a board one move from
//                           winning)
//   spider --headless [--screenshot FILE] [--size WxH] ...
//
// Without --headless the game opens an SDL2 window. A headless run with --screenshot plays the
// start-up until the first deal is on the board and takes input, writes the PNG and exits; a
// headless run without it runs until the game quits.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/boot_game.h"
#include "app/spider_app.h"
#include "engine/backend/headless/headless_platform.h"
#include "engine/backend/sdl2/sdl_platform.h"
#include "engine/backend/window_options.h"
#include "engine/data_folder.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "engine/time.h"

namespace {

// What the command line asked for, split by who uses it: window goes to the platform, app to the
// game, and the rest is read here. An empty screenshot name means no picture is wanted.
struct GameOptions {
    engine::backend::WindowOptions window;
    Morvik::Spider::AppOptions app;
    bool headless = false;
    std::string screenshot;
    std::optional<std::string> dataDir;
};

constexpr const char* kUsage =
    "usage: spider [--size WxH] [--portrait|--landscape] [--fullscreen] [--data-dir DIR]"
    " [--log] [--developer] [--headless] [--screenshot FILE]\n";
// A headless screenshot run gives up after this much game time.
constexpr double kScreenshotLimitSeconds = 40;
// Frames the board must stay playable before the picture is taken (the last glides settle).
constexpr int kSettleFrames = 30;

// An empty result means a message has already been printed and the program must stop without
// starting the game.
std::optional<GameOptions> Parse(int argc, char** argv) {
    GameOptions options;
    options.window = engine::backend::ParseWindowOptions(argc, argv);
    // The orientation flags are read from the full argument list, apart from the leftovers handled
    // below. When both are given the later one wins; when neither is given the app option keeps
    // its default.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--portrait")
            options.app.portrait = true;
        else if (arg == "--landscape")
            options.app.portrait = false;
    }
    const auto& rest = options.window.rest;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == "--headless") {
            options.headless = true;
        } else if (rest[i] == "--log") {
            options.app.keepConsoleLog = true;
        } else if (rest[i] == "--developer") {
            options.app.developer = true;
        } else if (rest[i] == "--screenshot" && i + 1 < rest.size()) {
            // The value is taken together with its flag, and the extra step of i keeps it from
            // being read as an option. A flag in last place has no value, fails the length check
            // and ends in the unknown option branch.
            options.screenshot = rest[++i];
        } else if (rest[i] == "--data-dir" && i + 1 < rest.size()) {
            options.dataDir = rest[++i];
        } else if (rest[i] == "--help" || rest[i] == "-h") {
            std::fputs(kUsage, stdout);
            return std::nullopt;
        } else {
            std::fprintf(stderr, "spider: unknown option %s\n%s", rest[i].c_str(), kUsage);
            return std::nullopt;
        }
    }
    return options;
}

// The order matters: the folder is set first because the log file's name is built from it and the
// settings are kept in it. It must run before the engine and the game start, so that they find
// both ready.
void PrepareDataFolder(const GameOptions& options) {
    engine::DataFolder::SetPath(engine::DataFolder::Resolve(options.dataDir));
    engine::Log::SetLogFile(engine::DataFolder::Path() + "/spider.log");
    engine::InstallSettingsInDataFolder();
}

int RunHeadless(const GameOptions& options) {
    engine::backend::HeadlessOptions headless;
    headless.screen.width = options.window.width;
    headless.screen.height = options.window.height;
    headless.screen.safeArea = {0, 0, options.window.width, options.window.height};
    // Drawing is switched on only when a picture is wanted; a plain headless run needs no pixels.
    headless.draw = !options.screenshot.empty();
    engine::backend::HeadlessPlatform platform(headless);
    // Declared after the platform, so it is destroyed first and never outlives the platform it was
    // given.
    engine::Engine engine(platform);
    Morvik::Spider::SpiderApp::Start(engine, options.app);
    if (options.screenshot.empty()) {
        engine.Run();
        return 0;
    }
    int playableFrames = 0;
    while (!engine.QuitRequested() && engine::Time::SinceStart() < kScreenshotLimitSeconds) {
        engine.RunFrame();
        // The count is of frames in a row. After 29 playable frames a single unplayable one sets
        // it back to 0, and another 30 are needed, half a second at 60 frames per second.
        playableFrames = Morvik::Spider::SpiderApp::IsBoardPlayable() ? playableFrames + 1 : 0;
        if (playableFrames >= kSettleFrames)
            break;
        platform.WaitForNextFrame();
    }
    // Reached by the time limit or an early quit. The number printed is the position in
    // BootGame::Phase, for example 4 for WaitTheme, or -1 when there is no BootGame. The picture
    // is still written, to show where the start-up stopped.
    if (playableFrames < kSettleFrames) {
        const auto* boot = Morvik::Spider::BootGame::Instance();
        std::fprintf(stderr,
                     "spider: the board did not become playable (start-up phase %d); picture "
                     "taken anyway\n",
                     boot ? static_cast<int>(boot->CurrentPhase()) : -1);
    }
    if (!platform.SaveScreenshot(options.screenshot))
        return 1;
    std::printf("spider: wrote %s\n", options.screenshot.c_str());
    // The status is 0 only when the picture was saved and the board had settled, so a script can
    // tell a good picture from one taken after giving up.
    return playableFrames >= kSettleFrames ? 0 : 1;
}

// Works like the headless run, but on a real window. The status of a screenshot run here says only
// whether the picture was saved.
int RunWindow(const GameOptions& options, engine::backend::SdlPlatform& window) {
    engine::Engine engine(window);
    Morvik::Spider::AppOptions app = options.app;
    // Set on a copy, since the options are const. It tells DesktopKeys that the window itself
    // turns and switches full screen, so a key press is not acted on twice.
    app.windowHandlesShapeKeys = true;
    Morvik::Spider::SpiderApp::Start(engine, app);
    if (options.screenshot.empty()) {
        engine.Run();
        return 0;
    }
    int playableFrames = 0;
    while (!engine.QuitRequested() && engine::Time::SinceStart() < kScreenshotLimitSeconds) {
        engine.RunFrame();
        playableFrames = Morvik::Spider::SpiderApp::IsBoardPlayable() ? playableFrames + 1 : 0;
        if (playableFrames >= kSettleFrames)
            break;
        // Waits only after the check for a settled board, so the last frame goes straight to the
        // screenshot.
        window.WaitForNextFrame();
    }
    return window.SaveScreenshot(options.screenshot) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<GameOptions> options = Parse(argc, argv);
    // Status 2 marks a run that ended at the command line, apart from 1 for a failure later on.
    if (!options)
        return 2;
    PrepareDataFolder(*options);
    int result = 0;
    if (!options->headless) {
        // Without a window, a screenshot run falls through to the headless path below, while a
        // normal game stops with an error. That early return needs no Shutdown, because the game
        // was never started.
        if (auto window = engine::backend::SdlPlatform::Create(options->window)) {
            result = RunWindow(*options, *window);
            // The engine is local to RunWindow and already destroyed here, so Shutdown must not
            // rely on it. The window itself lives until this block is left.
            Morvik::Spider::SpiderApp::Shutdown();
            return result;
        }
        if (options->screenshot.empty()) {
            std::fprintf(stderr, "spider: no window could be opened (try --headless)\n");
            return 1;
        }
        engine::Log::Warning("spider: no window; taking the screenshot headless");
    }
    result = RunHeadless(*options);
    Morvik::Spider::SpiderApp::Shutdown();
    return result;
}
