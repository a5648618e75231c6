// The daily challenge calendar played through the real views: cells, arrows and the play
// button are tapped where they are on the screen, with the game standing on 15 April 2026
// (the previous month, March 2026, has 31 days; April starts on a Wednesday).
#include <gtest/gtest.h>

#include <functional>

#include "board/game_play_ui.h"
#include "board/hud_button.h"
#include "config/config_manager.h"
#include "controller/game_controller.h"
#include "engine/graphics.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/widgets.h"
#include "model/game_model.h"
#include "ui/popups/daily_challenge_fixture.h"
#include "ui/popups/daily_status.h"
#include "ui/popups/date_picker.h"
#include "ui/popups/day_toggle.h"
#include "ui/popups/popup_daily_challenge.h"
#include "ui/popups/popup_menu.h"
#include "ui/x_button.h"

namespace popups_test {
namespace {

using Morvik::Spider::MVC::GameController;
using Morvik::Spider::MVC::GameModel;
using Morvik::Spider::Popup::DailyStatus;
using Morvik::Spider::Popup::DatePicker;
using Morvik::Spider::Popup::DayToggle;
using Morvik::Spider::Popup::PopupDailyChallenge;
using Morvik::Spider::Popup::PopupMenu;
using Morvik::Spider::Popup::PopupType;
using Morvik::Spider::Sound::TypeSound;
using Morvik::Spider::Utils::DateTime;
using State = DailyStatus::State;

// Checks which month and day the calendar picks, how its cells, arrows and pages react to touch,
// and what Play does to the game. Page 0 is the previous month and page 1 the current one; Solve()
// takes that number with a first and last day. Days are solved before opening, since the calendar
// chooses its page and day while it opens. The model, the controller and the deal table are
// singletons shared by the tests. StateOf() reports a missing cell or status as Hidden, so a check
// for Hidden alone does not prove that the cell exists.
State StateOf(DayToggle* cell) {
    return cell != nullptr && cell->Status() ? cell->Status()->CurrentState() : State::Hidden;
}

// One starting situation and what the calendar has to show for it. The solve function has to run
// before the calendar is opened.
struct OpeningCase {
    const char* name;
    std::function<void()> solve;
    int page;
    DateTime selected;
    const char* month;
    const char* play;
    const char* status;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it in its messages; without
// it the parameter would be printed as raw bytes.
void PrintTo(const OpeningCase& c, std::ostream* out) {
    *out << c.name;
}

class DailyOpeningTest : public DailyChallengeTest,
                         public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(DailyOpeningTest, OpensOnThePageAndDayLeftToPlay) {
    const OpeningCase& c = GetParam();
    c.solve();
    PopupDailyChallenge* calendar = OpenCalendar();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->CurrentPage(), c.page);
    EXPECT_EQ(calendar->SelectedDate(), c.selected);
    DayToggle* cell = Cell(c.selected);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->IsOn());
    EXPECT_EQ(calendar->Picker(c.page)->SelectedCell(), cell) << "one cell of the page is on";
    EXPECT_EQ(calendar->MonthText(), c.month);
    EXPECT_EQ(calendar->PlayButton()->Text(), c.play);
    EXPECT_EQ(calendar->StatusText(), c.status);
    // The arrow towards the end the page is at is dimmed.
    const auto* dimmed = c.page == 0 ? calendar->LeftArrowImage() : calendar->RightArrowImage();
    const auto* lit = c.page == 0 ? calendar->RightArrowImage() : calendar->LeftArrowImage();
    EXPECT_EQ(dimmed->GetColor(), PopupDailyChallenge::kBntOffColor);
    EXPECT_EQ(lit->GetColor(), engine::Color::White());
}

// The cases follow one search: the newest unsolved day up to today in April, then the newest in
// March, and today again when nothing is left. With 12 to 15 April solved it stops at the 11th.
// With 1 to 15 April solved it goes on to March, where 20 to 31 are solved, and stops at the 19th.
// The days after 15 April are unsolved too, but they are in the future and do not count. The case
// names become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, DailyOpeningTest,
    ::testing::Values(
        OpeningCase{"NothingSolved", [] {}, 1, {2026, 4, 15}, "April", "Play", "Not solved yet"},
        OpeningCase{"TodaySolved",
                    [] { DailyChallengeTest::Solve(1, 12, 15); },
                    1,
                    {2026, 4, 11},
                    "April",
                    "Play",
                    "Not solved yet"},
        OpeningCase{"OnlyThePreviousMonthLeft",
                    [] {
                        DailyChallengeTest::Solve(1, 1, 15);
                        DailyChallengeTest::Solve(0, 20, 31);
                    },
                    0,
                    {2026, 3, 19},
                    "March",
                    "Play",
                    "Not solved yet"},
        OpeningCase{"EverythingSolved",
                    [] {
                        DailyChallengeTest::Solve(1, 1, 15);
                        DailyChallengeTest::Solve(0, 1, 31);
                    },
                    1,
                    {2026, 4, 15},
                    "April",
                    "Play again",
                    "Solved"}),
    [](const ::testing::TestParamInfo<OpeningCase>& info) { return info.param.name; });

