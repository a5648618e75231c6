// The profile popup played through its views: taps land where a player would press, the list
// and the grid are the real ones, and the level bar is the popup's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/h_event_system.h"
#include "config/config_manager.h"
#include "config/localization_manager.h"
#include "engine/graphics.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/settings_store.h"
#include "engine/widgets.h"
#include "model/game_model.h"
#include "ui/level_slider_view.h"
#include "ui/popups/avata_item.h"
#include "ui/popups/avata_ui.h"
#include "ui/popups/popup_profile.h"
#include "ui/popups/popup_setting.h"
#include "ui/popups/popup_test_fixture.h"
#include "ui/popups/profile_item.h"
#include "ui/popups/titles_ui.h"
#include "ui/profile_pictures.h"
#include "ui/sound_manager.h"
#include "ui/x_button.h"

namespace popups_test {

using Morvik::Spider::Config::ConfigManager;
using Morvik::Spider::Config::TitleUnit;
using Morvik::Spider::MVC::GameModel;
using Morvik::Spider::Popup::PopupProfile;
using Morvik::Spider::Popup::PopupType;
using Morvik::Spider::Sound::SoundManager;
using Morvik::Spider::Sound::TypeSound;
using Morvik::Spider::Titles::AvataItem;
using Morvik::Spider::Titles::ProfileItem;

// The title and avatar lists belong to the shared ConfigManager, and some tests replace them. The
// fixture copies both once the base SetUp has run and puts them back before the base TearDown, so
// a changed list does not reach the next test. A new test that alters other shared configuration
// has to restore it itself.
class ProfilePopupTest : public PopupGameTest {
  protected:
    void SetUp() override {
        PopupGameTest::SetUp();
        savedTitles_ = ConfigManager::Instance().titlesData.item;
        savedAvatars_ = ConfigManager::Instance().avataData.item;
    }
    void TearDown() override {
        ConfigManager::Instance().titlesData.item = savedTitles_;
        ConfigManager::Instance().avataData.item = savedAvatars_;
        PopupGameTest::TearDown();
    }
    // Ten titles unlocking at levels 1 to 10: "T1".."T10", locked lines "earn T1".."earn T10".
    static void TenTitles() {
        std::vector<TitleUnit> titles;
        for (int level = 1; level <= 10; ++level)
            titles.push_back(
                {"T" + std::to_string(level), "earn T" + std::to_string(level), level});
        // Swaps the whole list. Rows take their texts from it when the popup opens, so tests call
        // this before Open().
        ConfigManager::Instance().titlesData.item = titles;
    }
    // Gives null if another popup is uppermost. Repeated openings give the same object, so
    // references to its views stay usable after Close().
    PopupProfile* Open() {
        Popups().ShowPopup(PopupType::Popup_Profile, {});
        Settle();
        return Top<PopupProfile>();
    }
    void Close() {
        Popups().HidePopup(PopupType::Popup_Profile, false);
        Settle();
    }
    // Rows beyond the shown part still exist and count in RowCount(); they are merely inactive, so
    // visibility has to be read row by row.
    static std::vector<bool> ShownRows(const PopupProfile& popup) {
        std::vector<bool> shown;
        const auto& list = *popup.TitleView();
        for (int i = 0; i < list.RowCount(); ++i)
            shown.push_back(list.Row(i)->Object().ActiveSelf());
        return shown;
    }
    // A running total of the click sounds requested so far. Tests take a reading before a tap and
    // compare the difference, since earlier actions may have clicked too.
    static int Clicks() {
        const auto& played = SoundManager::Instance()->Requested();
        return static_cast<int>(
            std::count(played.begin(), played.end(), TypeSound::sfx_button_click));
    }

