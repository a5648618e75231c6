// The themes dialog in the whole game, headless: opened from the HUD's themes button and
// played with taps on the screen positions of its previews, close button and page arrows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "board/card_picture_source.h"
#include "board/card_stock_view.h"
#include "board/card_view.h"
#include "board/game_play_ui.h"
#include "board/hud_button.h"
#include "config/config_manager.h"
#include "config/remote_config.h"
#include "controller/game_controller.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/settings_store.h"
#include "engine/sprite_atlas.h"
#include "engine/widgets.h"
#include "model/game_model.h"
#include "ui/popups/popup_test_fixture.h"
#include "ui/popups/themes_dialog.h"
#include "ui/sound_manager.h"
#include "ui/type_sound.h"
#include "ui/x_button.h"

namespace popups_test {
namespace {

using Morvik::Spider::Config::ConfigManager;
using Morvik::Spider::MVC::GameController;
using Morvik::Spider::MVC::GameModel;
using Morvik::Spider::Popup::PopupType;
using Morvik::Spider::Popup::ThemesDialog;
using Morvik::Spider::Sound::SoundManager;
using Morvik::Spider::Sound::TypeSound;
using Morvik::Spider::UI::GamePlayUI;

// Opens the dialog the way a player does and offers helpers for picking themes, turning pages and
// reading what was recorded. The theme list, the seen list and the selected theme live in
// singletons, so tests set them up before the dialog opens.
class ThemesDialogTest : public PopupGameTest {
  protected:
    void TearDown() override {
        // Tests that change the theme list put the shipped one back for the next test.
        ASSERT_TRUE(ConfigManager::Instance().LoadFile("config/themes.json").ok);
        PopupGameTest::TearDown();
    }

    static GamePlayUI& Hud() { return *GamePlayUI::Instance(); }

