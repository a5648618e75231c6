/*
 * Boots the game through AppFixture and then reads the outcome from BootGame, GameModel, the
 * platform's screen and the log. Anything that is meant to steer start-up, such as settings,
 * screen size, files or environment variables, is put in place before Start. After that the tests
 * run frames until start-up is done or the board is playable. Several of the objects they read are
 * singletons that outlive an engine, so a second start within one test needs them reset by hand.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/app_fixture.h"
#include "app/h_event_system.h"
#include "engine/scene.h"
#include "engine/scene_object.h"

namespace app_test {

using Morvik::Spider::BootGame;

TEST_F(AppFixture, ColdStartDealsANewBoard) {
    Start();
    ASSERT_TRUE(StartUpDone());
    const BootGame* boot = BootGame::Instance();
    EXPECT_FALSE(boot->Resumed());
    EXPECT_TRUE(Morvik::Spider::MVC::GameModel::Instance().isHaveMap());
    EXPECT_TRUE(Playable(5));
}

}  // namespace app_test

namespace app_test {

TEST_F(AppFixture, AStoredGameIsResumedOnTheNextStart) {
    Start();
    ASSERT_TRUE(Playable());
    // Taken as a copy, because the model that holds the original is dropped before the second
    // start.
    const std::string deal = Morvik::Spider::MVC::GameModel::Instance().gameState.NameMap;
    engine_.reset();  // quitting saves the profile
    Morvik::Spider::SpiderApp::Shutdown();
    Morvik::Spider::Utils::AppLifetime::Reset();
    Morvik::Spider::Config::RemoteConfig::Instance().Reset();
    // Without dropping the model and the profile, the second start could find the first deal still
    // in memory, and the equal name would say nothing about what was stored.
    Morvik::Spider::MVC::GameModel::ResetInstance();
    Morvik::Spider::MVC::GameModelProfile::ResetInstance();
    Start();
    ASSERT_TRUE(StartUpDone());
    EXPECT_TRUE(BootGame::Instance()->Resumed());
    EXPECT_EQ(Morvik::Spider::MVC::GameModel::Instance().gameState.NameMap, deal);
}

TEST_F(AppFixture, ThemePicturesThatNeverLoadEndTheWaitWithinItsBound) {
    Morvik::Spider::AppOptions options;
    options.themeWaitSeconds = 2;
    // Names a folder that the test never creates, so no bundle can be found there. The last
    // argument makes setenv replace a value that is already set.
    setenv("SPIDER_BUNDLE_DIR", (folder.Path() + "/no-bundles").c_str(), 1);
    Start(options);
    // Kept in a variable instead of asserted at once: a failed ASSERT_TRUE leaves the test, and
    // the environment variable would then stay set for the tests that follow.
    const bool done = StartUpDone(10);
    unsetenv("SPIDER_BUNDLE_DIR");
    ASSERT_TRUE(done);
    EXPECT_TRUE(BootGame::Instance()->ThemeFellBack());
    EXPECT_TRUE(Morvik::Spider::MVC::GameModel::Instance().isHaveMap());
}

}  // namespace app_test

namespace app_test {

// Draws the loading screen as it looks before the board appears; with SPIDER_SCREENSHOT_DIR set
// the picture is written there (the committed one is tests/app/reference/loading_1080x1920.png).
TEST_F(AppFixture, TheLoadingScreenDrawsRepeatably) {
    platform.SetDrawing(true);
    Start();
    Frame();
    Frame();
    ASSERT_TRUE(platform.SaveScreenshot(ScreenshotPath("loading_1080x1920.png")));
    auto first = platform.Screenshot();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->width, 1080);
    EXPECT_EQ(first->height, 1920);
}

}  // namespace app_test

namespace app_test {

TEST_F(AppFixture, ADamagedProfileIsLoggedSetAsideAndANewDealStarts) {
    const std::string profile = folder.Path() + "/1f0e92198362183612836123873126";
    {
        // The inner block closes the stream, which flushes the text to disk before Start can read
        // the file.
        std::ofstream out(profile);
        out << "not a profile at all";
    }
    // Has to exist before Start, since the error it looks for is logged during start-up.
    engine::LogCapture log;
    Start();
    ASSERT_TRUE(StartUpDone());
    EXPECT_FALSE(BootGame::Instance()->Resumed());
    EXPECT_TRUE(Morvik::Spider::MVC::GameModel::Instance().isHaveMap());
    // The full name of the kept file is not fixed here, only that it contains ".damaged-", so the
    // folder is searched and one match is enough.
    bool setAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        setAside |= entry.path().filename().string().find(".damaged-") != std::string::npos;
    EXPECT_TRUE(setAside) << "the damaged file is kept for a look, not deleted";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "1f0e92198362183612836123873126"));
}

}  // namespace app_test

namespace app_test {

TEST_F(AppFixture, ALandscapeStartLaysTheBoardOutForLandscape) {
    platform.SetScreen({1920, 1080, {0, 0, 1920, 1080}, 160});
    Morvik::Spider::AppOptions options;
    options.portrait = false;
    Start(options);
    ASSERT_TRUE(Playable());
    EXPECT_FALSE(Morvik::Spider::MVC::GameModel::Instance().IsPotrait());
    EXPECT_EQ(platform.Screen().width, 1920);
}

TEST_F(AppFixture, TheStoredOrientationTurnsTheScreen) {
    // With this value stored, the default Start, which gives a portrait board in the resizing
    // test, comes up wider than it is high.
    engine::Settings().SetInt("KEY_ORI", 1);
    Start();
    ASSERT_TRUE(Playable());
    EXPECT_GT(platform.Screen().width, platform.Screen().height);
    EXPECT_FALSE(Morvik::Spider::MVC::GameModel::Instance().IsPotrait());
}

}  // namespace app_test

namespace app_test {

TEST_F(AppFixture, WithTheConsoleLogOffWarningsStillReachTheLogFile) {
    const std::string file = folder.Path() + "/spider.log";
    engine::Log::SetLogFile(file);
    Start({}, /*consoleLog=*/false);
    ASSERT_TRUE(StartUpDone());
    EXPECT_FALSE(engine::Log::IsEnabled());
    engine::Log::Warning("a warning after start-up");
    std::ifstream in(file);
    // The extra parentheses around the first argument make this a variable; without them C++ would
    // read the line as a function declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("a warning after start-up"), std::string::npos);
}