  private:
    std::vector<TitleUnit> savedTitles_;
    std::vector<Morvik::Spider::Config::AvatUnit> savedAvatars_;
};

// How many rows show and where the locked ones begin, for a few levels of the player.
TEST_F(ProfilePopupTest, TheListShowsRowsUpToSixPastTheBestTitleBelowTheLevel) {
    TenTitles();
    struct Case {
        int level;
        int shown;     // rows 0..shown-1 are shown
        int unlocked;  // rows 0..unlocked-1 can be chosen
    };
    // At level 3 the best title strictly below the level is row 1, and 1 + 6 gives 7 rows,
    // although row 2 is unlocked as well. At level 1 nothing lies below, row 0 serves and 6 rows
    // show. Level 6 gives row 4 and exactly 10; level 12 gives row 9, and 15 is cut to the 10 that
    // exist.
    const Case cases[] = {{3, 7, 3}, {1, 6, 1}, {12, 10, 10}, {6, 10, 6}};
    GameModel& model = GameModel::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        model.LevelUser = c.level;
        // Fixes the choice at row 0 for each pass, because the on and off marks checked below
        // depend on it.
        model.IdTitleSelected = 0;
        PopupProfile* popup = Open();
        ASSERT_NE(popup, nullptr);
        const auto& list = *popup->TitleView();
        ASSERT_EQ(list.RowCount(), 10);
        EXPECT_EQ(list.GetCreateItemsNumber(), c.shown);
        for (int i = 0; i < 10; ++i) {
            SCOPED_TRACE("row " + std::to_string(i));
            const ProfileItem& row = *list.Row(i);
            EXPECT_EQ(row.Object().ActiveSelf(), i < c.shown);
            EXPECT_EQ(row.LevelText(), "Level " + std::to_string(i + 1));
            // An unlocked row shows its title and exactly one of the on and off marks. A locked
            // row shows how to earn the title and a lock, with neither mark.
            if (i < c.unlocked) {
                EXPECT_FALSE(row.IsLocked());
                EXPECT_EQ(row.TitleText(), "T" + std::to_string(i + 1));
                EXPECT_FALSE(row.IsLockShown());
                EXPECT_EQ(row.IsOnShown(), i == 0);
                EXPECT_EQ(row.IsOffShown(), i != 0);
            } else {
                EXPECT_TRUE(row.IsLocked());
                EXPECT_EQ(row.TitleText(), "earn T" + std::to_string(i + 1));
                EXPECT_TRUE(row.IsLockShown());
                EXPECT_FALSE(row.IsOnShown() || row.IsOffShown());
            }
        }
        EXPECT_NE(list.Row(0)->Background(), list.Row(1)->Background()) << "rows alternate";
        EXPECT_EQ(list.Row(1)->Background(), list.Row(3)->Background());
        Close();
    }
}

TEST_F(ProfilePopupTest, ReopeningShowsTheSameRowsAsTheFirstOpening) {
    TenTitles();
    GameModel::Instance().LevelUser = 3;
    PopupProfile* first = Open();
    ASSERT_NE(first, nullptr);
    // Copied out before closing, because the second opening returns the same popup and its rows
    // would otherwise be compared with themselves.
    const std::vector<bool> shownFirst = ShownRows(*first);
    Close();
    PopupProfile* second = Open();
    ASSERT_EQ(second, first) << "the popup and its rows are reused";
    EXPECT_EQ(ShownRows(*second), shownFirst);
    // Keeps the comparison from passing on two equally wrong lists: level 3 must show 7 rows, as
    // in the table of the previous test.
    EXPECT_EQ(std::count(shownFirst.begin(), shownFirst.end(), true), 7);
}

