/*
 * Opens the in-game menu over a dealt board and presses its buttons, then reads the outcome from
 * the popup stack, the game model and the recorded events. The tests share one path: ask the
 * controller for the menu, let its opening fade finish, and tap. Two tests leave out that wait on
 * purpose, to see what early taps do.
 */
#include <gtest/gtest.h>

#include "board/game_play_ui.h"
#include "board/hud_button.h"
#include "controller/game_controller.h"
#include "engine/graphics.h"
#include "engine/scene_object.h"
#include "model/game_model.h"
#include "ui/popups/popup_menu.h"
#include "ui/popups/popup_test_fixture.h"
#include "ui/x_button.h"

namespace popups_test {

using Morvik::Spider::MVC::GameController;
using Morvik::Spider::MVC::GameModel;
using Morvik::Spider::Popup::PopupMenu;
using Morvik::Spider::Popup::PopupType;

class MenuTest : public PopupGameTest {
  protected:
    // The wait matters: until the fade ends the menu ignores taps. Top gives null when a popup of
    // another type is uppermost, so callers assert the result before using it.
    PopupMenu* OpenMenu() {
        GameController::Instance().RequestShowPopupMenu();
        Settle();
        return Top<PopupMenu>();
    }
};

TEST_F(MenuTest, ShowsItsLocalisedButtons) {
    PopupMenu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->NewDealButton()->Text(), "New deal");
    EXPECT_EQ(menu->ReplayButton()->Text(), "Replay");
    EXPECT_EQ(menu->CloseButton()->Text(), "Close");
}

TEST_F(MenuTest, NewDealClosesTheMenuDealsAnotherBoardAndCountsALoss) {
    GameModel& model = GameModel::Instance();
    // Starts above zero so that a reset to 0 can be seen.
    model.TotalWinningStreak = 3;
    const int played = model.TotalDealPlayed();
    PopupMenu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    Tap(menu->NewDealButton());
    Settle();
    EXPECT_EQ(Popups().TotalPopupOnStack(), 0);
    EXPECT_EQ(model.TotalDealPlayed(), played + 1);
    EXPECT_EQ(model.TotalWinningStreak, 0) << "the abandoned game counts as lost";
    EXPECT_EQ(EventCount("ui_action_Play", "action_mode", "new"), 1);
    // Exactly one start: the tap must deal one board, not two.
    EXPECT_EQ(EventCount("gameplay_start"), 1);
    EXPECT_TRUE(Playable(5));
}

TEST_F(MenuTest, NewDealDuringADailyChallengeCountsNoLoss) {
    GameModel& model = GameModel::Instance();
    model.gameState.isDailyChallenge = true;
    model.TotalWinningStreak = 3;
    PopupMenu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    Tap(menu->NewDealButton());
    // Same streak as in the test above, but here it must survive, because leaving a daily
    // challenge is not a loss.
    EXPECT_EQ(model.TotalWinningStreak, 3);
    EXPECT_FALSE(model.gameState.isDailyChallenge) << "a random deal follows";
}

TEST_F(MenuTest, ReplayDealsTheSameBoardAgain) {
    // Held as a copy, since replaying writes the game state again and a reference would compare
    // the name with itself.
    const std::string deal = GameModel::Instance().gameState.NameMap;
    PopupMenu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    Tap(menu->ReplayButton());
    Settle();
    EXPECT_EQ(Popups().TotalPopupOnStack(), 0);
    EXPECT_EQ(GameModel::Instance().gameState.NameMap, deal);
    EXPECT_EQ(GameModel::Instance().gameState.TrackingGameMode, "replay");
    EXPECT_EQ(EventCount("ui_action_Play", "action_mode", "replay"), 1);
}

TEST_F(MenuTest, DailyChallengesOpenOverTheMenu) {
    PopupMenu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    Tap(menu->DailyChallengeButton());
    Settle();
    // Two popups: the menu stays on the stack beneath the daily challenge.
    EXPECT_EQ(Popups().TotalPopupOnStack(), 2);
    EXPECT_EQ(Popups().GetPopupOnTopStack()->popupType, PopupType::Popup_DailyChallenge);
    EXPECT_EQ(EventCount("ui_action_Play", "action_mode", "daily"), 1);
}

TEST_F(MenuTest, CloseAndTheBackKeyEachLeaveAnEmptyStack) {
    // Both ways out run in the same game, so the second pass also shows that a closed menu can be
    // opened again.
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey);
        PopupMenu* menu = OpenMenu();
        ASSERT_NE(menu, nullptr);
        if (byKey)
            PressBack();
        else
            Tap(menu->CloseButton());
        Settle();
        EXPECT_EQ(Popups().TotalPopupOnStack(), 0);
        // Closing only deactivates the menu object, which is why the pointer can still be asked.
        EXPECT_FALSE(menu->Object().ActiveSelf());
    }
}

// A tap during the opening fade lands on the menu but does nothing: neither the button under
// it nor the board beneath reacts.
TEST_F(MenuTest, ATapDuringTheOpeningFadeIsIgnored) {
    GameController::Instance().RequestShowPopupMenu();
    // The menu is on the stack as soon as it is requested, before its fade has run.
    auto* menu = Top<PopupMenu>();
    ASSERT_NE(menu, nullptr);
    const int played = GameModel::Instance().TotalDealPlayed();
    Frame();
    TapAt(ScreenCentre(menu->NewDealButton()->Object()));
    EXPECT_EQ(GameModel::Instance().TotalDealPlayed(), played);
    EXPECT_EQ(Popups().TotalPopupOnStack(), 1);
}

}  // namespace popups_test

namespace popups_test {

// The HUD's pause button, pressed twice in quick succession through the real board views:
// the menu opens once, and the second press neither stacks it again nor closes it.
TEST_F(MenuTest, ADoubleTapOnPauseLeavesOneMenu) {
    auto* hud = Morvik::Spider::UI::GamePlayUI::Instance();
    ASSERT_NE(hud, nullptr);
    // The pause button is at index 1, so at least two buttons are needed before it is read.
    ASSERT_GT(hud->GetParts().buttons.size(), 1u);
    const engine::Vec2 pause = ScreenCentre(hud->GetParts().buttons[1]->Object());
    platform.Tap(platform.Frame(), pause);
    // Timed a few frames after the first press with no wait between them, so it arrives while the
    // menu is still opening.
    platform.Tap(platform.Frame() + 3, pause);
    Settle();
    EXPECT_EQ(Popups().TotalPopupOnStack(), 1);
    EXPECT_NE(Top<PopupMenu>(), nullptr);
    // One event for two presses shows that the second was not taken as another pause.
    EXPECT_EQ(EventCount("ui_action_gameplay", "action_gameplay", "play"), 1);
}

}  // namespace popups_test
