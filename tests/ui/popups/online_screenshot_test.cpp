// Pictures of the leaderboard (both languages) and of the developer's admin popup, in both
// orientations, for a person to look at. Drawn only when $SPIDER_POPUP_SHOTS names the folder:
//   SPIDER_POPUP_SHOTS=tests/ui/popups/reference ui_online_tests --gtest_filter='*Screenshot*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "app/popup_tools_admin.h"
#include "config/localization_manager.h"
#include "engine/text_field.h"
#include "ui/popups/online_game_fixture.h"
#include "ui/popups/popup_leaderboard.h"

namespace popups_test {
namespace {

using Morvik::Spider::Config::Language;
using Morvik::Spider::Config::LocalizationManager;
using Morvik::Spider::Popup::PopupType;

// Opens a popup in the requested languages and both orientations and saves one picture for each
// pair. A test skips itself before starting the game when no folder is given, and otherwise passes
// TakeAll() a callback that opens the popup. TakeAll() sets language and orientation first, so
// that the popup opens with them in place, and hides it again afterwards.
class OnlineScreenshotTest : public OnlineGameTest {
  protected:
    // The language is set in a singleton that outlives the test, and the leaderboard pictures end
    // in Vietnamese, so English is put back for the tests that follow.
    void TearDown() override {
        LocalizationManager::Instance().LoadLocalizedText(Language::English);
        OnlineGameTest::TearDown();
    }
    // getenv() gives null for an unset variable, which must not reach the std::string constructor.
    // An empty result means no folder, so a variable set to nothing also skips.
    static std::string Folder() {
        const char* dir = std::getenv("SPIDER_POPUP_SHOTS");
        return dir != nullptr ? std::string(dir) : std::string();
    }
    void TakeAll(const char* name, const std::vector<Language>& languages,
                 const std::function<void()>& open) {
        platform.SetDrawing(true);
        for (Language language : languages) {
            LocalizationManager::Instance().LoadLocalizedText(language);
            for (bool portrait : {true, false}) {
                platform.Rotate(portrait);
                RunSeconds(0.2);
                open();
                RunSeconds(0.35);
                const std::string path = Folder() + "/" + name + "_" +
                                         LocalizationManager::LanguageCode(language) + "_" +
                                         (portrait ? "portrait" : "landscape") + ".png";
                // EXPECT rather than ASSERT: one picture that cannot be written does not stop the
                // rest, and the popup is still hidden.
                EXPECT_TRUE(platform.SaveScreenshot(path)) << path;
                Popups().HideAllPopup();
                Settle();
            }
        }
    }
};

TEST_F(OnlineScreenshotTest, Leaderboard) {
    if (Folder().empty())
        GTEST_SKIP() << "SPIDER_POPUP_SHOTS is not set";
    StartGame({});
    Morvik::Spider::Services::LeaderboardPage page;
    const char* names[] = {"Ada Lovelace", "Nguyễn Văn Bảo",
                           "Cleo",         "Dmitri Ivanovich Mendeleev",
                           "Eve",          "Felix",
                           "Giang",        "Hana",
                           "Ivo",          "Jun",
                           "Kiri",         "Lan"};
    for (int i = 0; i < 12; ++i)
        page.entries.push_back({i + 1, "id" + std::to_string(i), names[i], 60 - 4 * i});
    // Place 27 lies outside the twelve rows, whose levels run from 60 down to 16, so the pinned
    // row shows a place that is not in the list.
    page.player = Morvik::Spider::Services::LeaderboardEntry{27, "me", "Guest", 5};
    TakeAll("leaderboard", {Language::English, Language::Vietnamese},
            [&] { Popups().ShowPopup(PopupType::Popup_Leaderboard, {page}); });
}

TEST_F(OnlineScreenshotTest, ToolsAdmin) {
    if (Folder().empty())
        GTEST_SKIP() << "SPIDER_POPUP_SHOTS is not set";
    StartGame({.developer = true});
    TakeAll("tools_admin", {Language::English}, [&] {
        auto* admin = dynamic_cast<Morvik::Spider::Tools::PopupToolsAdmin*>(
            Popups().ShowPopup(PopupType::ToolsAdmin, {}));
        // A failed ASSERT leaves just this callback, not the test: TakeAll() would go on and save
        // a picture without the filled fields.
        ASSERT_NE(admin, nullptr);
        admin->InputTypeCard()->SetValue("2");
        admin->InputNameMap()->SetValue("Map_2_14");
        admin->InputIndexCinematic()->Focus();
    });
}

}  // namespace
}  // namespace popups_test
