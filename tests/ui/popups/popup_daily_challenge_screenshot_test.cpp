// Pictures of the daily challenge calendar in both shapes and both languages, drawn only when
// $SPIDER_POPUP_SHOTS names the folder to write them to (see popup_screenshot_test.cpp):
//   SPIDER_POPUP_SHOTS=tests/ui/popups/reference ui_popups_tests --gtest_filter='*Screenshot*'
// The game stands on 15 April 2026 with a few days of both months solved, so every mark shows:
// solved, not solved, not yet available and outside the month.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "config/localization_manager.h"
#include "model/game_model.h"
#include "ui/popups/daily_challenge_fixture.h"
#include "ui/popups/popup_daily_challenge.h"

namespace popups_test {

using Morvik::Spider::Config::Language;
using Morvik::Spider::Config::LocalizationManager;

class DailyChallengeScreenshotTest : public DailyChallengeTest {
  protected:
    void TearDown() override {
        LocalizationManager::Instance().LoadLocalizedText(Language::English);
        DailyChallengeTest::TearDown();
    }
};

TEST_F(DailyChallengeScreenshotTest, Calendar) {
    const char* dir = std::getenv("SPIDER_POPUP_SHOTS");
    if (dir == nullptr)
        GTEST_SKIP() << "SPIDER_POPUP_SHOTS is not set";
    Morvik::Spider::MVC::GameModel::Instance().TotalTrophy = 12;
    Solve(1, 1, 3);
    Solve(1, 7, 9);
    Solve(1, 14, 14);
    platform.SetDrawing(true);
    for (Language language : {Language::English, Language::Vietnamese}) {
        LocalizationManager::Instance().LoadLocalizedText(language);
        for (bool portrait : {true, false}) {
            platform.Rotate(portrait);
            RunSeconds(0.2);
            ASSERT_NE(OpenCalendar(), nullptr);
            TapDay({2026, 4, 9});
            RunSeconds(0.3);
            const std::string path = std::string(dir) + "/daily_challenge_" +
                                     LocalizationManager::LanguageCode(language) + "_" +
                                     (portrait ? "portrait" : "landscape") + ".png";
            EXPECT_TRUE(platform.SaveScreenshot(path)) << path;
            Popups().HideAllPopup();
            Settle();
        }
    }
}

}  // namespace popups_test
