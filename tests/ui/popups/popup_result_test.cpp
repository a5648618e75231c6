/*
 * Tests the win popup at two levels: its static rules for ranking results and formatting figures,
 * and its behaviour in the whole game running headless. For the second, a helper stores a played
 * result and a best one in the model, has the controller open the popup and hands back what is on
 * top of the stack. The tests then let time run, press controls and compare the shown figures, the
 * model, the requested sounds and the analytics events. One test starts from the controller's own
 * win handling, since only that grants experience, and another feeds the popup data of the wrong
 * types.
 */
#include <gtest/gtest.h>

#include "config/config_manager.h"
#include "controller/game_controller.h"
#include "engine/scene_object.h"
#include "model/game_model.h"
#include "ui/level_slider_view.h"
#include "ui/popups/popup_result.h"
#include "ui/popups/popup_test_fixture.h"
#include "ui/sound_manager.h"
#include "ui/x_button.h"

namespace popups_test {

using Morvik::Spider::Data::ResultData;
using Morvik::Spider::MVC::GameController;
using Morvik::Spider::MVC::GameModel;
using Morvik::Spider::Popup::PopupResult;
using Morvik::Spider::Popup::PopupType;
using Morvik::Spider::Sound::SoundManager;
using Morvik::Spider::Sound::TypeSound;

ResultData Result(int score, double time, int moves) {
    ResultData r;
    r.PlayScore = score;
    r.Time = time;
    r.Moves = moves;
    return r;
}

// Score decides first, then fewer moves, then shorter time, with times compared after their
// fractions are dropped. The fifth row pins that down: 99.9 and 100.2 become 99 and 100, a shorter
// game, whereas rounding to nearest would make both 100 and the row would fail.
TEST(ResultRulesTest, NewBestIsScoreThenMovesThenTime) {
    struct Case {
        ResultData now, best;
        bool newBest;
    };
    const Case cases[] = {
        {Result(900, 300, 120), Result(800, 100, 90), true},        // higher score wins outright
        {Result(700, 100, 50), Result(800, 300, 120), false},       // lower score never does
        {Result(800, 300, 100), Result(800, 100, 120), true},       // same score, fewer moves
        {Result(800, 100, 130), Result(800, 300, 120), false},      // same score, more moves
        {Result(800, 99.9, 120), Result(800, 100.2, 120), true},    // shorter by a whole second
        {Result(800, 100.7, 120), Result(800, 100.2, 120), false},  // same whole second
        {Result(800, 140, 120), Result(800, 100, 120), false},      // longer
    };
    for (const Case& c : cases)
        EXPECT_EQ(PopupResult::IsNewBest(c.now, c.best), c.newBest)
            << c.now.PlayScore << "/" << c.now.Moves << "/" << c.now.Time;
}

// The hour appears only once there is one, and without a leading zero: 3599 is still 59:59, while
// 3725 = 3600 + 2 * 60 + 5 gives 1:02:05. A negative time is shown as zero.
TEST(ResultRulesTest, TimesShowHoursFromAnHourOn) {
    EXPECT_EQ(PopupResult::FormatTime(0), "00:00");
    EXPECT_EQ(PopupResult::FormatTime(125), "02:05");
    EXPECT_EQ(PopupResult::FormatTime(3599), "59:59");
    EXPECT_EQ(PopupResult::FormatTime(3725), "1:02:05");
    EXPECT_EQ(PopupResult::FormatTime(-5), "00:00");
    EXPECT_EQ(PopupResult::FormatCount(1234567), "1,234,567");
    EXPECT_EQ(PopupResult::FormatCount(999), "999");
}

class ResultTest : public PopupGameTest {
  protected:
    // What the win handling does once its cinematic has ended.
    PopupResult* ShowWin(ResultData now, ResultData best) {
        GameModel& model = GameModel::Instance();
        model.MyResult = now;
        model.HighestResult = best;
        // The blocker is requested before the popup, in the order a win uses. Without this step
        // the later checks that the blocker is down would prove nothing.
        GameController::Instance().OnBlockPannel.Raise(true);
        GameController::Instance().RequestShowPopupResult(model.gameState.isDailyChallenge);
        // Null when the top popup is of another type, so callers assert on the result before using
        // it.
        return Top<PopupResult>();
    }
    // Counts requests made to the sound manager, so a sound asked for twice is caught as 2.
    int Sounds(TypeSound type) const {
        int n = 0;
        for (TypeSound t : SoundManager::Instance()->Requested())
            n += t == type ? 1 : 0;
        return n;
    }
};

TEST_F(ResultTest, FiguresCountUpAndTheBestFollowsANewBest) {
    // 1234 beats 1000, so this game is a new best although it took far longer (3725 seconds
    // against 200).
    PopupResult* popup = ShowWin(Result(1234, 3725, 87), Result(1000, 200, 90));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Figures()[0], "0") << "counting starts from zero";
    EXPECT_EQ(popup->Figures()[3], "1,000") << "the old best shows first";
    RunSeconds(0.25);
    // A quarter of a second in, the score must have left zero without having reached its end.
    const int midway = std::stoi(popup->Figures()[0]);
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 1234);
    RunSeconds(1.0);
    EXPECT_FALSE(popup->IsCounting());
    // Figures come as score, time and moves of this game, then the same three of the best. A new
    // best replaces all three together: the old time of 200 seconds gives way to 1:02:05, because
    // the best is one whole game and not the best of each figure.
    EXPECT_EQ(popup->Figures(),
              (std::vector<std::string>{"1,234", "1:02:05", "87", "1,234", "1:02:05", "87"}));
    EXPECT_TRUE(popup->ShowsNewBest());
    EXPECT_EQ(Sounds(TypeSound::winning), 1);
}