TEST_F(ProfilePopupTest, TappingAnUnlockedRowChoosesItsTitle) {
    TenTitles();
    GameModel& model = GameModel::Instance();
    model.LevelUser = 3;
    model.IdTitleSelected = 0;
    // The key must be absent at the start, so that the 1 read later can only come from the tap.
    ASSERT_FALSE(engine::Settings().HasKey(GameModel::KEY_FIRST_AUTOCHANGE));
    PopupProfile* popup = Open();
    ASSERT_NE(popup, nullptr);
    const int clicks = Clicks();
    // Row 2 unlocks at level 3, exactly the player's level, so this also checks that the limit is
    // inclusive.
    ProfileItem& row = *popup->TitleView()->Row(2);
    Tap(row.Object());
    EXPECT_EQ(model.IdTitleSelected, 2);
    EXPECT_TRUE(row.IsOnShown());
    EXPECT_TRUE(popup->TitleView()->Row(0)->IsOffShown()) << "the old choice is shown unchosen";
    EXPECT_EQ(popup->TitleView()->Current(), &row);
    // This key records that the player chose a title by hand; a later level-up then leaves the
    // title alone.
    EXPECT_EQ(engine::Settings().GetInt(GameModel::KEY_FIRST_AUTOCHANGE), 1);
    EXPECT_EQ(EventCount("ui_action_Title", "action_title_pick", "2"), 1);
    EXPECT_EQ(Clicks(), clicks + 1);
    EXPECT_EQ(popup->LevelBar()->TitleText(), "T3") << "the level bar follows the choice";

    // Tapping the chosen row again is silent but still reported.
    Tap(row.Object());
    EXPECT_EQ(Clicks(), clicks + 1);
    EXPECT_EQ(EventCount("ui_action_Title", "action_title_pick", "2"), 2);
}

TEST_F(ProfilePopupTest, ALockedRowIgnoresTaps) {
    TenTitles();
    GameModel& model = GameModel::Instance();
    model.LevelUser = 3;
    // Row 1 rather than row 0, so that a choice wrongly reset to the first row would be noticed
    // too.
    model.IdTitleSelected = 1;
    PopupProfile* popup = Open();
    ASSERT_NE(popup, nullptr);
    const int clicks = Clicks();
    // Row 3 needs level 4, one more than the player has: the first locked row.
    ProfileItem& locked = *popup->TitleView()->Row(3);
    ASSERT_TRUE(locked.IsLocked());
    Tap(locked.Object());
    EXPECT_EQ(model.IdTitleSelected, 1);
    EXPECT_TRUE(locked.IsLockShown());
    EXPECT_FALSE(locked.IsOnShown());
    EXPECT_TRUE(popup->TitleView()->Row(1)->IsOnShown());
    EXPECT_EQ(Clicks(), clicks);
    EXPECT_EQ(EventCount("ui_action_Title"), 0);
    // A refused tap must not count as a choice by hand, or later level-ups would stop changing the
    // title automatically.
    EXPECT_FALSE(engine::Settings().HasKey(GameModel::KEY_FIRST_AUTOCHANGE));
}

TEST_F(ProfilePopupTest, OpeningTheAvatarsTabMarksTheAvatarWithoutAPick) {
    GameModel& model = GameModel::Instance();
    model.IdAvataSelected = 3;
    PopupProfile* popup = Open();
    ASSERT_NE(popup, nullptr);
    const int clicks = Clicks();
    Tap(popup->AvataButton());
    ASSERT_TRUE(popup->IsAvataTabOpen());
    EXPECT_EQ(EventCount("ui_action_Title", "action", "avata"), 1);
    // Filling the grid has to mark cell 3 without going through the path of a player's pick, which
    // would report an event and click a second time.
    EXPECT_EQ(EventCount("ui_action_Title", "action_avatar_pick", "3"), 0);
    EXPECT_EQ(Clicks(), clicks + 1) << "only the tab's own click";
    const auto& grid = *popup->AvataView();
    ASSERT_EQ(grid.CellCount(), static_cast<int>(ConfigManager::Instance().avataData.item.size()));
    for (int i = 0; i < grid.CellCount(); ++i)
        EXPECT_EQ(grid.Cell(i)->IsSelectedShown(), i == 3) << "cell " << i;

    // Closing and reopening with the tab left open fills the grid again, just as quietly.
    Close();
    // Drops the events of the first opening, so the zero expected below speaks for the reopening
    // alone.
    sink->events.clear();
    const int before = Clicks();
    ASSERT_EQ(Open(), popup);
    EXPECT_TRUE(popup->IsAvataTabOpen());
    EXPECT_EQ(EventCount("ui_action_Title"), 0);
    EXPECT_EQ(Clicks(), before);
    // The grid reference was taken before closing and is still good, since the popup keeps its
    // views.
    EXPECT_TRUE(grid.Cell(3)->IsSelectedShown());

    Tap(popup->TitleButton());
    EXPECT_FALSE(popup->IsAvataTabOpen());
    EXPECT_EQ(EventCount("ui_action_Title", "action", "title"), 1);
    // The two tabs exclude each other: going back to the titles also has to hide the avatar grid.
    EXPECT_TRUE(popup->TitleView()->Object().ActiveSelf());
    EXPECT_FALSE(popup->AvataView()->Object().ActiveSelf());
}

