// theme-bundle-viewer: one theme's pictures on a phone-sized screen, loaded from the asset
// bundles through the game's loader on the headless backend, saved as a PNG.
//
//   theme-bundle-viewer --theme N --screenshot FILE [--bundles FOLDER]
#include <filesystem>
#include <iostream>
#include <string>

#include "assets/load_asset_bundles.h"
#include "engine/backend/headless/headless_platform.h"
#include "engine/data_folder.h"
#include "engine/log.h"
#include "tools/theme_viewer/theme_bundle_viewer.h"

// Runs the engine without a window until the theme is loaded, checks what the viewer shows and
// saves the screen. Returns 2 for wrong arguments, 1 when the check or the save fails, otherwise
// 0.
int main(int argc, char** argv) {
    using Morvik::Spider::Tools::ThemeBundleViewer;
    int theme = -1;
    std::string screenshot;
    std::string bundles = Morvik::Spider::Assets::LoadAssetBundles::BundleFolder();
    // Reads flags and values in pairs, in any order; a repeated flag takes its last value and an
    // unknown one is passed over with its value.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--theme") {
            theme = std::atoi(argv[i + 1]);
        } else if (flag == "--screenshot") {
            screenshot = argv[i + 1];
        } else if (flag == "--bundles") {
            bundles = argv[i + 1];
        }
    }
    // The program name plus whole pairs makes argc odd, so an even count such as 4 means a flag
    // was left without its value.
    if (theme < 0 || screenshot.empty() || argc % 2 == 0) {
        std::cerr << "usage: theme-bundle-viewer --theme N --screenshot FILE [--bundles FOLDER]\n";
        return 2;
    }
    // The loader's bundle cache goes to a scratch folder, not the player's data folder.
    const auto scratch = std::filesystem::temp_directory_path() / "theme-bundle-viewer";
    engine::DataFolder::SetPath(scratch.string());
    engine::backend::HeadlessOptions options;
    options.screen = {ThemeBundleViewer::kWidth,
                      ThemeBundleViewer::kHeight,
                      {0, 0, ThemeBundleViewer::kWidth, ThemeBundleViewer::kHeight},
                      420};
    options.draw = true;
    engine::backend::HeadlessPlatform platform(options);
    int status = 0;
    {
        // The inner scope destroys the viewer first and then the engine it was given, both before
        // the platform they run on.
        engine::Engine engine(platform);
        ThemeBundleViewer viewer(engine, theme, bundles);
        // Loading goes on as frames run, so this waits for it, but gives up after 1200 frames
        // instead of hanging.
        for (int frame = 0; frame < 1200 && !viewer.Ready(); ++frame) {
            engine.RunFrame();
            platform.WaitForNextFrame();
        }
        engine.RunFrame();
        // Ready is asked again because the loop may also have ended at its frame limit.
        if (!viewer.Ready() || viewer.CardsWithPictures() != ThemeBundleViewer::kCards ||
            !viewer.BackgroundShown()) {
            engine::Log::Error("theme-bundle-viewer: theme " + std::to_string(theme) + " shows " +
                               std::to_string(viewer.CardsWithPictures()) + " of " +
                               std::to_string(ThemeBundleViewer::kCards) + " pictures");
            status = 1;
        }
        // The picture is saved even when the check above failed, so it can show what is absent;
        // the status stays 1.
        if (!platform.SaveScreenshot(screenshot))
            status = 1;
    }
    return status;
}