// 500 is below 1000, so the best half of the figures, indexes 3 to 5, must keep the old values
// even after the counting has ended.
TEST_F(ResultTest, AWorseGameLeavesTheBestAsItWas) {
    PopupResult* popup = ShowWin(Result(500, 100, 200), Result(1000, 200, 90));
    ASSERT_NE(popup, nullptr);
    RunSeconds(1.5);
    EXPECT_EQ(popup->Figures()[3], "1,000");
    EXPECT_EQ(popup->Figures()[5], "90");
    EXPECT_FALSE(popup->ShowsNewBest());
}

TEST_F(ResultTest, ContinueDealsANewBoardAndLowersTheBlocker) {
    // Read before the win, because the test checks the difference of one deal and not an absolute
    // count.
    const int played = GameModel::Instance().TotalDealPlayed();
    PopupResult* popup = ShowWin(Result(800, 100, 100), Result(0, 0, 0));
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(Popups().BlockPanel()->ActiveSelf()) << "the popup covers the board itself";
    // The tap waits for the opening fade to end; the back-key test below covers input during the
    // fade.
    Settle();
    Tap(popup->NewDealButton());
    Settle();
    EXPECT_EQ(Popups().TotalPopupOnStack(), 0);
    EXPECT_FALSE(Popups().BlockPanel()->ActiveSelf());
    EXPECT_EQ(GameModel::Instance().TotalDealPlayed(), played + 1);
    EXPECT_EQ(EventCount("ui_action_win", "action_win", "continue"), 1);
    EXPECT_EQ(EventCount("gameplay_start"), 1);
    EXPECT_TRUE(Playable(5));
}

// The back key during the opening fade and after it: either way one next game, as Continue.
TEST_F(ResultTest, TheBackKeyActsOnceAsContinue) {
    // 0.1 seconds falls inside the 0.35 that Settle allows for a fade, 1.0 well after it.
    for (double wait : {0.1, 1.0}) {
        SCOPED_TRACE(wait);
        // Both rounds run in the same game, so events of the first must go or the counts of 1
        // would fail in the second.
        sink->events.clear();
        const int played = GameModel::Instance().TotalDealPlayed();
        ASSERT_NE(ShowWin(Result(800, 100, 100), Result(0, 0, 0)), nullptr);
        RunSeconds(wait);
        PressBack();
        Settle();
        EXPECT_EQ(Popups().TotalPopupOnStack(), 0);
        EXPECT_FALSE(Popups().BlockPanel()->ActiveSelf());
        EXPECT_EQ(GameModel::Instance().TotalDealPlayed(), played + 1);
        EXPECT_EQ(EventCount("ui_action_win", "action_win", "continue"), 1);
        EXPECT_EQ(EventCount("gameplay_start"), 1);
        RunSeconds(1.0);
        EXPECT_FALSE(Popups().BlockPanel()->ActiveSelf()) << "nothing raises it again later";
    }
}