TEST_F(DailyChallengeTest, EveryCellShowsTheMarkOfItsDay) {
    Solve(1, 3, 3);
    PopupDailyChallenge* calendar = OpenCalendar();
    ASSERT_NE(calendar, nullptr);
    DatePicker* april = calendar->Picker(1);
    // 1 April 2026 is a Wednesday: the grid starts on Sunday 29 March.
    ASSERT_EQ(april->DayToggles.size(), 42u);
    // With 1 April in cell 3, day d of April sits in cell d + 2: the solved 3rd in cell 5, today
    // in 17, tomorrow in 18 and the 30th in 32. Cell 33 is the first of May. The list takes a cell
    // on both sides of the month's start, of today and of the month's end.
    const struct {
        int cell;
        State state;
    } expected[] = {{0, State::Hidden},    {2, State::Hidden},  {3, State::Undone},
                    {5, State::Done},      {17, State::Undone}, {18, State::Disabled},
                    {32, State::Disabled}, {33, State::Hidden}, {41, State::Hidden}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.cell);
        DayToggle* cell = april->DayToggles[static_cast<std::size_t>(e.cell)].Get();
        EXPECT_EQ(StateOf(cell), e.state);
        // Solved days stay tappable, because they can be played again; Hidden and Disabled cells
        // take no input.
        EXPECT_EQ(cell->Interactable(), e.state == State::Undone || e.state == State::Done);
    }
    EXPECT_EQ(april->DayToggles[3]->GetText(), "1");
    EXPECT_EQ(april->DayToggles[3]->Object().Name(), "Day Toggle (Apr 1)");
}

TEST_F(DailyChallengeTest, FutureAndOutsideDaysIgnoreTapsAndTodayTakesThem) {
    PopupDailyChallenge* calendar = OpenCalendar();
    ASSERT_NE(calendar, nullptr);
    // The 5th is picked first because today is selected on opening: an ignored tap must leave a
    // selection that the calendar would not return to by itself.
    TapDay({2026, 4, 5});
    ASSERT_EQ(calendar->SelectedDate(), DateTime(2026, 4, 5));
    const int clicks = EventCount("ui_action_daily", "action_daily", "day_click");
    ASSERT_EQ(clicks, 1);

    TapDay({2026, 4, 16});  // tomorrow
    DatePicker* april = calendar->Picker(1);
    Tap(april->DayToggles[0]->Object());   // 29 March, outside April
    Tap(april->DayToggles[40]->Object());  // 9 May
    EXPECT_EQ(calendar->SelectedDate(), DateTime(2026, 4, 5));
    EXPECT_TRUE(Cell({2026, 4, 5})->IsOn());
    EXPECT_FALSE(Cell({2026, 4, 16})->IsOn());
    EXPECT_EQ(EventCount("ui_action_daily", "action_daily", "day_click"), clicks);

    TapDay({2026, 4, 15});
    EXPECT_EQ(calendar->SelectedDate(), DateTime(2026, 4, 15));
    EXPECT_TRUE(Cell({2026, 4, 15})->IsOn());
    EXPECT_FALSE(Cell({2026, 4, 5})->IsOn()) << "the cells of a month are one group";
}

// 15 April is already selected on opening, so both taps land on a cell that is on. The cell must
// not switch off as a plain toggle would, and each tap still gives one event and one sound.
TEST_F(DailyChallengeTest, TappingTheSelectedDayKeepsItAndCountsAgain) {
    PopupDailyChallenge* calendar = OpenCalendar();
    ASSERT_NE(calendar, nullptr);
    const int taps = SoundCount(TypeSound::tap);
    for (int i = 1; i <= 2; ++i) {
        TapDay({2026, 4, 15});
        EXPECT_TRUE(Cell({2026, 4, 15})->IsOn());
        EXPECT_EQ(calendar->SelectedDate(), DateTime(2026, 4, 15));
        EXPECT_EQ(EventCount("ui_action_daily", "action_daily", "day_click"), i);
        EXPECT_EQ(SoundCount(TypeSound::tap), taps + i);
    }
}

