// Daily challenges: the year record, the months on offer, marking days solved and the next day,
// on chosen days of the calendar.
#include <set>

#include "controller_fixture.h"

namespace controller_test {
namespace {

using Utils::DateTime;

// Each test picks a calendar day, has the record built for it and then looks at the model's
// offered months, the stored year or the controller's answers. The record lives in the fixture's
// `yearStore`, which is handed to every new controller, so solved days outlast a change of date
// within one test.
class DailyTest : public ControllerTest {
  protected:
    // Stands on `today` with a fresh record built for its year.
    void StandOn(const DateTime& today) {
        // The clock has to be set before the controller is created, since a new controller reads
        // the current time from it. The init request comes last because it needs both.
        clock->Set(today);
        Reset();
        Controller().RequestInitDataDailyChallenge();
    }
    // `index` is a place among the months on offer, not a month number: on 31 March 0 is February
    // and 1 is March. A bad index throws from `at`.
    Data::DataChallengeMonth& Entry(int index) {
        return *Model().ListDataChallengeMonth.at(static_cast<std::size_t>(index));
    }
    void Solve(const DateTime& day) { Controller().RequestUnlockDataDailyChallenge(day); }
    // The callback must run before the request returns, because `answer` is a local captured by
    // reference. The 1999 date matches no expectation, so a callback that never comes shows as a
    // failed comparison.
    DateTime NextAfter(const DateTime& day) {
        DateTime answer(1999, 1, 1);
        Controller().RequestGetNextDate(day, [&](DateTime d) { answer = d; });
        return answer;
    }
};

TEST_F(DailyTest, ABuiltRecordOffersThePreviousAndTheCurrentMonth) {
    StandOn(DateTime(2026, 3, 31, 10));
    const Data::DataChallengeYear& year = yearStore->DailyChallengeYear();
    EXPECT_EQ(year.Year, 2026);
    ASSERT_GE(year.ListDataChallengeMonth.size(), 12u);
    // Months are indexed from zero in the stored year, so 1 is February, with 28 days in 2026.
    EXPECT_EQ(year.ListDataChallengeMonth[1]->ListDayChallengeData.size(), 28u);
    EXPECT_EQ(Entry(0).IndexMonth, 2);
    EXPECT_EQ(Entry(1).IndexMonth, 3);
    // Kept as long as the year does not change.
    Entry(1).ListDayChallengeData[0].UnlockData();
    // The count is raised along with the day's flag so that the hand-edited month still agrees
    // with itself when init looks at it again.
    Entry(1).TotalUnlocked = 1;
    Controller().RequestInitDataDailyChallenge();
    EXPECT_TRUE(Entry(1).ListDayChallengeData[0].IsUnlocked);
}

TEST_F(DailyTest, WinningADaySolvesItOnceInTheRightMonth) {
    StandOn(DateTime(2026, 3, 31, 10));
    std::vector<DateTime> events;
    Controller().OnUnlockDailyChallenge.Subscribe([&](DateTime d) { events.push_back(d); });
    Solve(DateTime(2026, 3, 5));
    Solve(DateTime(2026, 2, 10));
    Solve(DateTime(2026, 3, 5));  // a redeal earns nothing
    EXPECT_EQ(Model().TotalTrophy, 2);
    EXPECT_EQ(Entry(1).TotalUnlocked, 1);
    EXPECT_EQ(Entry(0).TotalUnlocked, 1);
    // `IsCompleted` is true here with one of March's 31 days solved, so it must not be read as
    // "every day is done".
    EXPECT_TRUE(Entry(1).IsCompleted);
    EXPECT_TRUE(Entry(0).ListDayChallengeData[9].IsUnlocked);
    // Three calls, two events: solving 5 March again raises none.
    EXPECT_EQ(events.size(), 2u);
    Solve(DateTime(2026, 1, 10));  // not on offer
    EXPECT_EQ(Model().TotalTrophy, 2);
}

TEST_F(DailyTest, OnTheLastDayOfAMonthTheNextDayStaysOnIt) {
    StandOn(DateTime(2026, 3, 31, 10));
    // The day after would be 1 April, which has not come yet, so the answer falls back to the
    // newest unsolved day, still the 31st.
    EXPECT_EQ(NextAfter(DateTime(2026, 3, 31)), DateTime(2026, 3, 31));
    Solve(DateTime(2026, 3, 31));
    EXPECT_EQ(NextAfter(DateTime(2026, 3, 31)), DateTime(2026, 3, 30));
    // The loop solves the 31st a second time, which is harmless because a solved day is not
    // counted twice.
    for (int d = 1; d <= 31; ++d)
        Solve(DateTime(2026, 3, d));
    EXPECT_EQ(NextAfter(DateTime(2026, 3, 31)), DateTime(2026, 2, 28));
    for (int d = 1; d <= 28; ++d)
        Solve(DateTime(2026, 2, d));
    // The expected value carries the clock's hour 10, unlike the answers above, which are plain
    // dates.
    EXPECT_EQ(NextAfter(DateTime(2026, 3, 31)), DateTime(2026, 3, 31, 10))
        << "everything solved: today itself";
}

TEST_F(DailyTest, TodayIsPlayableAndTomorrowIsNot) {
    StandOn(DateTime(2026, 3, 15, 8));
    DateTime newest;
    Controller().RequestGetNewestDayNotUnlocked(3, [&](DateTime d) { newest = d; });
    EXPECT_EQ(newest, DateTime(2026, 3, 15));
    EXPECT_EQ(NextAfter(DateTime(2026, 3, 14)), DateTime(2026, 3, 15));
    EXPECT_EQ(NextAfter(DateTime(2026, 3, 15)), DateTime(2026, 3, 15))
        << "the 16th is not playable: the newest unsolved day is today";
    bool fresh = false;
    Controller().RequestCheckNewDailyData([&](bool any) { fresh = any; });
    EXPECT_TRUE(fresh);
    // The answer expected below is 1, equal to the number of solved March days; the days from the
    // 1st to the 15th still unsolved would be 14.
    int left = -1;
    Solve(DateTime(2026, 3, 2));
    Controller().RequestGetDailyLeft(3, [&](int n) { left = n; });
    EXPECT_EQ(left, 1);
}

TEST_F(DailyTest, TwentyNinthOfFebruaryHasItsOwnDeal) {
    // Standing on 1 March makes February the previous month, so `Entry(0)` shows its length: 29
    // days in 2028, 28 in 2027.
    StandOn(DateTime(2028, 3, 1, 9));
    EXPECT_EQ(Entry(0).ListDayChallengeData.size(), 29u);
    ASSERT_TRUE(Controller().LoadMapDailyChallenge(DateTime(2028, 2, 29)));
    EXPECT_EQ(
        Model().gameState.NameMap,
        Config::ConfigManager::Instance().DailyChallengeConfig.GetNameMap(DateTime(2028, 2, 29)));
    StandOn(DateTime(2027, 3, 1, 9));
    EXPECT_EQ(Entry(0).ListDayChallengeData.size(), 28u);
}

TEST_F(DailyTest, JanuaryOffersLastYearsDecemberWithItsSolvedDays) {
    StandOn(DateTime(2026, 12, 30, 9));
    Solve(DateTime(2026, 12, 24));
    ASSERT_EQ(Model().TotalTrophy, 1);
    // The new year replaces the 2026 record in the same store, yet the 24th must come across as
    // index 23 of the December entry.
    StandOn(DateTime(2027, 1, 2, 9));
    EXPECT_EQ(yearStore->DailyChallengeYear().Year, 2027);
    EXPECT_EQ(Entry(0).IndexMonth, 12);
    EXPECT_EQ(Entry(0).ListDayChallengeData[0].CurrentDateTime, DateTime(2026, 12, 1));
    EXPECT_TRUE(Entry(0).ListDayChallengeData[23].IsUnlocked);
    EXPECT_EQ(Entry(0).TotalUnlocked, 1);
    Solve(DateTime(2026, 12, 25));
    EXPECT_EQ(Model().TotalTrophy, 2) << "a day of the previous December still counts";
    // After today's days run out the next day comes from December.
    Solve(DateTime(2027, 1, 1));
    Solve(DateTime(2027, 1, 2));
    // 3 January is still ahead and both January days are solved, so the search goes back to
    // December. The 24th and 25th are solved, but the 31st is newer and open.
    EXPECT_EQ(NextAfter(DateTime(2027, 1, 2)), DateTime(2026, 12, 31));
}

TEST_F(DailyTest, ADamagedRecordIsRebuiltKeepingItsSolvedDays) {
    StandOn(DateTime(2026, 3, 31, 10));
    Solve(DateTime(2026, 3, 3));
    Data::DataChallengeYear& year = yearStore->DailyChallengeYear();
    year.ListDataChallengeMonth[5]->ListDayChallengeData.pop_back();  // June loses a day
    // The capture has to exist before the reload, or the warning about the damaged record would be
    // missed.
    engine::LogCapture capture;
    Reset();
    Controller().LoadDataDailyChallenge();
    Controller().RequestInitDataDailyChallenge();
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "damaged"));
    EXPECT_EQ(
        yearStore->DailyChallengeYear().ListDataChallengeMonth[5]->ListDayChallengeData.size(),
        30u);
    EXPECT_TRUE(Entry(1).ListDayChallengeData[2].IsUnlocked);
    EXPECT_EQ(Entry(1).TotalUnlocked, 1);
}