TEST_F(ProfilePopupTest, TappingAnAvatarChoosesItAndTheLevelBarShowsIt) {
    GameModel& model = GameModel::Instance();
    model.IdAvataSelected = 0;
    PopupProfile* popup = Open();
    ASSERT_NE(popup, nullptr);
    Tap(popup->AvataButton());
    const int clicks = Clicks();
    // Cell 5 lies away from the starting choice, so both the new mark and the removal of the old
    // one on cell 0 can be seen.
    AvataItem& cell = *popup->AvataView()->Cell(5);
    Tap(cell.Object());
    EXPECT_EQ(model.IdAvataSelected, 5);
    EXPECT_TRUE(cell.IsSelectedShown());
    EXPECT_FALSE(popup->AvataView()->Cell(0)->IsSelectedShown());
    EXPECT_EQ(EventCount("ui_action_Title", "action_avatar_pick", "5"), 1);
    EXPECT_EQ(Clicks(), clicks + 1);
    // Holds because the entry at index 5 of the configured list is named with the number 5.
    // Reordering that list would change the expected name.
    EXPECT_EQ(popup->LevelBar()->AvatarName(), "Avatar/avatar_5");
}

// The choices are written with the profile when made: a restart that follows without a pause
// or a quit finds them.
TEST_F(ProfilePopupTest, ChoicesSurviveARestart) {
    TenTitles();
    GameModel::Instance().LevelUser = 5;
    PopupProfile* popup = Open();
    ASSERT_NE(popup, nullptr);
    // Row 3 unlocks at level 4, within reach at level 5; a locked row would ignore the tap.
    Tap(popup->TitleView()->Row(3)->Object());
    Tap(popup->AvataButton());
    Tap(popup->AvataView()->Cell(7)->Object());
    ASSERT_EQ(GameModel::Instance().IdTitleSelected, 3);
    ASSERT_EQ(GameModel::Instance().IdAvataSelected, 7);

    // Drop the running game without its quit-time save.
    engine::Settings().SetInt("ForceDeleteProfile", 1);
    // The engine goes first, while the flag set above is in force, and then the app and its shared
    // objects. The model instances must be dropped too: left in memory they would still hold 3 and
    // 7, and the test would pass without anything having been saved.
    engine_.reset();
    Morvik::Spider::SpiderApp::Shutdown();
    Morvik::Spider::Utils::AppLifetime::Reset();
    Morvik::Spider::Config::RemoteConfig::Instance().Reset();
    GameModel::ResetInstance();
    Morvik::Spider::MVC::GameModelProfile::ResetInstance();
    // Lowered again before the new start, so that the flag covers only the shutdown.
    engine::Settings().SetInt("ForceDeleteProfile", 0);
    Start();
    ASSERT_TRUE(StartUpDone());
    EXPECT_EQ(GameModel::Instance().IdTitleSelected, 3);
    EXPECT_EQ(GameModel::Instance().IdAvataSelected, 7);
}