TEST_F(DailyChallengeTest, TheArrowsAndASwipeTurnThePageWithoutPickingADay) {
    PopupDailyChallenge* calendar = OpenCalendar();
    ASSERT_NE(calendar, nullptr);
    Tap(calendar->LeftArrow());
    Settle();
    // Turning the page selects a day of the new month by itself, the newest one left to play, and
    // this must not be tracked as a day_click.
    EXPECT_EQ(calendar->CurrentPage(), 0);
    EXPECT_EQ(calendar->MonthText(), "March");
    EXPECT_EQ(calendar->SelectedDate(), DateTime(2026, 3, 31)) << "March's newest unsolved day";
    EXPECT_EQ(calendar->LeftArrowImage()->GetColor(), PopupDailyChallenge::kBntOffColor);

    // A swipe to the left that starts on a cell of March.
    const engine::Vec2 from = ScreenCentre(Cell({2026, 3, 11})->Object());
    // The touch goes down on a cell and moves 500 to the left, so the pager has to take it and the
    // cell must not treat the release as a tap.
    platform.Drag(platform.Frame(), from, {from.x - 500, from.y}, 10);
    RunSeconds(0.6);
    EXPECT_EQ(calendar->CurrentPage(), 1);
    EXPECT_EQ(calendar->MonthText(), "April");
    EXPECT_EQ(calendar->SelectedDate(), DateTime(2026, 4, 15));
    EXPECT_EQ(EventCount("ui_action_daily", "action_daily", "day_click"), 0)
        << "the cell under the swipe was not tapped";
}

// The whole road through the real views: the HUD's menu button, the menu's daily button, a
// day, Play.
TEST_F(DailyChallengeTest, PlayFromTheMenuLoadsTheDayAndClosesBoth) {
    auto* hud = Morvik::Spider::UI::GamePlayUI::Instance();
    ASSERT_NE(hud, nullptr);
    ASSERT_GT(hud->GetParts().buttons.size(), 1u);
    Tap(hud->GetParts().buttons[1]->Object());
    Settle();
    auto* menu = Top<PopupMenu>();
    ASSERT_NE(menu, nullptr);
    Tap(menu->DailyChallengeButton());
    Settle();
    PopupDailyChallenge* calendar = Calendar();
    ASSERT_NE(calendar, nullptr);
    ASSERT_EQ(Popups().TotalPopupOnStack(), 2);
    TapDay({2026, 4, 10});
    // Counted just before Play, so that the single closing sound expected for two closing popups
    // is measured alone.
    const int closes = SoundCount(TypeSound::close_popup);
    Tap(calendar->PlayButton());
    Settle();

    EXPECT_EQ(Popups().TotalPopupOnStack(), 0);
    EXPECT_EQ(SoundCount(TypeSound::close_popup), closes + 1) << "the menu closes silently";
    const auto& state = GameModel::Instance().gameState;
    EXPECT_TRUE(state.isDailyChallenge);
    EXPECT_EQ(state.DateTimeSelected(), DateTime(2026, 4, 10));
    EXPECT_EQ(state.NameMap,
              Morvik::Spider::Config::ConfigManager::Instance().DailyChallengeConfig.GetNameMap(
                  {2026, 4, 10}));
    EXPECT_EQ(state.TrackingGameMode, "daily");
    EXPECT_EQ(EventCount("ui_action_daily", "action_daily", "play"), 1);
    EXPECT_EQ(EventCount("gameplay_start", "mode", "daily"), 1);
    EXPECT_TRUE(Playable(5));
}

// A solved day differs from a first play in three ways: the button's text, the tracked action,
// "redeal" instead of "play", and the game mode, "daily_replay" instead of "daily".
TEST_F(DailyChallengeTest, ASolvedDayIsRedealtAsAReplay) {
    Solve(1, 8, 8);
    PopupDailyChallenge* calendar = OpenCalendar();
    ASSERT_NE(calendar, nullptr);
    TapDay({2026, 4, 8});
    EXPECT_TRUE(calendar->ShowsSolvedCrown());
    ASSERT_EQ(calendar->PlayButton()->Text(), "Play again");
    Tap(calendar->PlayButton());
    Settle();
    EXPECT_EQ(Popups().TotalPopupOnStack(), 0);
    EXPECT_EQ(GameModel::Instance().gameState.TrackingGameMode, "daily_replay");
    EXPECT_EQ(EventCount("ui_action_daily", "action_daily", "redeal"), 1);
}

