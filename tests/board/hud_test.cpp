// The HUD: counters, the clock's format, the board notice's timing, the buttons.
#include "board/board_fixture.h"
#include "controller/controller_fixture.h"

namespace board_test {
namespace {

using controller_test::MakeBoard;

struct ClockCase {
    float seconds;
    const char* text;
};

// Building on BoardTest gives each clock case a fresh board, so no time shown in one case carries
// over to the next.
class ClockTest : public BoardTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(ClockTest, TheClockShowsMinutesAndSecondsOnly) {
    Hud().ShowTime(GetParam().seconds);
    EXPECT_EQ(Hud().GetParts().txtTime->GetText(), GetParam().text);
}

// Fractions are cut off, so 59.9 stays at 00:59, and 61 carries into the minutes. 3723 seconds are
// 1 hour, 2 minutes and 3 seconds; the hour is dropped and 02:03 is left.
INSTANTIATE_TEST_SUITE_P(Times, ClockTest,
                         ::testing::Values(ClockCase{0, "Time 00:00"},
                                           ClockCase{59.9f, "Time 00:59"},
                                           ClockCase{61, "Time 01:01"},
                                           ClockCase{3723, "Time 02:03"}));

TEST_F(BoardTest, CountersFollowTheResultAndTheClockRunsFromTheFirstMove) {
    Resume(MakeBoard({"#5H 9S", "2C", "TD", "KD", "KD", "KD", "KD", "KD", "KD", "KD"}));
    RunSeconds(2);
    EXPECT_EQ(Model().MyResult.Time, 0) << "no clock before the first move";
    // The 9S can only go onto the TD of pile 2, so this tap makes the first move and starts the
    // clock.
    Tap(CardPoint(CardAt(0, 1)));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Hud().GetParts().txtMove->GetText(), "Moves 1");
    EXPECT_EQ(Hud().GetParts().txtScore->GetText(),
              "Score " + std::to_string(Model().MyResult.PlayScore));
    RunSeconds(3);
    // The time the move took to settle counts as well. The clock reads 00:03 only while settling
    // and the 3 s wait stay under 4 s together, so an extra wait here would break the check.
    EXPECT_EQ(Hud().GetParts().txtTime->GetText(), "Time 00:03");
}

TEST_F(BoardTest, TheClockStandsStillWhileAPopupIsOpen) {
    Resume(MakeBoard({"KS", "KH", "KD", "KC", "KS", "KH", "KD", "KC", "KS", "KH"}));
    int open = 1;
    // The lambda reads the local by reference, so setting open to 0 later closes the popup as far
    // as the HUD can tell.
    Hud().TotalPopupOnStack = [&open] { return open; };
    // Started by hand, because without a move the clock would stand at 0 anyway and the check
    // would prove nothing about popups.
    Hud().IsGameStarted = true;
    RunSeconds(2);
    EXPECT_EQ(Model().MyResult.Time, 0);
    open = 0;
    RunSeconds(2);
    EXPECT_NEAR(Model().MyResult.Time, 2, 0.05);
}

TEST_F(BoardTest, ANoticeAskedForHalfASecondStaysAFullSecond) {
    Hud().OnShowBoardTextInfo("Hello", 0.5f);
    RunSeconds(0.35);
    EXPECT_EQ(Hud().TextInfo().Alpha(), 1) << "fully shown 0.3 s after the request";
    // This is 0.65 s after the request. A notice that kept to the half second asked for would no
    // longer be fully shown.
    RunSeconds(0.3);
    EXPECT_EQ(Hud().TextInfo().Alpha(), 1) << "held as if asked for a second";
    RunSeconds(0.35);
    EXPECT_EQ(Hud().TextInfo().Alpha(), 0) << "gone 0.9 s after the request";
    Hud().OnShowBoardTextInfo("First", 2);
    RunSeconds(0.2);
    // No frame runs between this request and the check, so the text has to change inside the call
    // and not at the next update.
    Hud().OnShowBoardTextInfo("Second", 2);
    EXPECT_EQ(Hud().TextInfo().Text(), "Second") << "a new notice replaces the old one at once";
}

TEST_F(BoardTest, EachButtonSendsItsActionAndHintAndUndoCountEvenRefusedPresses) {
    // Kings with no empty pile allow no move, and a resumed board has nothing to undo. Both
    // presses are therefore refused, and still each counter must go up by one.
    Resume(MakeBoard({"KS", "KH", "KD", "KC", "KS", "KH", "KD", "KC", "KS", "KH"}));
    PressButton(2);  // nothing to undo
    ASSERT_TRUE(Settle());
    PressButton(0);  // no hint
    RunSeconds(0.5);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Model().MyResult.Undo, 1);
    EXPECT_EQ(Model().MyResult.Hint, 1);
    PressButton(1);
    PressButton(3);
    std::vector<std::string> actions;
    for (const auto& event : analytics->events) {
        // Other events are recorded in the same list, so only the button actions are picked out,
        // in the order they were sent.
        if (event.name != "ui_action_gameplay")
            continue;
        for (const auto& [key, value] : event.parameters) {
            if (key == "action_gameplay")
                actions.push_back(value);
        }
    }
    // The presses were 2, 0, 1 and 3, so this also fixes which button index stands for which
    // action.
    EXPECT_EQ(actions, (std::vector<std::string>{"undo", "hint", "play", "setting"}));
    ASSERT_GE(popups->shown.size(), 2u);
    EXPECT_EQ(popups->shown[popups->shown.size() - 1].type, Popup::PopupType::Popup_Setting);
}