TEST_F(DailyTest, StartingADailyGameInstallsItsDealAndReportsTheMode) {
    StandOn(DateTime(2026, 3, 31, 10));
    Controller().RequestLoadGamePlayDailyChallenge(DateTime(2026, 3, 20), false);
    Settle();
    EXPECT_EQ(Model().TotalDealPlayed(), 1);
    EXPECT_TRUE(Model().gameState.isDailyChallenge);
    EXPECT_EQ(Model().gameState.DateTimeSelected(), DateTime(2026, 3, 20));
    EXPECT_EQ(Model().gameState.TrackingGameMode, "daily");
    EXPECT_TRUE(popups->hidden.empty()) << "the daily loader closes no popup of its own";
    EXPECT_EQ(Model().DeckData.GetTotalCardOnStock(), 50);
    const auto* start = FindEvent("gameplay_start");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->parameters.size(), 5u) << "no winrate for a daily game";
    EXPECT_EQ(start->parameters[3].second, "daily");
}

TEST_F(DailyTest, TheResultsNextButtonMovesToTheNextDay) {
    StandOn(DateTime(2026, 3, 31, 10));
    Controller().RequestLoadGamePlayDailyChallenge(DateTime(2026, 3, 20), false);
    Settle();
    // Marks the day solved as a win would, so the result popup's button has a finished day to move
    // on from.
    Solve(DateTime(2026, 3, 20));
    Controller().RequestLoadNewDealPopupResult();
    Settle();
    EXPECT_EQ(Model().gameState.DateTimeSelected(), DateTime(2026, 3, 21));
    EXPECT_EQ(Model().TotalDealPlayed(), 2) << "the next day counts one deal, not two";
    using Hidden = Popup::RecordingPopupManager::Hidden;
    EXPECT_EQ(popups->hidden, (std::vector<Hidden>{{Popup::PopupType::Popup_Result, true}}));
}

TEST_F(DailyTest, EveryDayOfTheYearHasADealThatLoads) {
    std::set<std::string> names;
    for (int month = 1; month <= 12; ++month) {
        // 2028 is a leap year, so the loop also covers 29 February, 366 dates in all. The dates
        // lie outside the months on offer, which loading a deal directly does not mind.
        for (int day = 1; day <= DateTime::DaysInMonth(2028, month); ++day) {
            const DateTime date(2028, month, day);
            ASSERT_TRUE(Controller().LoadMapDailyChallenge(date)) << date.DayMonthKey();
            names.insert(Model().gameState.NameMap);
        }
    }
    EXPECT_GE(names.size(), 10u);
}

}  // namespace
}  // namespace controller_test