// The win of a daily game marks its day through the controller; the calendar shows the new
// trophy and the crown when it is opened again, and refreshes at once when it is open.
TEST_F(DailyChallengeTest, AWonDayShowsItsCrownAndTheNewTrophyCount) {
    GameModel& model = GameModel::Instance();
    const int trophies = model.TotalTrophy;
    PopupDailyChallenge* calendar = OpenCalendar();
    ASSERT_NE(calendar, nullptr);
    TapDay({2026, 4, 12});
    Tap(calendar->PlayButton());
    Settle();
    ASSERT_EQ(Popups().TotalPopupOnStack(), 0);
    // No date is passed: the day that is won is the one of the game in progress, which is why 12
    // April has to be started through Play first.
    GameController::Instance().RequestUnlockMapDailyChallenge();
    EXPECT_EQ(model.TotalTrophy, trophies + 1);

    calendar = OpenCalendar();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->AllTimeSolvedText(), ": " + std::to_string(trophies + 1));
    EXPECT_EQ(StateOf(Cell({2026, 4, 12})), State::Done);
    TapDay({2026, 4, 12});
    EXPECT_EQ(calendar->StatusText(), "Solved");

    // Open while another day is won: the marks follow at once.
    GameController::Instance().RequestUnlockDataDailyChallenge({2026, 3, 2});
    // The cell lies on the March page while April is showing, so the page out of view is refreshed
    // too.
    EXPECT_EQ(StateOf(Cell({2026, 3, 2})), State::Done);
}

// A day whose deal cannot be had (its row gone from the table, or its file missing) is
// refused: the calendar and the menu stay open, the game in progress and its counters stay,
// and the log says why.
TEST_F(DailyChallengeTest, ADayWhoseDealDoesNotLoadClosesNothingAndChangesNothing) {
    auto& table = Morvik::Spider::Config::ConfigManager::Instance().DailyChallengeConfig;
    // A copy, while table refers to the live configuration. It must be declared before restore, so
    // that it is still alive when the guard's destructor puts the rows back.
    const auto rows = table.ListMapDataChallenge;
    // Puts the table back even when a failed ASSERT returns early; the configuration is a
    // singleton, and later tests would otherwise read the broken table.
    struct Restore {
        decltype(table)& t;
        decltype(rows)& r;
        ~Restore() { t.ListMapDataChallenge = r; }
    } restore{table, rows};
    const std::function<void()> breaks[] = {
        [&table] {
            // Day is written as day and month, so "10/04" is 10 April, the day tapped below.
            std::erase_if(table.ListMapDataChallenge,
                          [](const auto& row) { return row.Day == "10/04"; });
        },
        [&table] {
            for (auto& row : table.ListMapDataChallenge)
                if (row.Day == "10/04")
                    row.MapID = "No_Such_Deal";
        },
    };
    GameModel& model = GameModel::Instance();
    for (std::size_t i = 0; i < std::size(breaks); ++i) {
        SCOPED_TRACE(i);
        // The rows are put back before each round, since the second way of breaking needs the row
        // that the first one removes.
        table.ListMapDataChallenge = rows;
        breaks[i]();
        GameController::Instance().RequestShowPopupMenu();
        Settle();
        Tap(Top<PopupMenu>()->DailyChallengeButton());
        Settle();
        PopupDailyChallenge* calendar = Calendar();
        ASSERT_NE(calendar, nullptr);
        const std::string deal = model.gameState.NameMap;
        const int played = model.TotalDealPlayed();
        const int starts = EventCount("gameplay_start");
        TapDay({2026, 4, 10});
        engine::LogCapture log;
        Tap(calendar->PlayButton());
        Settle();
        EXPECT_EQ(Popups().TotalPopupOnStack(), 2);
        EXPECT_EQ(Calendar(), calendar);
        EXPECT_EQ(model.gameState.NameMap, deal);
        EXPECT_FALSE(model.gameState.isDailyChallenge);
        EXPECT_EQ(model.TotalDealPlayed(), played);
        EXPECT_EQ(EventCount("gameplay_start"), starts);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "did not load"));
        Popups().HideAllPopup();
        Settle();
        EXPECT_TRUE(Playable(5)) << "the board still takes input";
    }
}