TEST_F(ProfilePopupTest, AtTheHighestLevelTheBarIsFullAndAGainDoesNotAnimate) {
    GameModel& model = GameModel::Instance();
    // Taken from the configuration, so the test follows a change of the highest level.
    const int maxLevel = ConfigManager::Instance().LevelUserConfig.MaxLevelUser;
    model.LevelUser = maxLevel;
    model.ExpUser = 0;
    PopupProfile* popup = Open();
    ASSERT_NE(popup, nullptr);
    auto& bar = *popup->LevelBar();
    EXPECT_EQ(bar.ExpText(), "MAX");
    EXPECT_FLOAT_EQ(bar.Fill(), 1.0f);
    EXPECT_EQ(bar.LevelText(), "Lv." + std::to_string(maxLevel));
    // Must exist before the call below, whose log line it is to catch.
    engine::LogCapture log;
    bar.TweenSlider({maxLevel, 0, 0}, {maxLevel, 0, 0}, 100);
    EXPECT_FALSE(bar.IsAnimating());
    EXPECT_TRUE(log.Contains("Max lv, do nothing"));
    // Lets time pass to show that no animation starts late and overwrites the "MAX" text.
    RunSeconds(0.5);
    EXPECT_EQ(bar.ExpText(), "MAX");
}

// A level-up that reaches a title: after the bar fills, the level pops and plays its sound;
// a second later the title changes, slowly unless the player had chosen one by hand.
TEST_F(ProfilePopupTest, ALevelUpThatReachesATitleShowsIt) {
    struct Case {
        const char* name;
        bool chosenByHand;
    };
    // The two passes differ only in the key for a choice by hand, so any difference in the outcome
    // comes from it.
    for (const Case c : {Case{"automatic", false}, Case{"chosen by hand", true}}) {
        SCOPED_TRACE(c.name);
        TenTitles();
        GameModel& model = GameModel::Instance();
        model.LevelUser = 3;
        // Wears T2, which differs from the T4 that level 4 unlocks, so that a change of title is
        // visible.
        model.IdTitleSelected = 1;
        model.IsNewNotiTitle = false;
        if (c.chosenByHand)
            engine::Settings().SetInt(GameModel::KEY_FIRST_AUTOCHANGE, 1);
        PopupProfile* popup = Open();
        ASSERT_NE(popup, nullptr);
        auto& bar = *popup->LevelBar();
        ASSERT_EQ(bar.TitleText(), "T2");
        // The model has already moved to level 4, as the result popup's gain leaves it.
        model.LevelUser = 4;
        model.ExpUser = 50;
        // Bound as a reference to the live list, so the lambda sees sounds requested after this
        // point.
        const auto& played = SoundManager::Instance()->Requested();
        const auto levelUps = [&played] {
            return std::count(played.begin(), played.end(), TypeSound::level_up);
        };
        const auto before = levelUps();
        // Each state is level, experience and the experience that level requires. From 150 of 200
        // a gain of 100 uses 50 to finish level 3 and carries 50 into level 4, which requires 230.
        bar.TweenSlider({3, 150, 200}, {4, 50, 230}, 100);
        // Half the gain fills the old level: 1.375 s, then the level pops.
        RunSeconds(1.45);
        // Read at 1.45 s, shortly after the pop at 1.375 s and well before the title is due.
        EXPECT_EQ(bar.LevelText(), "Lv.4");
        EXPECT_EQ(levelUps(), before + 1);
        EXPECT_TRUE(model.IsNewNotiTitle) << "level 4 unlocks T4";
        EXPECT_EQ(bar.TitleText(), "T2");
        // The clock now reads 2.55 s, past 1.375 + 1 = 2.375 s, when the title change is decided.
        RunSeconds(1.1);  // the title is due 1 s after the pop
        if (c.chosenByHand) {
            EXPECT_FALSE(bar.IsTitleFading());
            EXPECT_EQ(bar.TitleText(), "T2") << "a hand-picked title stays";
            EXPECT_EQ(model.IdTitleSelected, 1);
        } else {
            ASSERT_TRUE(bar.IsTitleFading());
            EXPECT_EQ(bar.TitleText(), "T2");
            EXPECT_FLOAT_EQ(bar.TitleAlpha(), 1.0f) << "it waits 1.5 s first";
            // The wait that began at 2.375 s ends at 3.875 s. This brings the clock to 4.45 s, a
            // little over half a second into the fade-out, with the old text still showing.
            RunSeconds(1.5 + 0.4);
            EXPECT_EQ(bar.TitleText(), "T2");
            EXPECT_LT(bar.TitleAlpha(), 0.7f) << "fading out";
            // At about 4.95 s the text has been swapped and the new title is coming up. The bounds
            // on the alpha are loose, so small shifts in frame timing do not matter.
            RunSeconds(0.5);
            EXPECT_EQ(bar.TitleText(), "T4");
            EXPECT_LT(bar.TitleAlpha(), 0.6f) << "fading in";
            // Rows count from 0 while the titles begin at level 1, so T4 is index 3.
            EXPECT_EQ(model.IdTitleSelected, 3);
            RunSeconds(1.0);
            EXPECT_FALSE(bar.IsTitleFading());
            EXPECT_FLOAT_EQ(bar.TitleAlpha(), 1.0f);
        }
        // Expected in both cases: the marker announces that a title was unlocked, whether or not
        // it was put on.
        EXPECT_TRUE(bar.IsMarkerShown());
        Close();
        // Settings outlive the popup, so the key is removed before another pass or test can meet
        // it.
        engine::Settings().DeleteKey(GameModel::KEY_FIRST_AUTOCHANGE);
    }
}