TEST_F(BoardTest, TheThemesButtonPressedTwiceQuicklyOpensTheDialogOnce) {
    Resume(MakeBoard({"KS", "KH", "KD", "KC", "KS", "KH", "KD", "KC", "KS", "KH"}));
    PressButton(4);
    PressButton(4);
    int opened = 0;
    // The list records every dialog asked for and is not emptied between presses. That is why the
    // later count is 2 and not 1.
    for (const auto& shown : popups->shown)
        opened += shown.type == Popup::PopupType::Popup_Theme ? 1 : 0;
    EXPECT_EQ(opened, 1);
    RunSeconds(0.3);
    PressButton(4);
    opened = 0;
    for (const auto& shown : popups->shown)
        opened += shown.type == Popup::PopupType::Popup_Theme ? 1 : 0;
    EXPECT_EQ(opened, 2) << "open again once the lock has passed";
}

TEST_F(BoardTest, ALongPressWithoutMovingIsADropNeverATap) {
    Resume(MakeBoard({"#5H 9S", "2C", "TD", "KD", "KD", "KD", "KD", "KD", "KD", "KD"}));
    const int nine = CardAt(0, 1);
    const engine::Vec2 at = CardPoint(nine);
    using Kind = engine::PointerEvent::Kind;
    // Press and release are put 30 frames apart at the same point, so only the length of the press
    // can set it apart from a tap. The 32 frames that follow are enough to deliver both.
    platform->AtFrame(platform->Frame(), engine::PointerEvent{Kind::Down, at});
    platform->AtFrame(platform->Frame() + 30, engine::PointerEvent{Kind::Up, at});
    RunFrames(32);
    ASSERT_TRUE(Settle());
    // The nine has a legal target on pile 2, so a tap would have moved it. Staying on pile 0 is
    // what shows that no tap was seen.
    EXPECT_EQ(Model().FindCard(nine)->CurrentPileStay, 0) << "tap-to-move was not asked";
    EXPECT_EQ(sound.Count("tap_card"), 0);
}

}  // namespace
}  // namespace board_test

namespace board_test {
namespace {

TEST_F(BoardTest, ARefusedDealFileIsNamedOnTheBoardAndThePreviousBoardIsLaidOutAgain) {
    StartDealFile("Data/Type1/Map_1_0");
    // The whole deck is kept as text, so any change to the cards shows up in one comparison.
    const std::string before = Data::ToCompactText(Data::Json(Model().DeckData));
    const std::size_t views = Pool().ListCardView().size();

    EXPECT_FALSE(Controller().InitGamePlayScene("Map_1_missing", false));
    // The refused deal returns false, and the board is still asked to lay itself out, which now
    // has to use the deck that was there before.
    presentation->LoadUIGamePlay();
    RunSeconds(1);

    const UI::BoardTextInfo& notice = Hud().TextInfo();
    EXPECT_GT(notice.Alpha(), 0);
    EXPECT_NE(notice.Text().find("Can't load level map : "), std::string::npos) << notice.Text();
    EXPECT_NE(notice.Text().find("Map_1_missing"), std::string::npos) << notice.Text();
    EXPECT_EQ(Data::ToCompactText(Data::Json(Model().DeckData)), before) << "nothing lost";
    ASSERT_TRUE(Settle());
    // The same number of views means the old ones were reused or replaced. A second layout on top
    // of the first would give more.
    EXPECT_EQ(Pool().ListCardView().size(), views) << "the previous board is on screen again";
}

}  // namespace
}  // namespace board_test