TEST_F(DailyChallengeTest, CloseAndTheBackKeyLeaveWithTheClosingSound) {
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey);
        PopupDailyChallenge* calendar = OpenCalendar();
        ASSERT_NE(calendar, nullptr);
        const int closes = SoundCount(TypeSound::close_popup);
        if (byKey)
            PressBack();
        else
            Tap(calendar->BackButton());
        EXPECT_EQ(Popups().TotalPopupOnStack(), 0);
        // The popup is off the stack and inactive but its object stays, so the pointer can still
        // be read here.
        EXPECT_FALSE(calendar->Object().ActiveSelf());
        EXPECT_EQ(SoundCount(TypeSound::close_popup), closes + 1);
    }
}

// The solved flag of a tapped day comes from the grid that was tapped, not from the page the
// pager reports: a tap on March while the pager is already turning to April reads March.
TEST_F(DailyChallengeTest, ADayIsReadFromItsOwnMonthWhileThePageTurns) {
    // Only March has solved days here, so "Solved" at the end can come from March's record alone.
    Solve(0, 31, 31);
    Solve(0, 30, 30);
    PopupDailyChallenge* calendar = OpenCalendar();
    ASSERT_NE(calendar, nullptr);
    Tap(calendar->LeftArrow());
    Settle();
    ASSERT_EQ(calendar->CurrentPage(), 0);
    // A long turn leaves time to tap while the pages still move. CurrentPage() reports April as
    // soon as the arrow is tapped, so it does not tell which grid is under the finger.
    calendar->Pager()->SetSettleDuration(5);
    Tap(calendar->RightArrow());
    ASSERT_EQ(calendar->CurrentPage(), 1);
    ASSERT_TRUE(calendar->Pager()->IsSettling());
    TapDay({2026, 3, 31});
    EXPECT_EQ(calendar->SelectedDate(), DateTime(2026, 3, 31));
    EXPECT_EQ(calendar->StatusText(), "Solved");
    EXPECT_EQ(calendar->PlayButton()->Text(), "Play again");
}

// A damaged month record (March with 30 days) shows and plays; its 31st counts as not solved.
TEST_F(DailyChallengeTest, ADayMissingFromItsRecordCountsAsNotSolved) {
    auto months = GameModel::Instance().ListDataChallengeMonth;
    // A copy of the month, so that solving its days and dropping the 31st leave the model's own
    // March untouched.
    auto march = std::make_shared<Morvik::Spider::Data::DataChallengeMonth>(*months[0]);
    for (auto& day : march->ListDayChallengeData)
        day.UnlockData();
    march->ListDayChallengeData.pop_back();
    // Opened before the popup, because one of the two warnings comes as soon as the calendar is
    // given the short record; the other comes when the missing day is looked up.
    engine::LogCapture log;
    Popups().ShowPopup(
        PopupType::Popup_DailyChallenge,
        {std::vector<Morvik::Spider::Data::DataChallengeMonthRef>{march, months[1]}});
    Settle();
    PopupDailyChallenge* calendar = Calendar();
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "lacks 1 of its days"));
    Tap(calendar->LeftArrow());
    Settle();
    EXPECT_EQ(StateOf(Cell({2026, 3, 30})), State::Done);
    EXPECT_EQ(StateOf(Cell({2026, 3, 31})), State::Undone);
    TapDay({2026, 3, 31});
    EXPECT_EQ(calendar->SelectedDate(), DateTime(2026, 3, 31));
    EXPECT_EQ(calendar->StatusText(), "Not solved yet");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "not day 31"));
}

// Opened without its months (or with something else in their place), the calendar says so in
// the log and shows the model's months.
TEST_F(DailyChallengeTest, MissingOrMistypedDataFallsBackToTheModelsMonths) {
    // Three ways for the data to be unusable: none at all, a value of another type, and the right
    // type with an empty list. The last shows that a matching type is not enough.
    const std::vector<std::vector<std::any>> inputs = {
        {},
        {std::string("not months")},
        {std::vector<Morvik::Spider::Data::DataChallengeMonthRef>{}}};
    for (const auto& data : inputs) {
        SCOPED_TRACE(data.size());
        engine::LogCapture log;
        Popups().ShowPopup(PopupType::Popup_DailyChallenge, data);
        Settle();
        PopupDailyChallenge* calendar = Calendar();
        ASSERT_NE(calendar, nullptr);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "the model's months are used"));
        EXPECT_EQ(calendar->Months(), GameModel::Instance().ListDataChallengeMonth);
        EXPECT_EQ(calendar->SelectedDate(), DateTime(2026, 4, 15));
        Popups().HideAllPopup();
        Settle();
    }
}