TEST_F(ProfilePopupTest, TheNewTitleMarkerScalesIn) {
    GameModel& model = GameModel::Instance();
    model.IsNewNotiTitle = false;
    PopupProfile* popup = Open();
    ASSERT_NE(popup, nullptr);
    auto& bar = *popup->LevelBar();
    EXPECT_FALSE(bar.IsMarkerShown());
    model.IsNewNotiTitle = true;
    bar.UpdateNoti();
    EXPECT_TRUE(bar.IsMarkerShown());
    // The marker counts as shown from the first moment although its scale is still 0; a test of
    // visibility must not rely on the scale.
    EXPECT_FLOAT_EQ(bar.MarkerScale(), 0.0f);
    RunSeconds(0.25);
    // A quarter of a second in, the scale only has to be somewhere in the middle, which leaves the
    // easing curve free to change.
    EXPECT_GT(bar.MarkerScale(), 0.2f);
    EXPECT_LT(bar.MarkerScale(), 0.8f);
    // After 0.25 + 0.35 = 0.6 s the marker must have reached full size.
    RunSeconds(0.35);
    EXPECT_FLOAT_EQ(bar.MarkerScale(), 1.0f);
    model.IsNewNotiTitle = false;
    // Hiding takes effect within the call, with no scaling out to wait for.
    bar.UpdateNoti();
    EXPECT_FALSE(bar.IsMarkerShown());
}

// A row below the end of the viewport takes no tap until the list is dragged up to it.
TEST_F(ProfilePopupTest, TheListScrollsToRowsBelowTheViewport) {
    GameModel& model = GameModel::Instance();
    // The highest level leaves no row locked or hidden, so a tap that fails can only have failed
    // because of the viewport.
    model.LevelUser = ConfigManager::Instance().LevelUserConfig.MaxLevelUser;
    model.IdTitleSelected = 0;
    PopupProfile* popup = Open();
    ASSERT_NE(popup, nullptr);
    const auto& list = *popup->TitleView();
    const int last = list.RowCount() - 1;
    // At least eleven rows are required, so that the last one starts well outside the viewport.
    ASSERT_GE(last, 10);
    ProfileItem& row = *list.Row(last);
    ASSERT_TRUE(row.Object().ActiveSelf());
    TapAt(ScreenCentre(row.Object()));
    EXPECT_EQ(model.IdTitleSelected, 0) << "a row outside the viewport is not pressed";
    const engine::Vec2 centre = ScreenCentre(list.Object());
    // Each pull moves 500 units up, and the second after it lets the list come to rest. Three
    // pulls are meant to reach the end, which the check on the scroll position confirms.
    for (int pull = 0; pull < 3; ++pull) {
        platform.Drag(platform.Frame(), {centre.x, centre.y + 250}, {centre.x, centre.y - 250}, 20);
        RunSeconds(1.0);
    }
    // In this scroll view a y near 1 is the end of the list, not its top.
    EXPECT_GT(list.Scroll()->NormalizedPosition().y, 0.99f);
    Tap(row.Object());
    EXPECT_EQ(model.IdTitleSelected, last);
    EXPECT_EQ(EventCount("ui_action_Title", "action_title_pick", std::to_string(last)), 1);
}

