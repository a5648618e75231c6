// Pictures of each popup in both orientations and both languages, for a person to look at.
// They are drawn only when $SPIDER_POPUP_SHOTS names the folder to write them to (drawing every
// frame offscreen takes the better part of a minute), and the committed reference pictures come
// from there:
//   SPIDER_POPUP_SHOTS=tests/ui/popups/reference ui_popups_tests --gtest_filter='*Screenshot*'

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "config/config_manager.h"
#include "config/localization_manager.h"
#include "controller/game_controller.h"
#include "model/game_model.h"
#include "ui/popups/popup_profile.h"
#include "ui/popups/popup_test_fixture.h"

namespace popups_test {

using Morvik::Spider::Config::Language;
using Morvik::Spider::Config::LocalizationManager;
using Morvik::Spider::MVC::GameController;

// One picture to take: the stem of its file name and the action that brings the popup up. The
// action runs once for each language and orientation, four times in all, so it must work when
// repeated.
struct Shot {
    const char* name;
    std::function<void()> open;
};

class PopupScreenshotTest : public PopupGameTest {
  protected:
    // The loaded language belongs to a singleton and would outlast the test, while other tests
    // compare English texts, such as the title of the suit notice.
    void TearDown() override {
        LocalizationManager::Instance().LoadLocalizedText(Language::English);
        PopupGameTest::TearDown();
    }
    // An unset variable becomes an empty string, so unset and empty are treated alike; building a
    // std::string from the null pointer itself would be undefined.
    static std::string Folder() {
        const char* dir = std::getenv("SPIDER_POPUP_SHOTS");
        return dir != nullptr ? std::string(dir) : std::string();
    }
    // Takes every shot in each combination of language and orientation, so two shots make 2 * 2 *
    // 2 = 8 pictures. The wait is the time between opening a popup and taking its picture; the
    // default covers a fade, and popups with longer animations pass more.
    void TakeAll(const std::vector<Shot>& shots, double wait = 0.35) {
        // GTEST_SKIP returns from this function only, not from the test that called it. The tests
        // therefore have TakeAll as their last step.
        if (Folder().empty())
            GTEST_SKIP() << "SPIDER_POPUP_SHOTS is not set";
        platform.SetDrawing(true);
        for (Language language : {Language::English, Language::Vietnamese}) {
            // Language and orientation are in place before a popup opens, so each picture shows
            // one that was opened under them.
            LocalizationManager::Instance().LoadLocalizedText(language);
            for (bool portrait : {true, false}) {
                platform.Rotate(portrait);
                RunSeconds(0.2);
                for (const Shot& shot : shots) {
                    shot.open();
                    RunSeconds(wait);
                    const std::string path = Folder() + "/" + shot.name + "_" +
                                             LocalizationManager::LanguageCode(language) + "_" +
                                             (portrait ? "portrait" : "landscape") + ".png";
                    EXPECT_TRUE(platform.SaveScreenshot(path)) << path;
                    // Without closing and waiting out the fade, the next picture would have this
                    // popup in it too.
                    Popups().HideAllPopup();
                    Settle();
                }
            }
        }
    }
};

TEST_F(PopupScreenshotTest, MenuAndNotices) {
    auto& controller = GameController::Instance();
    TakeAll({
        {"menu", [&controller] { controller.RequestShowPopupMenu(); }},
        {"notice_quit",
         [this] {
             // With no popup open, the back key brings up the quit notice. The single frame lets
             // the key press be handled before the wait begins.
             platform.PressKey(platform.Frame(), engine::Key::Back);
             Frame();
         }},
        {"notice_suits",
         [&controller] {
             controller.RequestShowPopupNotificaiton(
                 true, "Popup_Number_of_suit_title", "Popup_Number_of_suit_text", false,
                 "Popup_default_key", "Popup_Number_of_suit_choice", nullptr, nullptr);
         }},
    });
}

TEST_F(PopupScreenshotTest, Settings) {
    TakeAll({{"settings", [this] {
                  Popups().ShowPopup(Morvik::Spider::Popup::PopupType::Popup_Setting, {});
              }}});
}

TEST_F(PopupScreenshotTest, HowToPlay) {
    TakeAll({{"how_to_play", [this] {
                  Popups().ShowPopup(Morvik::Spider::Popup::PopupType::Popup_HowToPlay, {});
              }}});
}

TEST_F(PopupScreenshotTest, Result) {
    // Waits 4 seconds instead of the default so that the picture shows final figures: the count-up
    // alone takes longer than a fade.
    TakeAll(
        {{"result",
          [] {
              auto& model = Morvik::Spider::MVC::GameModel::Instance();
              // 1234 beats 1100, so the picture shows a new best, and 3725 seconds brings in the
              // hour format. The values are set again at each opening, so no round depends on what
              // the one before left in the model.
              model.MyResult.PlayScore = 1234;
              model.MyResult.Time = 3725;
              model.MyResult.Moves = 187;
              model.HighestResult.PlayScore = 1100;
              model.HighestResult.Time = 640;
              model.HighestResult.Moves = 150;
              // What a win hands over: this game, the best before it, and the level bar
              // before and after the win's experience.
              const auto before = model.GetLevelInfo();
              // A copy, so only the popup sees the added experience; the model's own level data
              // stays as it was and every round starts from the same bar.
              auto after = before;
              after.Exp +=
                  Morvik::Spider::Config::ConfigManager::Instance().LevelUserConfig.ExpNewDealAdd;
              Morvik::Spider::Popup::PopupManager::Instance()->ShowPopup(
                  Morvik::Spider::Popup::PopupType::Popup_Result,
                  {model.MyResult, model.HighestResult, false, before, after});
          }}},
        4.0);
}

TEST_F(PopupScreenshotTest, Profile) {
    using Morvik::Spider::Popup::PopupProfile;
    // The level, title and avatar go into the model before the first popup opens, as both shots
    // draw on them.
    auto& model = Morvik::Spider::MVC::GameModel::Instance();
    model.LevelUser = 7;
    model.ExpUser = 120;
    model.IdTitleSelected = 2;
    model.IdAvataSelected = 4;
    model.IsNewNotiTitle = true;
    TakeAll({
        {"profile_titles",
         [this] {
             // ShowPopup returns the general popup type. If the cast fails, the tab is not
             // switched and the picture is still taken.
             if (auto* p = dynamic_cast<PopupProfile*>(
                     Popups().ShowPopup(Morvik::Spider::Popup::PopupType::Popup_Profile, {})))
                 p->ShowTitleClick();
         }},
        {"profile_avatars",
         [this] {
             if (auto* p = dynamic_cast<PopupProfile*>(
                     Popups().ShowPopup(Morvik::Spider::Popup::PopupType::Popup_Profile, {})))
                 p->OnAvataClick();
         }},
    });
}

}  // namespace popups_test
