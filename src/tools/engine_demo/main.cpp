// engine-demo: a table of card-sized sprites to try the engine by hand, in a window or
// headless: scene objects on a scaled canvas, grid layouts, a clipped swipeable pager, text,
// a button, tweens, drag and drop, and sounds.
//
//   engine-demo [--size WxH] [--portrait|--landscape] [--fullscreen]
//   engine-demo --headless --screenshot demo.png [--frames 90]
//
// Headless runs play a short script (a card dropped on another, a swipe to the next page and
// back, another drop) so the screenshot shows the result of real input.
#include <charconv>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "engine/backend/headless/headless_platform.h"
#include "engine/backend/sdl2/sdl_platform.h"
#include "engine/backend/window_options.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "tools/engine_demo/demo_card.h"
#include "tools/engine_demo/demo_table.h"

namespace {

struct DemoOptions {
    engine::backend::WindowOptions window;
    bool headless = false;
    std::string screenshot;
    int frames = 90;  // when to take the screenshot (headless: also when to stop)
};

void Usage() {
    std::fprintf(stderr,
                 "usage: engine-demo [--size WxH] [--portrait|--landscape] [--fullscreen]"
                 " [--headless] [--screenshot FILE] [--frames N]\n");
}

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
            Usage();
            return std::nullopt;
        }
    }
    return options;
}

void ScriptHeadlessRun(engine::backend::HeadlessPlatform& platform, const demo::DemoTable& table) {
    const engine::ScreenInfo screen = platform.Screen();
    const float w = static_cast<float>(screen.width);
    const float swipeY = table.ScreenCentre(table.Card(15).Object()).y + 2;
    const engine::Vec2 gapLeft{w * 0.02f, swipeY}, gapRight{w * 0.98f, swipeY};
    platform.Drag(5, table.ScreenCentre(table.Card(0).Object()),
                  table.ScreenCentre(table.Card(6).Object()), 12);
    platform.Drag(30, gapRight, gapLeft, 8);
    platform.Drag(55, gapLeft, gapRight, 8);
    platform.Drag(75, table.ScreenCentre(table.Card(12).Object()),
                  table.ScreenCentre(table.Card(18).Object()), 6);
}

bool SaveScreenshot(const DemoOptions& options, engine::backend::HeadlessPlatform* headless,
                    engine::backend::SdlPlatform* window, const demo::DemoTable& table) {
    const bool saved = headless != nullptr ? headless->SaveScreenshot(options.screenshot)
                                           : window->SaveScreenshot(options.screenshot);
    if (saved) {
        std::printf("engine-demo: wrote %s (%s)\n", options.screenshot.c_str(),
                    table.Status().c_str());
    }
    return saved;
}

int Run(engine::IPlatform& platform, const DemoOptions& options,
        engine::backend::HeadlessPlatform* headless, engine::backend::SdlPlatform* window) {
    engine::Engine engine(platform);
    demo::DemoTable& table = demo::BuildDemoTable(engine.GetScene(), [&engine] { engine.Quit(); });
    if (headless != nullptr) {
        engine.RunFrame();  // lays the table out so the script can aim at the cards
        ScriptHeadlessRun(*headless, table);
    }
    if (options.screenshot.empty() && headless == nullptr) {
        engine.Run();
        return 0;
    }
    for (int frame = headless != nullptr ? 1 : 0; frame < options.frames; ++frame) {
        engine.RunFrame();
        if (engine.QuitRequested())
            return 0;
    }
    if (!options.screenshot.empty())
        return SaveScreenshot(options, headless, window, table) ? 0 : 1;
    return 0;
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
