// Pictures of the board mid-game in both orientations, compared byte for byte with the
// committed references (set SPIDER_UPDATE_REFERENCE=1 to write them instead).
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "board/board_fixture.h"
#include "engine/image.h"

namespace board_test {
namespace {

std::string ReferencePath(const std::string& name) {
    return std::string(SPIDER_BOARD_REFERENCE_DIR) + "/" + name;
}

class BoardScreenshotTest : public BoardTest {
  protected:
    void SetUp() override {}

    // Plays the opening of the first one-suit deal: a few moves, one of them a hint.
    void PlayOpening() {
        StartDeal(*engine::Resources::LoadText("Data/Type1/Map_1_0"));
        for (int i = 0; i < 3; ++i) {
            PressButton(0);
            RunSeconds(0.2);
            Tap({5, 5});  // ends the hint animation
            RunSeconds(0.1);
            if (Model().ListHintData.empty())
                break;
            const Data::HintData hint = Model().ListHintData.front();
            Tap(CardPoint(hint.IdCard));
            ASSERT_TRUE(Settle());
        }
        TapStock();
        ASSERT_TRUE(Settle());
    }

    void Check(const std::string& name) {
        platform->SetDrawing(true);
        RunFrames(2);
        std::optional<engine::ImageData> shot = platform->Screenshot();
        ASSERT_TRUE(shot);
        const std::vector<std::uint8_t> png = engine::Image::EncodePng(*shot);
        if (const char* out = std::getenv("SPIDER_SCREENSHOT_DIR"))
            (void)engine::Image::SavePng(std::string(out) + "/" + name, *shot);
        if (std::getenv("SPIDER_UPDATE_REFERENCE")) {
            ASSERT_TRUE(engine::Image::SavePng(ReferencePath(name), *shot));
            return;
        }
        std::ifstream in(ReferencePath(name), std::ios::binary);
        ASSERT_TRUE(in) << "no reference " << name;
        std::stringstream bytes;
        bytes << in.rdbuf();
        const std::string reference = bytes.str();
        EXPECT_TRUE(
            reference.size() == png.size() &&
            std::equal(png.begin(), png.end(), reference.begin(),
                       [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); }))
            << name << " differs from its reference";
    }
};

TEST_F(BoardScreenshotTest, PortraitMidGame) {
    Start(1080, 1920, true, true);
    PlayOpening();
    Check("portrait_1080x1920.png");
}

TEST_F(BoardScreenshotTest, TallPortraitWithASafeAreaMidGame) {
    // A notch of 110 pixels on top and a gesture bar of 80 below.
    Start(1080, 2340, true, true, {0, 110, 1080, 2340 - 110 - 80});
    PlayOpening();
    Check("portrait_1080x2340_safe_area.png");
}

TEST_F(BoardScreenshotTest, PortraitDuringAHint) {
    Start(1080, 1920, true, true);
    PlayOpening();
    PressButton(0);
    RunSeconds(0.4);  // the first hint's copy and frame are half way
    Check("portrait_hint_1080x1920.png");
}

TEST_F(BoardScreenshotTest, PortraitWhileThePlayerIsIdle) {
    Start(1080, 1920, true, true);
    PlayOpening();
    // Long enough for the idle outline, and a quarter breath into its pulse.
    RunSeconds(Config::ConfigManager::Instance().SettingConfig.TimeInteractGame + 0.5);
    Check("portrait_idle_1080x1920.png");
}

TEST_F(BoardScreenshotTest, LandscapeMidGame) {
    Start(1920, 1080, true, false);
    PlayOpening();
    Check("landscape_1920x1080.png");
}

TEST_F(BoardScreenshotTest, LandscapeLeftHandedMidGame) {
    Start(1920, 1080, true, false);
    Model().ChangeLeftHanded(true);
    PlayOpening();
    Check("landscape_left_handed_1920x1080.png");
}

}  // namespace
}  // namespace board_test