    // Presses the HUD's themes button, as a player does, and waits for the fade-in.
    ThemesDialog* OpenFromHud() {
        // The themes button is found by its position among the HUD's buttons, so reordering them
        // breaks this helper.
        Tap(Hud().GetParts().buttons[4]->Object());
        Settle();
        return Top<ThemesDialog>();
    }
    // The index is the theme's place in the list. The tap lands on the preview's screen position,
    // so the theme must be on the page now showing: themes 4 and 5 need a page turn first.
    void TapTheme(ThemesDialog& dialog, int index) {
        engine::SceneObject* preview = dialog.Preview(index);
        ASSERT_NE(preview, nullptr) << "theme " << index;
        Tap(*preview);
        Settle();
    }
    // Turns the pager one page on with its arrow.
    void TapNextPage(ThemesDialog& dialog) {
        // Looked up by name in the whole scene, so the arrow's object name is part of what these
        // tests rely on.
        engine::SceneObject* next = dialog.Object().GetScene().FindObject("BtnNext");
        ASSERT_NE(next, nullptr);
        Tap(*next);
        Settle();
    }
    // Counts all requests so far, including those made before the dialog opened. Tests therefore
    // take a reading first and compare the difference.
    static int Requested(TypeSound type) {
        const auto& all = SoundManager::Instance()->Requested();
        return static_cast<int>(std::count(all.begin(), all.end(), type));
    }
    static bool Seen(int id) {
        const auto& seen = GameModel::Instance().ListThemeSeen;
        return std::find(seen.begin(), seen.end(), id) != seen.end();
    }
    // Nine themes: the six shipped ones, and three more that borrow their icons.
    static void UseNineThemes() {
        // A reference to the live configuration, so the longer list is what the dialog reads when
        // it opens. This has to run before OpenFromHud.
        auto& items = ConfigManager::Instance().ThemeConfigv2.ThemeItems;
        for (int i = 0; i < 3; ++i) {
            // A copy of items 1 to 3, which become themes 6 to 8. Theme 0 is left out, as its icon
            // depends on the card-back variant.
            auto extra = items[static_cast<std::size_t>(i + 1)];
            extra.Name = "Extra " + std::to_string(i);
            items.push_back(extra);
        }
        ASSERT_EQ(items.size(), 9u);
    }
};

TEST_F(ThemesDialogTest, TheHudButtonOpensItWithEveryThemeNamedAndThePageOfFourOnScreen) {
    ThemesDialog* dialog = OpenFromHud();
    ASSERT_NE(dialog, nullptr) << "the themes button opens the themes dialog";
    EXPECT_EQ(dialog->ThemeCount(), 6);
    // Four previews to a page, so six themes need two pages, the second one half full.
    EXPECT_EQ(dialog->PageCount(), 2);
    EXPECT_EQ(dialog->NameShown(2), "High Contrast");
    EXPECT_EQ(dialog->IconShown(3), "themes/3/preview.png");
    EXPECT_TRUE(dialog->IsPreviewSelected(GameModel::Instance().IdThemeSelected));
}

TEST_F(ThemesDialogTest, NineThemesMakeThreePagesAndThemeSixOpensOnTheSecond) {
    UseNineThemes();
    // Set directly in the model, before opening, so that the dialog has to find the right page by
    // itself: 6 / 4 = 1, the second page counting from zero.
    GameModel::Instance().IdThemeSelected = 6;
    ThemesDialog* dialog = OpenFromHud();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->ThemeCount(), 9);
    EXPECT_EQ(dialog->PageCount(), 3);
    // Pages of 4, 4 and 1.
    for (int i = 0; i < 9; ++i) {
        // Integer division gives the first theme of the page: for theme 7, 7 / 4 * 4 = 4. Previews
        // of one page share a parent object, which is how the test tells pages apart.
        EXPECT_EQ(dialog->Preview(i)->Parent(), dialog->Preview(i / 4 * 4)->Parent()) << i;
    }
    EXPECT_NE(dialog->Preview(4)->Parent(), dialog->Preview(0)->Parent());
    EXPECT_NE(dialog->Preview(8)->Parent(), dialog->Preview(4)->Parent());
    EXPECT_EQ(dialog->CurrentPage(), 1);
    EXPECT_TRUE(dialog->IsPreviewSelected(6));
    // The shown page is the one on screen: theme 6 is inside the pager's window, theme 0 not.
    const engine::Rect window = dialog->Pager()->Object().Transform().WorldBounds();
    const engine::Vec2 six = ScreenCentre(*dialog->Preview(6));
    const engine::Vec2 zero = ScreenCentre(*dialog->Preview(0));
    const engine::Vec2 left =
        engine_->GetScene().MainCamera().WorldToScreen({window.x, window.y + window.height / 2, 0});
    const engine::Vec2 right = engine_->GetScene().MainCamera().WorldToScreen(
        {window.x + window.width, window.y + window.height / 2, 0});
    EXPECT_GT(six.x, left.x);
    EXPECT_LT(six.x, right.x);
    EXPECT_LT(zero.x, left.x) << "page 0 lies to the left, out of the window";
}

TEST_F(ThemesDialogTest, TappingAThemeAppliesItToTheBoardAndRecordsIt) {
    auto* card = engine_->GetScene().FindComponent<Morvik::Spider::UI::CardView>();
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->Picture().GetSprite().has_value());
    // Kept by value, since the picture on this card is about to be replaced.
    const engine::TextureId before = card->Picture().GetSprite()->texture;
    ThemesDialog* dialog = OpenFromHud();
    ASSERT_NE(dialog, nullptr);
    // Theme 2 must start out unseen, or the missing mark after the tap would prove nothing.
    ASSERT_TRUE(dialog->IsNewMarkShown(2));
    // Read after opening, so a sound requested by the HUD button's tap is not counted as the
    // pick's.
    const int taps = Requested(TypeSound::tap);

    TapTheme(*dialog, 2);
    EXPECT_EQ(GameModel::Instance().IdThemeSelected, 2);
    EXPECT_TRUE(Seen(2));
    EXPECT_FALSE(dialog->IsNewMarkShown(2));
    EXPECT_TRUE(dialog->IsPreviewSelected(2));
    EXPECT_FALSE(dialog->IsPreviewSelected(0));
    EXPECT_EQ(EventCount("ui_action_theme", "theme_pick", "2"), 1);
    EXPECT_EQ(Requested(TypeSound::tap), taps + 1);
    // The card views behind the dialog took the new theme's pictures.
    ASSERT_TRUE(card->Picture().GetSprite().has_value());
    const engine::TextureId after = card->Picture().GetSprite()->texture;
    EXPECT_NE(after, before);
    EXPECT_EQ(after, Hud().Pictures().GetSpriteCardBack()->texture);
    // The stock has its own view with its own image, so it could miss the change even when the
    // cards follow it.
    auto* pack = engine_->GetScene().FindComponent<Morvik::Spider::UI::CardStockView>();
    ASSERT_NE(pack, nullptr);
    ASSERT_TRUE(pack->Image().GetSprite().has_value());
    EXPECT_EQ(pack->Image().GetSprite()->texture, after) << "the stock shows the new back too";
    EXPECT_EQ(Top<ThemesDialog>(), dialog) << "a pick keeps the dialog open";
}