TEST_F(ResultTest, ReplayDealsTheSameBoard) {
    // Taken before the win, as the name identifies the deal that Replay has to bring back.
    const std::string deal = GameModel::Instance().gameState.NameMap;
    PopupResult* popup = ShowWin(Result(800, 100, 100), Result(0, 0, 0));
    ASSERT_NE(popup, nullptr);
    Settle();
    Tap(popup->ReplayButton());
    Settle();
    EXPECT_EQ(Popups().TotalPopupOnStack(), 0);
    EXPECT_EQ(GameModel::Instance().gameState.NameMap, deal);
    EXPECT_EQ(EventCount("ui_action_win", "action_win", "replay"), 1);
    EXPECT_EQ(EventCount("ui_action_win", "action_win", "continue"), 0)
        << "its own closing starts no second game";
    EXPECT_EQ(EventCount("gameplay_start"), 1);
}

TEST_F(ResultTest, TheLevelBarCrossesALevelWithItsSound) {
    GameModel& model = GameModel::Instance();
    const int gain =
        Morvik::Spider::Config::ConfigManager::Instance().LevelUserConfig.ExpNewDealAdd;
    ASSERT_GT(gain, 0);
    const auto before = model.GetLevelInfo();
    ASSERT_GT(before.Required, 1);
    // One point short of the next level, so any positive gain crosses it. The assertions above
    // make sure that the gain is positive and that this value is at least 1.
    model.ExpUser = before.Required - 1;
    // The win handling itself grants the experience; the popup that follows its cinematic
    // animates that gain and grants nothing more.
    GameController::Instance().DoComplete(true);
    EXPECT_EQ(model.LevelUser, before.Level + 1) << "granted by the win, before any popup";
    // The popup appears only after the win's cinematic, so the test polls for it for up to 8
    // seconds.
    ASSERT_TRUE(RunUntil([this] { return Top<PopupResult>() != nullptr; }, 8));
    PopupResult* popup = Top<PopupResult>();
    auto* bar = popup->LevelSlider();
    // The model is already a level further, yet the bar must begin at the old level and climb from
    // there.
    EXPECT_EQ(bar->LevelText(), "Lv." + std::to_string(before.Level));
    RunSeconds(4.5);
    EXPECT_FALSE(bar->IsAnimating());
    EXPECT_EQ(bar->LevelText(), "Lv." + std::to_string(before.Level + 1));
    EXPECT_EQ(Sounds(TypeSound::level_up), 1);
    const auto after = model.GetLevelInfo();
    EXPECT_EQ(after.Level, before.Level + 1) << "showing the popup grants nothing more";
    // What is left after paying for the level. With 100 required and a gain of 20, the player
    // stood at 99, reached 119 and keeps 19. A second grant by the popup would show up here as a
    // larger remainder.
    EXPECT_EQ(after.Exp, before.Required - 1 + gain - before.Required);
    EXPECT_EQ(bar->ExpText(), std::to_string(after.Exp) + "/" + std::to_string(after.Required));
}

TEST_F(ResultTest, ProfileOpensOverTheResult) {
    // Set beforehand so that the test can see opening the profile clear both the flag and the
    // marker on the level bar.
    GameModel::Instance().IsNewNotiTitle = true;
    PopupResult* popup = ShowWin(Result(800, 100, 100), Result(0, 0, 0));
    ASSERT_NE(popup, nullptr);
    Settle();
    Tap(popup->AvatarButton());
    Settle();
    // The result stays on the stack beneath the profile, which is why its pointer can still be
    // used below.
    EXPECT_EQ(Popups().TotalPopupOnStack(), 2);
    EXPECT_EQ(Popups().GetPopupOnTopStack()->popupType, PopupType::Popup_Profile);
    EXPECT_FALSE(GameModel::Instance().IsNewNotiTitle);
    EXPECT_FALSE(popup->LevelSlider()->IsMarkerShown());
    EXPECT_EQ(EventCount("ui_action_win", "action_win", "title"), 1);
}

TEST_F(ResultTest, DataOfTheWrongTypeShowsZerosAndStillLeadsOn) {
    // Goes past the controller to hand over an int and a string where results belong. The popup
    // must fall back to zeros and still offer a way out, or the player would be stuck on it.
    Popups().ShowPopup(PopupType::Popup_Result, {42, std::string("x")});
    auto* popup = Top<PopupResult>();
    ASSERT_NE(popup, nullptr);
    RunSeconds(1.5);
    EXPECT_EQ(popup->Figures()[0], "0");
    EXPECT_EQ(popup->Figures()[1], "00:00");
    Tap(popup->NewDealButton());
    Settle();
    EXPECT_EQ(Popups().TotalPopupOnStack(), 0);
}

}  // namespace popups_test
