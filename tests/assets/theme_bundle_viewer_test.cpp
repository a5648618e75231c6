// The viewer sheet drawn through the real loader on the headless backend.
#include <gtest/gtest.h>

#include "asset_world.h"
#include "engine/backend/headless/headless_platform.h"
#include "tools/theme_viewer/theme_bundle_viewer.h"

using namespace asset_test;
using Morvik::Spider::Tools::ThemeBundleViewer;

namespace {

// Runs the viewer for one theme until it is ready, then offers pixels of the drawn sheet. The
// viewer uses the engine and the engine uses the platform, so they are built in that order.
struct ViewerRun {
    explicit ViewerRun(int theme, const std::string& bundles) {
        engine::DataFolder::SetPath(data.Path());
        engine::backend::HeadlessOptions options;
        options.screen = {ThemeBundleViewer::kWidth,
                          ThemeBundleViewer::kHeight,
                          {0, 0, ThemeBundleViewer::kWidth, ThemeBundleViewer::kHeight},
                          420};
        // Pixel reads a screenshot, so this run needs real drawing.
        options.draw = true;
        platform = std::make_unique<engine::backend::HeadlessPlatform>(options);
        engine = std::make_unique<engine::Engine>(*platform);
        viewer = std::make_unique<ThemeBundleViewer>(*engine, theme, bundles);
        // Gives up after 1200 frames, so a sheet that never gets ready fails its test instead of
        // hanging.
        for (int frame = 0; frame < 1200 && !viewer->Ready(); ++frame) {
            engine->RunFrame();
            platform->WaitForNextFrame();
        }
        // One more frame draws what became ready during the last step, before any pixel is read.
        engine->RunFrame();
    }
    ~ViewerRun() {
        // Torn down in reverse, each user before what it uses. The data path is cleared while the
        // temporary folder still exists, as members are destroyed after this body.
        viewer.reset();
        engine.reset();
        engine::DataFolder::SetPath("");
    }
    [[nodiscard]] std::array<std::uint8_t, 4> Pixel(engine::Vec2 at) const {
        const auto shot = platform->Screenshot();
        // Rows lie one after another with four bytes to a pixel: on a sheet 100 wide, (3, 2)
        // starts at byte 812.
        const std::size_t i =
            (static_cast<std::size_t>(at.y) * shot->width + static_cast<std::size_t>(at.x)) * 4;
        return {shot->rgba[i], shot->rgba[i + 1], shot->rgba[i + 2], shot->rgba[i + 3]};
    }
    test_support::TempFolder data;
    std::unique_ptr<engine::backend::HeadlessPlatform> platform;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<ThemeBundleViewer> viewer;
};

TEST(ThemeBundleViewerTest, ShowsEveryPictureOfATheme) {
    ViewerRun run(2, SPIDER_TEST_BUNDLE_DIR);
    ASSERT_TRUE(run.viewer->Ready());
    EXPECT_EQ(run.viewer->CardsWithPictures(), ThemeBundleViewer::kCards);
    EXPECT_TRUE(run.viewer->BackgroundShown());
    // The middle of the Ace of spades is its large black pip; a face's corner is card stock.
    const auto ace = run.Pixel(ThemeBundleViewer::SlotCentre(0));
    // The three channels add up to 765 for white and 0 for black, so below 150 is near black and
    // above 600 near white.
    EXPECT_LT(ace[0] + ace[1] + ace[2], 150);
    const auto two = ThemeBundleViewer::SlotCentre(4);
    const auto stock = run.Pixel({two.x, two.y + 5});
    EXPECT_GT(stock[0] + stock[1] + stock[2], 600);
}

TEST(ThemeBundleViewerTest, WithoutBundlesTheSheetStillEndsWithPlainCards) {
    test_support::TempFolder empty;
    // The folder holds no bundles, so neither theme 3 nor a fallback can load; the sheet must
    // still become ready, with no pictures.
    ViewerRun run(3, empty.Path());
    EXPECT_TRUE(run.viewer->Ready());
    EXPECT_EQ(run.viewer->CardsWithPictures(), 0);
    EXPECT_FALSE(run.viewer->BackgroundShown());
}

}  // namespace