TEST_F(ThemesDialogTest, TappingTheSelectedThemeAgainDoesNothing) {
    ThemesDialog* dialog = OpenFromHud();
    ASSERT_NE(dialog, nullptr);
    const int selected = GameModel::Instance().IdThemeSelected;
    int reloads = 0;
    // Subscribed only after the dialog is open, so nothing that opening triggers is counted.
    const auto token =
        GameController::Instance().OnSelectItemTheme.Subscribe([&reloads](int) { ++reloads; });
    const int taps = Requested(TypeSound::tap);
    TapTheme(*dialog, selected);
    // The callback holds a reference to a local variable while the controller outlives the test,
    // so it has to go before the function returns. No assertion that could leave the test early
    // stands between the two calls.
    GameController::Instance().OnSelectItemTheme.Unsubscribe(token);
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(Requested(TypeSound::tap), taps);
    EXPECT_EQ(EventCount("ui_action_theme"), 0);
    EXPECT_TRUE(dialog->IsPreviewSelected(selected));
}

// Without recording it, a player who never tapped the theme they started with could never clear
// the HUD's marker: tapping the selected preview does nothing.
TEST_F(ThemesDialogTest, OpeningRecordsTheCurrentThemeAsSeen) {
    GameModel& model = GameModel::Instance();
    model.ListThemeSeen = {0, 1};
    // Theme 3 is selected but missing from the seen list. Opening must add it, while theme 4,
    // neither seen nor selected, keeps its mark.
    model.IdThemeSelected = 3;
    ThemesDialog* dialog = OpenFromHud();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(Seen(3));
    EXPECT_FALSE(dialog->IsNewMarkShown(3));
    EXPECT_TRUE(dialog->IsNewMarkShown(4));
    EXPECT_FALSE(dialog->IsNewMarkShown(1));
    EXPECT_EQ(EventCount("ui_action_theme"), 0) << "opening is not a pick";
}

TEST_F(ThemesDialogTest, AfterTappingEveryThemeClosingHidesTheHudMarker) {
    GameModel::Instance().ListThemeSeen.clear();
    // The seen list was changed behind the HUD's back, so the marker has to be told to refresh
    // before the test relies on it.
    GameController::Instance().NotifyOnRenewNotifyTheme();
    ASSERT_TRUE(Hud().IsThemeNotifyShown());
    ThemesDialog* dialog = OpenFromHud();
    ASSERT_NE(dialog, nullptr);
    // Themes 0 to 3 fill the first page; the last two can be tapped only after the page turn.
    for (int i = 0; i < 4; ++i)
        TapTheme(*dialog, i);
    TapNextPage(*dialog);
    ASSERT_EQ(dialog->CurrentPage(), 1);
    TapTheme(*dialog, 4);
    EXPECT_TRUE(Hud().IsThemeNotifyShown()) << "theme 5 is still unseen";
    TapTheme(*dialog, 5);
    EXPECT_EQ(GameModel::Instance().IdThemeSelected, 5);
    EXPECT_TRUE(Hud().IsThemeNotifyShown()) << "the marker is refreshed when the dialog closes";
    Tap(dialog->CloseButton());
    Settle();
    EXPECT_EQ(Popups().TotalPopupOnStack(), 0);
    // By now all six themes are in the seen list, and closing has made the HUD look at it again.
    EXPECT_FALSE(Hud().IsThemeNotifyShown());
    // Theme 0 was in use: its tap did nothing, opening had recorded it.
    EXPECT_EQ(EventCount("ui_action_theme", "theme_pick", "0"), 0);
    for (int i = 1; i < 6; ++i)
        EXPECT_EQ(EventCount("ui_action_theme", "theme_pick", std::to_string(i)), 1) << i;
}

TEST_F(ThemesDialogTest, ASwipeTurnsThePageAndItsThemesCanBeTapped) {
    ThemesDialog* dialog = OpenFromHud();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->CurrentPage(), 0);
    const engine::Vec2 centre = ScreenCentre(dialog->Pager()->Object());
    // Moves 500 to the left through the centre of the pager, which brings in the page on the
    // right.
    platform.Drag(platform.Frame(), centre + engine::Vec2{250, 0}, centre - engine::Vec2{250, 0},
                  12);
    // Gives the page time to slide into place, so that the tap on theme 5 below finds it on the
    // screen.
    RunSeconds(0.6);
    EXPECT_EQ(dialog->CurrentPage(), 1);
    EXPECT_EQ(GameModel::Instance().IdThemeSelected, 0) << "a swipe picks nothing";
    // Shows that the page has really moved and not just its number: the tap has to hit theme 5
    // where it is drawn.
    TapTheme(*dialog, 5);
    EXPECT_EQ(GameModel::Instance().IdThemeSelected, 5);
}

