// Pictures of the themes dialog in both orientations and both languages, for a person to look
// at. Drawn only when $SPIDER_POPUP_SHOTS names the folder to write them to:
//   SPIDER_POPUP_SHOTS=tests/ui/popups/reference ui_themes_tests --gtest_filter='*Screenshot*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "config/localization_manager.h"
#include "controller/game_controller.h"
#include "model/game_model.h"
#include "ui/popups/popup_test_fixture.h"
#include "ui/popups/themes_dialog.h"

namespace popups_test {
namespace {

using Morvik::Spider::Config::Language;
using Morvik::Spider::Config::LocalizationManager;
using Morvik::Spider::MVC::GameController;
using Morvik::Spider::MVC::GameModel;

class ThemesScreenshotTest : public PopupGameTest {
  protected:
    void TearDown() override {
        LocalizationManager::Instance().LoadLocalizedText(Language::English);
        PopupGameTest::TearDown();
    }
};

TEST_F(ThemesScreenshotTest, ThemesDialog) {
    const char* dir = std::getenv("SPIDER_POPUP_SHOTS");
    if (dir == nullptr)
        GTEST_SKIP() << "SPIDER_POPUP_SHOTS is not set";
    // Theme 1 in use, theme 0 seen: the other four carry the new mark.
    GameModel::Instance().ListThemeSeen = {0};
    GameController::Instance().RequestSelectThemes(1);
    platform.SetDrawing(true);
    for (Language language : {Language::English, Language::Vietnamese}) {
        LocalizationManager::Instance().LoadLocalizedText(language);
        for (bool portrait : {true, false}) {
            platform.Rotate(portrait);
            RunSeconds(0.5);
            GameController::Instance().RequestShowPopupTheme(true);
            RunSeconds(0.5);
            const std::string path = std::string(dir) + "/themes_" +
                                     LocalizationManager::LanguageCode(language) + "_" +
                                     (portrait ? "portrait" : "landscape") + ".png";
            EXPECT_TRUE(platform.SaveScreenshot(path)) << path;
            Popups().HideAllPopup();
            Settle();
        }
    }
}

}  // namespace
}  // namespace popups_test