// The way a player gets here: the settings popup's profile button, then the back button.
TEST_F(ProfilePopupTest, TheSettingsPopupOpensItAndTheBackButtonClosesIt) {
    GameModel& model = GameModel::Instance();
    model.IsNewNotiTitle = true;
    Popups().ShowPopup(PopupType::Popup_Setting, {});
    Settle();
    auto* settings = Top<Morvik::Spider::Popup::PopupSetting>();
    ASSERT_NE(settings, nullptr);
    // Looked up by object name, so renaming the button in the settings popup makes the next
    // assertion fail.
    engine::SceneObject* profileButton = settings->Object().FindRecursive("BtnAvatar");
    ASSERT_NE(profileButton, nullptr);
    Tap(*profileButton);
    Settle();
    PopupProfile* popup = Top<PopupProfile>();
    ASSERT_NE(popup, nullptr);
    // The flag is cleared in the model itself, so the marker stays off on later openings until
    // another title is unlocked.
    EXPECT_FALSE(model.IsNewNotiTitle) << "opening the profile clears the new-title marker";
    EXPECT_FALSE(popup->LevelBar()->IsMarkerShown());
    Tap(popup->BackButton());
    Settle();
    EXPECT_EQ(Top<PopupProfile>(), nullptr);
    EXPECT_NE(Top<Morvik::Spider::Popup::PopupSetting>(), nullptr);

    // The back key closes it too, and only it.
    Tap(*profileButton);
    Settle();
    // Makes sure the profile is really on top again; otherwise the back key would act on the
    // settings popup and the checks would mislead.
    ASSERT_NE(Top<PopupProfile>(), nullptr);
    PressBack();
    Settle();
    EXPECT_EQ(Top<PopupProfile>(), nullptr);
    EXPECT_NE(Top<Morvik::Spider::Popup::PopupSetting>(), nullptr);
}

// A cloud profile merged in while the popup is open moves its level bar at once.
TEST_F(ProfilePopupTest, AMergedCloudProfileUpdatesTheLevelBar) {
    GameModel& model = GameModel::Instance();
    model.LevelUser = 2;
    model.ExpUser = 10;
    PopupProfile* popup = Open();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->LevelBar()->LevelText(), "Lv.2");
    model.LevelUser = 9;
    model.ExpUser = 77;
    // No frame runs between this call and the checks, so the bar has to refresh inside the event's
    // handler.
    Morvik::Spider::HEventSystem::Instance()->LoadUserProfileSuccess.Raise();
    EXPECT_EQ(popup->LevelBar()->LevelText(), "Lv.9");
    // The required amount is asked of the model at level 9, so the text follows the configured
    // level table.
    EXPECT_EQ(popup->LevelBar()->ExpText(), "77/" + std::to_string(model.GetLevelInfo().Required));
}

// A damaged avatar list or profile shows a picture and says what was wrong.
TEST_F(ProfilePopupTest, BadAvatarNamesAndChoicesStillShowAPicture) {
    auto& avatars = ConfigManager::Instance().avataData.item;
    // Only the first name is well formed. The second ends in a letter where the number belongs,
    // and the warning has to name it.
    avatars = {{"Avatar/avatar_1", 0}, {"Avatar/avatar_x", 0}, {"", 0}};
    GameModel& model = GameModel::Instance();
    // Chooses one of the malformed entries, so the level bar has to cope with it as well as the
    // grid.
    model.IdAvataSelected = 1;
    engine::LogCapture log;
    PopupProfile* popup = Open();
    ASSERT_NE(popup, nullptr);
    Tap(popup->AvataButton());
    ASSERT_EQ(popup->AvataView()->CellCount(), 3);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Avatar/avatar_x"));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(popup->AvataView()->Cell(i)->Icon()->GetSprite().has_value()) << i;
    // The avatars tab is left open, so the next opening fills the grid again with the choice
    // beyond the list.
    Close();

    model.IdAvataSelected = 42;  // beyond the list
    ASSERT_EQ(Open(), popup);
    EXPECT_EQ(popup->LevelBar()->AvatarName(), "Avatar/avatar_1") << "the first avatar";
    // The first avatar is only a substitute picture on the level bar; the grid must not mark it as
    // the player's choice.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(popup->AvataView()->Cell(i)->IsSelectedShown()) << i;
}