TEST_F(ThemesDialogTest, ReopeningKeepsThePreviewsAndTheirMarks) {
    GameModel::Instance().ListThemeSeen = {0};
    GameModel::Instance().IdThemeSelected = 0;
    ThemesDialog* dialog = OpenFromHud();
    ASSERT_NE(dialog, nullptr);
    TapTheme(*dialog, 1);
    Tap(dialog->CloseButton());
    Settle();
    ThemesDialog* again = OpenFromHud();
    ASSERT_EQ(again, dialog) << "one dialog, reused";
    // Still six: filling the reused dialog a second time without clearing it would give twelve.
    EXPECT_EQ(again->ThemeCount(), 6);
    EXPECT_TRUE(again->IsPreviewSelected(1));
    EXPECT_FALSE(again->IsNewMarkShown(1));
    EXPECT_TRUE(again->IsNewMarkShown(2));
}

TEST_F(ThemesDialogTest, ABrokenIconIsLoggedAndTheThemeStaysPickable) {
    // Changed before the dialog opens, because that is when the icons are loaded. TearDown reloads
    // the theme file, so the broken path does not reach the next test.
    ConfigManager::Instance().ThemeConfigv2.ThemeItems[2].SmallIcon = {"themes/2/missing.png"};
    // Must exist before the dialog opens in order to catch the warning.
    engine::LogCapture log;
    ThemesDialog* dialog = OpenFromHud();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "themes/2/missing.png"));
    EXPECT_EQ(dialog->IconShown(2), "");
    // A theme without a picture must still take taps, so its preview keeps a size and a place on
    // the page.
    TapTheme(*dialog, 2);
    EXPECT_EQ(GameModel::Instance().IdThemeSelected, 2);
}

// Theme 0's icon follows the card-back variant fixed for the installation.
struct CardBackCase {
    // May lie outside the range of icons; the cases include such values on purpose.
    int stored;  // the value kept in the settings store
    const char* icon;
    // Whether a warning is expected, which is so when the stored value had to be corrected.
    bool logged;
    int backSprite;  // the board's card back: this sprite of theme 0's atlas
};

class ThemesDialogCardBackTest : public ThemesDialogTest,
                                 public ::testing::WithParamInterface<CardBackCase> {
  protected:
    // Stored before the game starts, because the variant is read from the settings and then stays
    // fixed.
    void BeforeStart() override {
        engine::Settings().SetInt(Morvik::Spider::Config::RemoteConfig::kCardBackSettingsKey,
                                  GetParam().stored);
    }
};

TEST_P(ThemesDialogCardBackTest, ThemeZeroShowsTheIconOfItsCardBack) {
    // The configuration hands back the stored number as it is, even 99 or -4. Bringing it into
    // range is left to the code that uses it.
    ASSERT_EQ(Morvik::Spider::Config::RemoteConfig::Instance().first_theme0_cardback(),
              GetParam().stored);
    engine::LogCapture log;
    ThemesDialog* dialog = OpenFromHud();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->IconShown(0), GetParam().icon);
    EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "card-back variant"), GetParam().logged);
    // The board behind shows the same back as the icon.
    const auto atlas = engine::LoadSpriteAtlas("themes/0/cards");
    ASSERT_TRUE(atlas.has_value());
    const auto expected = atlas->Find(std::to_string(GetParam().backSprite));
    const auto shown = Hud().Pictures().GetSpriteCardBack();
    ASSERT_TRUE(expected.has_value() && shown.has_value());
    // The variants are sprites of the same atlas, so it is the rectangle within it that tells one
    // back from another.
    EXPECT_EQ(shown->rect, expected->rect);
}

// A value of 2 is in range and used as it is, without a warning. 99 falls back to the last icon,
// 3, and -4 to the first, whose file name has no number. The board's sprite follows the same
// corrected index: 55 + 2 = 57, 55 + 3 = 58 and 55 + 0 = 55.
INSTANTIATE_TEST_SUITE_P(Variants, ThemesDialogCardBackTest,
                         ::testing::Values(CardBackCase{2, "themes/0/preview_2.png", false, 57},
                                           CardBackCase{99, "themes/0/preview_3.png", true, 58},
                                           CardBackCase{-4, "themes/0/preview.png", true, 55}));

// The second argument is the number of icons, so the highest index is one less: 99 with 4 icons
// gives 3. Negative values give 0, and with a single icon every variant here ends up at 0.
TEST(Theme0IconIndex, KeepsTheVariantWithinTheIcons) {
    EXPECT_EQ(Morvik::Spider::Popup::Theme0IconIndex(2, 4), 2);
    EXPECT_EQ(Morvik::Spider::Popup::Theme0IconIndex(99, 4), 3);
    EXPECT_EQ(Morvik::Spider::Popup::Theme0IconIndex(-1, 4), 0);
    EXPECT_EQ(Morvik::Spider::Popup::Theme0IconIndex(5, 1), 0);
}

}  // namespace
}  // namespace popups_test