TEST_F(DailyChallengeTest, TurningTheScreenLaysItOutAgainAndItStillTakesTaps) {
    PopupDailyChallenge* calendar = OpenCalendar();
    ASSERT_NE(calendar, nullptr);
    ASSERT_TRUE(calendar->IsPortraitLayout());
    platform.Rotate(false);
    RunSeconds(0.3);
    EXPECT_FALSE(calendar->IsPortraitLayout());
    // The tap goes to where the cell is on the screen now, so this fails if the new layout moved
    // the picture but not the area that takes touches.
    TapDay({2026, 4, 2});
    EXPECT_EQ(calendar->SelectedDate(), DateTime(2026, 4, 2));
    Tap(calendar->LeftArrow());
    Settle();
    EXPECT_EQ(calendar->CurrentPage(), 0);
    platform.Rotate(true);
    RunSeconds(0.3);
    EXPECT_TRUE(calendar->IsPortraitLayout());
    // No arrow is tapped after turning back: the March page has to survive the change of layout
    // for this tap to land.
    TapDay({2026, 3, 3});
    EXPECT_EQ(calendar->SelectedDate(), DateTime(2026, 3, 3));
}

// In January the previous page is December of the year before, kept by the controller as a
// thirteenth month: its days are past days that can be played and won.
class DailyJanuaryTest : public DailyChallengeTest {
  protected:
    // Replaces the fixture's date with 4 January 2027, 9:00, so page 1 is January 2027 and page 0
    // is December 2026.
    [[nodiscard]] DateTime Today() const override { return {2027, 1, 4, 9, 0, 0}; }
};

TEST_F(DailyJanuaryTest, DecemberOfLastYearIsPlayable) {
    // January's days up to today are used up, so the calendar opens on December, whose newest
    // unsolved day is the 31st.
    Solve(1, 1, 4);
    PopupDailyChallenge* calendar = OpenCalendar();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->CurrentPage(), 0);
    EXPECT_EQ(calendar->MonthText(), "December");
    EXPECT_EQ(calendar->SelectedDate(), DateTime(2026, 12, 31));
    EXPECT_EQ(StateOf(Cell({2026, 12, 24})), State::Undone);
    TapDay({2026, 12, 24});
    Tap(calendar->PlayButton());
    Settle();
    EXPECT_EQ(Popups().TotalPopupOnStack(), 0);
    EXPECT_EQ(GameModel::Instance().gameState.DateTimeSelected(), DateTime(2026, 12, 24));
    const int trophies = GameModel::Instance().TotalTrophy;
    GameController::Instance().RequestUnlockMapDailyChallenge();
    EXPECT_EQ(GameModel::Instance().TotalTrophy, trophies + 1);
    calendar = OpenCalendar();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(StateOf(Cell({2026, 12, 24})), State::Done);
}

// A record that offers this year's December in January (months are matched by number) hands
// back December dates of the wrong year; the previous page still stays on last December.
TEST_F(DailyJanuaryTest, AStaleDecemberStillSelectsLastDecembersDay) {
    Solve(1, 1, 4);
    // A reference, unlike the copy in the damaged-record test: the change has to reach the model,
    // from which the calendar gets its months.
    auto& months = GameModel::Instance().ListDataChallengeMonth;
    // The list counts months from 0, so index 11 is December, here of 2027.
    months[0] = Morvik::Spider::Data::DataChallengeYear::Build(2027).ListDataChallengeMonth[11];
    PopupDailyChallenge* calendar = OpenCalendar();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->CurrentPage(), 0);
    EXPECT_EQ(calendar->SelectedDate(), DateTime(2026, 12, 31));
    // The page's reference date keeps the right year, and the selected day has to agree with it
    // rather than with the record's December 2027.
    EXPECT_EQ(calendar->Picker(0)->ReferenceDateTime(), DateTime(2026, 12, 1));
    EXPECT_TRUE(Cell({2026, 12, 31})->IsOn());
}

}  // namespace
}  // namespace popups_test
