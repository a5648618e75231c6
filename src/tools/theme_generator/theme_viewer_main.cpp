// theme-viewer: draws a phone-sized board of every theme in a themes folder through the
// engine's atlas loader and software renderer, and saves it as "<out>/<i>_board.png".
//
//   theme-viewer --themes FOLDER --out FOLDER
#include <filesystem>
#include <iostream>
#include <string>

#include "engine/backend/headless/offscreen_renderer.h"
#include "engine/image.h"
#include "engine/log.h"
#include "tools/theme_generator/theme_board_view.h"

// Draws each theme with one shared renderer and saves its capture before going on to the next.
// Returns 2 for wrong arguments, 1 for the first failure and 0 when at least one board was saved.
int main(int argc, char** argv) {
    using Morvik::Spider::Tools::Themes::ThemeBoardView;
    // The two flags must come in exactly this order, each with its value.
    if (argc != 5 || std::string(argv[1]) != "--themes" || std::string(argv[3]) != "--out") {
        std::cerr << "usage: theme-viewer --themes FOLDER --out FOLDER\n";
        return 2;
    }
    const std::string themes = argv[2];
    const std::string out = argv[4];
    std::error_code error;
    std::filesystem::create_directories(out, error);
    auto renderer =
        engine::backend::OffscreenRenderer::Create(ThemeBoardView::kWidth, ThemeBoardView::kHeight);
    if (!renderer)
        return 1;
    int shown = 0;
    // Stops at the first number without a folder: with 0, 1 and 3 present, theme 3 is not drawn.
    for (int theme = 0; std::filesystem::exists(themes + "/" + std::to_string(theme)); ++theme) {
        const auto view = ThemeBoardView::Load(themes + "/" + std::to_string(theme));
        if (!view)
            return 1;
        renderer->Draw(view->Draw());
        const std::string file = out + "/" + std::to_string(theme) + "_board.png";
        if (!engine::Image::SavePng(file, renderer->Capture()))
            return 1;
        engine::Log::Info("theme viewer: wrote " + file);
        ++shown;
    }
    // An empty or mistyped themes folder ends the loop at once, and this keeps that from passing
    // as success.
    if (shown == 0) {
        engine::Log::Error("theme viewer: no theme folders (0, 1, ...) in " + themes);
        return 1;
    }
    return 0;
}