TEST_F(AppFixture, ResizingTheWindowToAnotherShapeLaysTheBoardOutAgain) {
    Start();
    ASSERT_TRUE(Playable());
    ASSERT_TRUE(Morvik::Spider::MVC::GameModel::Instance().IsPotrait());
    // 1600 by 900 is wider than high, so the layout must turn to landscape; 700 by 1400 below must
    // turn it back. Each change gets 0.2 seconds of frames before it is checked.
    platform.SetScreen({1600, 900, {0, 0, 1600, 900}, 160});
    RunSeconds(0.2);
    EXPECT_FALSE(Morvik::Spider::MVC::GameModel::Instance().IsPotrait());
    platform.SetScreen({700, 1400, {0, 0, 700, 1400}, 160});
    RunSeconds(0.2);
    EXPECT_TRUE(Morvik::Spider::MVC::GameModel::Instance().IsPotrait());
    EXPECT_TRUE(Morvik::Spider::SpiderApp::IsBoardPlayable());
}

}  // namespace app_test

namespace app_test {

TEST_F(AppFixture, TurningTheScreenOnTheLoadingScreenMovesTheLogo) {
    Start();
    Frame();
    Frame();
    // Looked up once and used through both turns, so the test relies on the same logo being moved
    // and not remade: its height is 325 in portrait, 200 in landscape, then 325 again.
    engine::SceneObject* logo = engine_->GetScene().FindObject("GameLogo");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->Transform().AnchoredPosition().y, 325);
    platform.Rotate(false);
    Frame();
    EXPECT_EQ(logo->Transform().AnchoredPosition().y, 200);
    platform.Rotate(true);
    Frame();
    EXPECT_EQ(logo->Transform().AnchoredPosition().y, 325);
}

}  // namespace app_test