TEST(ProfilePictures, AvatarNamesAreReadStrictly) {
    using Morvik::Spider::UI::AvatarNumber;
    struct Case {
        const char* name;
        int number;
    };
    // The full prefix is needed and everything after it must be digits: "avatar_11" under its
    // folder gives 11, while a trailing letter, a minus sign or a name without the folder gives
    // -1.
    const Case cases[] = {{"Avatar/avatar_0", 0},
                          {"Avatar/avatar_11", 11},
                          {"Avatar/avatar_", -1},
                          {"Avatar/avatar_3x", -1},
                          {"avatar_3", -1},
                          {"Avatar/avatar_-1", -1},
                          {"", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(AvatarNumber(c.name), c.number) << c.name;
}

// Every avatar of the list is its own picture: no two share their pixels.
TEST(ProfilePictures, TheConfiguredAvatarsAreAllDifferent) {
    const auto& avatars = ConfigManager::Instance().avataData.item;
    ASSERT_GE(avatars.size(), 12u);
    std::vector<std::vector<std::uint8_t>> pixels;
    for (const auto& unit : avatars) {
        const engine::Sprite sprite = Morvik::Spider::UI::AvatarSprite(unit.icon);
        // A sprite only refers to its texture; the pixels are fetched from the store, and null
        // would mean that the texture is not held there.
        const engine::ImageData* image = engine::TextureStore::Get(sprite.texture);
        ASSERT_NE(image, nullptr) << unit.icon;
        EXPECT_EQ(image->width, Morvik::Spider::UI::kAvatarPixels);
        // Copies the pixels, so the comparison below does not depend on the store keeping its
        // images in place.
        pixels.push_back(image->rgba);
    }
    // Starting j after i compares each pair once and never a picture with itself.
    for (std::size_t i = 0; i < pixels.size(); ++i)
        for (std::size_t j = i + 1; j < pixels.size(); ++j)
            EXPECT_NE(pixels[i], pixels[j]) << avatars[i].icon << " and " << avatars[j].icon;
}

}  // namespace popups_test

namespace popups_test {
namespace {

using Morvik::Spider::Config::Language;
using Morvik::Spider::Config::LocalizationManager;

TEST_F(ProfilePopupTest, TitlesShowInThePlayersLanguageAndUnknownOnesAsTheyAre) {
    GameModel& model = GameModel::Instance();
    // Level 3 gives both kinds of row: row 0 shows its title, and row 3 shows the line about
    // earning it.
    model.LevelUser = 3;
    model.IdTitleSelected = 0;
    // Loaded before the popup opens, so that the rows are filled with Vietnamese texts from the
    // start.
    LocalizationManager::Instance().LoadLocalizedText(Language::Vietnamese);
    PopupProfile* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->TitleView()->Row(0)->TitleText(), "Nhện con");
    EXPECT_EQ(popup->LevelBar()->TitleText(), "Nhện con");
    // Row 3 is locked at level 3: its line, in Vietnamese too.
    ASSERT_TRUE(popup->TitleView()->Row(3)->IsLocked());
    EXPECT_EQ(popup->TitleView()->Row(3)->TitleText(), "Cột bài ngay ngắn, từng bậc một.");
    Close();

    // A list the table does not know keeps its own names.
    TenTitles();
    // The popup is reused, so this also shows that opening fills the rows again from the replaced
    // list.
    popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->TitleView()->Row(0)->TitleText(),
              ConfigManager::Instance().titlesData.item.front().title);
    // The language is shared by the whole test program and the fixture's own TearDown restores
    // only the two lists, so English is loaded again for tests that compare English texts.
    LocalizationManager::Instance().LoadLocalizedText(Language::English);
}

}  // namespace
}  // namespace popups_test
