// engine-demo: a table of card-sized sprites to try the engine's drawing, text, input and
// sound by hand, in a window or headless.
//
//   engine-demo [--size WxH] [--portrait|--landscape] [--fullscreen]
//   engine-demo --headless --screenshot demo.png [--frames 90]
//
// Headless runs play a short script (a card dragged onto another, a swipe to the next page and
// back, the button) so the screenshot shows the result of real input.
#include <charconv>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "engine/backend/headless/headless_platform.h"
#include "engine/backend/sdl2/sdl_platform.h"
#include "engine/backend/window_options.h"
#include "engine/log.h"
#include "tools/engine_demo/demo_board.h"
#include "tools/engine_demo/demo_frame.h"

namespace {

struct DemoOptions {
    engine::backend::WindowOptions window;
    bool headless = false;
    std::string screenshot;
    int frames = 90;  // when to take the screenshot (headless: also when to stop)
};

std::optional<DemoOptions> ParseDemoOptions(int argc, const char* const* argv) {
    DemoOptions options;
    options.window = engine::backend::ParseWindowOptions(argc, argv);
    options.window.title = "Spider engine demo";
    const auto& rest = options.window.rest;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == "--headless") {
            options.headless = true;
        } else if (rest[i] == "--screenshot" && i + 1 < rest.size()) {
            options.screenshot = rest[++i];
        } else if (rest[i] == "--frames" && i + 1 < rest.size()) {
            const std::string& value = rest[++i];
            auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), options.frames);
            if (error != std::errc() || end != value.data() + value.size() || options.frames < 1) {
                std::fprintf(stderr, "engine-demo: --frames needs a positive number\n");
                return std::nullopt;
            }
        } else {
            std::fprintf(stderr,
                         "usage: engine-demo [--size WxH] [--portrait|--landscape] [--fullscreen]"
                         " [--headless] [--screenshot FILE] [--frames N]\n");
            return std::nullopt;
        }
    }
    return options;
}

void ScriptHeadlessRun(engine::backend::HeadlessPlatform& platform, const demo::DemoBoard& board) {
    const engine::ScreenInfo screen = platform.Screen();
    const float w = static_cast<float>(screen.width);
    platform.Drag(5, board.CardCentre(0), board.CardCentre(6), 12);
    platform.Drag(30, {w * 0.8f, screen.height * 0.76f}, {w * 0.2f, screen.height * 0.76f}, 8);
    platform.Drag(50, {w * 0.2f, screen.height * 0.76f}, {w * 0.8f, screen.height * 0.76f}, 8);
    platform.Drag(70, board.CardCentre(12), board.CardCentre(18), 6);
}

int Run(engine::IPlatform& platform, const DemoOptions& options,
        engine::backend::HeadlessPlatform* headless, engine::backend::SdlPlatform* window) {
    demo::DemoBoard board(platform.Screen());
    if (headless != nullptr)
        ScriptHeadlessRun(*headless, board);
    for (int frame = 1;; ++frame) {
        if (demo::RunDemoFrame(platform, board) == demo::FrameResult::Quit)
            return 0;
        if (frame == options.frames && !options.screenshot.empty()) {
            const bool saved = headless != nullptr ? headless->SaveScreenshot(options.screenshot)
                                                   : window->SaveScreenshot(options.screenshot);
            if (!saved)
                return 1;
            std::printf("engine-demo: wrote %s (%s)\n", options.screenshot.c_str(),
                        board.Status().c_str());
            return 0;
        }
        if (frame == options.frames && headless != nullptr)
            return 0;
        platform.WaitForNextFrame();
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<DemoOptions> options = ParseDemoOptions(argc, argv);
    if (!options)
        return 2;
    if (!options->headless) {
        if (auto window = engine::backend::SdlPlatform::Create(options->window)) {
            return Run(*window, *options, nullptr, window.get());
        }
        if (options->screenshot.empty())
            return 1;
        engine::Log::Warning("engine-demo: no window; taking the screenshot headless");
    }
    engine::backend::HeadlessOptions headlessOptions;
    headlessOptions.screen.width = options->window.width;
    headlessOptions.screen.height = options->window.height;
    headlessOptions.screen.safeArea = {0, 0, options->window.width, options->window.height};
    headlessOptions.draw = !options->screenshot.empty();
    engine::backend::HeadlessPlatform platform(headlessOptions);
    return Run(platform, *options, &platform, nullptr);
}
