// From the win to the next deal on the controller: which popup each hide closes, what a win
// grants and saves, the blocker at every deal start, and a daily deal that cannot load.
#include "controller/resume_start.h"
#include "controller_fixture.h"

namespace controller_test {
namespace {

using Hidden = Popup::RecordingPopupManager::Hidden;
using Popup::PopupType;
using Utils::DateTime;

// Adds a log of profile saves to the controller fixture. Each entry notes how many popups had been
// shown when the save was raised, which lets a test prove that a save came before the result
// popup.
class WinFlowTest : public ControllerTest {
  protected:
    void SetUp() override {
        ControllerTest::SetUp();
        saveToken_ = Model().OnSaveProfileUser.Subscribe([this](bool withDaily) {
            saves.push_back({withDaily, popups->shown.size()});
        });
    }
    void TearDown() override {
        // The handler captures this fixture, so it has to be gone before the fixture is torn down.
        Model().OnSaveProfileUser.Unsubscribe(saveToken_);
        ControllerTest::TearDown();
    }
    // One move from a win: the Ace of spades onto the run of pile 0.
    void WinNow() {
        // Seven foundations are already full, so the run completed here is the eighth and wins the
        // game.
        Install(MakeBoard({"KS QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S", "AS"}, {}, 7));
        ASSERT_TRUE(view->DragCardToPile(CardAt(1, 0), 0));
        // The run's flight home and the win check; the cinematic's four seconds are left.
        for (int i = 0; i < 100 && !Model().IsWinGame(); ++i)
            scheduler->Step();
        // A failed assertion here returns from this helper only; the calling test runs on with its
        // own checks. The cap of 100 steps above makes a win that never comes end here instead of
        // looping forever.
        ASSERT_TRUE(Model().IsWinGame());
    }
    int Count(const std::string& event) const {
        int n = 0;
        for (const auto& e : analytics->events)
            n += e.name == event ? 1 : 0;
        return n;
    }
    struct Save {
        bool withDaily;
        std::size_t popupsShownBefore;
    };
    std::vector<Save> saves;
    std::uint64_t saveToken_ = 0;
};

TEST_F(WinFlowTest, EveryHideNamesTheKindItCloses) {
    using Request = void (MVC::GameController::*)();
    // Each request is paired with the one popup kind it may close. The whole list of hides is
    // compared, so a request that closes a second popup fails as well as one that closes the wrong
    // kind.
    const std::pair<Request, PopupType> cases[] = {
        {&MVC::GameController::RequestHidePopupResult, PopupType::Popup_Result},
        {&MVC::GameController::RequestHidePopupMenu, PopupType::Popup_Menu},
        {&MVC::GameController::RequestHidePopupTheme, PopupType::Popup_Theme},
        {&MVC::GameController::RequestHidePopupNotification, PopupType::Popup_Notifcation},
        {&MVC::GameController::RequestHidePopupHowToPlay, PopupType::Popup_HowToPlay},
        {&MVC::GameController::RequestHidePopupProfile, PopupType::Popup_Profile},
        {&MVC::GameController::RequestHidePopupLeaderboard, PopupType::Popup_Leaderboard},
        {&MVC::GameController::RequestHidePopupDailyChallenge, PopupType::Popup_DailyChallenge},
    };
    for (const auto& [request, kind] : cases) {
        // Clearing before each row keeps the hides of earlier rows out of the comparison.
        popups->hidden.clear();
        (Controller().*request)();
        EXPECT_EQ(popups->hidden, (std::vector<Hidden>{{kind, true}})) << static_cast<int>(kind);
    }
    popups->hidden.clear();
    Controller().RequestHidePopupRewardItem();
    EXPECT_TRUE(popups->hidden.empty()) << "no reward popup exists; nothing else closes for it";
}

TEST_F(WinFlowTest, TheCalendarAndProfileRequestsOpenTheirPopupsWithTheirData) {
    Controller().RequestInitDataDailyChallenge();
    ASSERT_EQ(Model().ListDataChallengeMonth.size(), 2u);
    Controller().RequestShowDailyChallengeResultPopup();
    Controller().RequestShowPopupProfile();
    ASSERT_EQ(popups->shown.size(), 2u);
    EXPECT_EQ(popups->shown[0].type, PopupType::Popup_DailyChallenge);
    ASSERT_EQ(popups->shown[0].data.size(), 1u);
    // The popup data travels as std::any, and any_cast throws unless the stored type matches
    // exactly. The cast therefore checks the type that the popup will ask for as well as the
    // value.
    EXPECT_EQ(std::any_cast<std::vector<Data::DataChallengeMonthRef>>(popups->shown[0].data[0]),
              Model().ListDataChallengeMonth);
    EXPECT_EQ(popups->shown[1].type, PopupType::Popup_Profile);
    ASSERT_EQ(popups->shown[1].data.size(), 1u);
    EXPECT_TRUE(std::any_cast<bool>(popups->shown[1].data[0]));
}

// The experience of a win is granted and saved by the win itself, before (and whether or not)
// the result popup shows; the popup gets exactly that gain to animate.
TEST_F(WinFlowTest, AWinGrantsItsExperienceAndSavesItBeforeTheResultShows) {
    const auto& levels = Config::ConfigManager::Instance().LevelUserConfig;
    const Data::LevelInfo start = Model().GetLevelInfo();
    // One point short of the next level, so any gain of at least one crosses it.
    Model().ExpUser = start.Required - 1;  // this win crosses a level
    const Data::LevelInfo before = Model().GetLevelInfo();
    WinNow();
    EXPECT_TRUE(popups->shown.empty()) << "the cinematic still plays";
    EXPECT_EQ(Model().LevelUser, before.Level + 1);
    // What exceeds the level's requirement carries over. With a requirement of 100 and a gain of
    // 30, for example, 99 + 30 - 100 leaves 29 points on the new level.
    EXPECT_EQ(Model().ExpUser, before.Exp + levels.ExpNewDealAdd - before.Required);
    ASSERT_FALSE(saves.empty());
    // The count was taken inside the save handler, so zero proves the order: had the result popup
    // come first, it would be one.
    EXPECT_EQ(saves[0].popupsShownBefore, 0u);
    EXPECT_TRUE(saves[0].withDaily);

    Settle();
    ASSERT_EQ(popups->shown.size(), 1u);
    const auto& data = popups->shown[0].data;
    ASSERT_EQ(data.size(), 5u);
    // The last two entries are the level before and after the win. The popup animates between
    // these snapshots and has no need to work out the gain itself.
    EXPECT_EQ(std::any_cast<Data::LevelInfo>(data[3]), before);
    EXPECT_EQ(std::any_cast<Data::LevelInfo>(data[4]), Model().GetLevelInfo());
    EXPECT_EQ(Model().LevelUser, before.Level + 1) << "showing the result grants nothing";
}

TEST_F(WinFlowTest, ALevelThatUnlocksATitleSelectsItAtTheWin) {
    // Titles unlock at levels 1, 3, 6, ...: a player on level 2 reaches the second title.
    const auto& titles = Config::ConfigManager::Instance().titlesData.item;
    ASSERT_GE(titles.size(), 3u);
    // Starts one level below the second title's unlock level; with an unlock at 3 the player is on
    // level 2, and the next line leaves one point missing.
    Model().InitDataUser(titles[1].levelUnLock - 1, 0);
    Model().ExpUser = Model().GetLevelInfo().Required - 1;
    // Both fields are reset so that the values checked after the win can only come from the win.
    Model().IdTitleSelected = 0;
    Model().IsNewNotiTitle = false;
    WinNow();
    EXPECT_EQ(Model().LevelUser, titles[1].levelUnLock);
    EXPECT_TRUE(Model().IsNewNotiTitle);
    EXPECT_EQ(Model().IdTitleSelected, 1);
}

// Two wins with a continued deal between them. Experience may change at each win but not at the
// deal start, and the level remembered as the starting point must move on with the second win.
TEST_F(WinFlowTest, AContinuedDealGrantsOnlyOnItsOwnWin) {
    WinNow();
    Settle();
    const Data::LevelInfo afterFirst = Model().GetLevelInfo();
    ASSERT_TRUE(Controller().RequestLoadNewDealPopupResult());
    Settle();
    EXPECT_EQ(Model().GetLevelInfo(), afterFirst) << "a deal start grants nothing";
    EXPECT_EQ(popups->hidden, (std::vector<Hidden>{{PopupType::Popup_Result, true}}));
    WinNow();
    Settle();
    EXPECT_NE(Model().GetLevelInfo(), afterFirst);
    // The second gain starts where the first one ended; a stale value would make the second result
    // animate the first gain again.
    EXPECT_EQ(Controller().WinLevelBefore(), afterFirst);
    EXPECT_EQ(popups->shown.size(), 2u) << "the second win opens its own result";
    EXPECT_EQ(Count("gamplay_win"), 2);
}

// Whatever starts the next deal, the blocker the win raised goes down with it.
TEST_F(WinFlowTest, EveryDealStartLowersTheWinsBlocker) {
    Controller().RequestInitDataDailyChallenge();
    // Each entry is one way to begin a deal. They run in turn on the same controller, so each must
    // also cope with the state the one before left behind.
    const std::pair<const char*, std::function<void()>> starts[] = {
        {"new deal", [] { Controller().RequestLoadNewDeal(); }},
        {"continue", [] { ASSERT_TRUE(Controller().RequestLoadNewDealPopupResult()); }},
        {"replay", [] { Controller().RequestReplayGame(); }},
        {"daily",
         [] {
             ASSERT_TRUE(
                 Controller().RequestLoadGamePlayDailyChallenge(DateTime(2026, 3, 2), false));
         }},
        {"resume",
         [this] {
             MVC::ResumeStart::Resume([this] { MVC::ResumeStart::ShowOnHeadlessBoard(*view); });
         }},
    };
    std::vector<bool> raised;
    Controller().OnBlockPannel.Subscribe([&raised](bool block) { raised.push_back(block); });
    Controller().RequestLoadNewDeal();
    Settle();
    for (const auto& [name, start] : starts) {
        SCOPED_TRACE(name);
        if (std::string(name) != "resume")
            WinNow();
        else
            Controller().RequestLoadNewDeal();  // a board with cards to resume
        Settle();
        // Raised by hand so that every row starts from a raised blocker, including the resume row,
        // which has no win before it.
        Controller().RequestBlockInteract(true);
        // Drops the calls made so far, so that the last entry below is the final word of this
        // start alone.
        raised.clear();
        start();
        Settle();
        // Calling back() on an empty vector is undefined, so a start that never touches the
        // blocker has to stop the test here.
        ASSERT_FALSE(raised.empty());
        EXPECT_FALSE(raised.back());
    }
}

// One way for a daily deal to be unloadable, with the notice it must produce. PrintTo lets the
// test framework show the short name in place of raw bytes.
struct BadDay {
    const char* name;
    std::string mapId;  // empty: the day has no row
    std::string notice;
    friend void PrintTo(const BadDay& day, std::ostream* out) { *out << day.name; }
};

// Combines the win fixture with a parameter, so each BadDay runs as a separate test with a fresh
// fixture.
class UnreadableDailyTest : public WinFlowTest, public ::testing::WithParamInterface<BadDay> {};

// A daily deal that cannot be loaded changes nothing: the notice says why, the random game in
// progress stays on the board with its flags, counters and popups.
TEST_P(UnreadableDailyTest, ChangesNothingButTheNotice) {
    const DateTime day(2026, 3, 2);
    auto& rows = Config::ConfigManager::Instance().DailyChallengeConfig.ListMapDataChallenge;
    // The configuration is a singleton shared with other tests, so its rows are copied here and
    // put back once the load has been tried.
    const auto saved = rows;
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        if (it->Day != day.DayMonthKey())
            continue;
        if (GetParam().mapId.empty())
            rows.erase(it);
        else
            it->MapID = GetParam().mapId;
        break;
    }
    // Runs after the row is damaged, so the calendar is set up from the damaged rows too.
    Controller().RequestInitDataDailyChallenge();
    Controller().RequestLoadNewDeal();
    Settle();
    // From here to the popup check the state of the running random game is recorded, to be
    // compared after the failed load.
    const std::string board = BoardJson();
    const int played = Model().TotalDealPlayed();
    const DateTime selected = Model().gameState.DateTimeSelected();
    const int despawns = view->despawnAllCount;
    const int layouts = view->loadUiCount;
    // The random deal above may have logged its own start; only events from the daily attempt
    // should count.
    analytics->events.clear();
    std::vector<std::string> notices;
    Controller().OnShowTextNotify.Subscribe([&](std::string text) { notices.push_back(text); });

    const bool loaded = Controller().RequestLoadGamePlayDailyChallenge(day, false);
    // Restored before the first check, so the shared rows are whole again whatever the checks
    // find.
    rows = saved;

    EXPECT_FALSE(loaded);
    // The notice names the map when the day has one, and otherwise the day and month: 2 March
    // gives 02/03.
    EXPECT_EQ(notices, (std::vector<std::string>{GetParam().notice}));
    EXPECT_EQ(BoardJson(), board);
    EXPECT_FALSE(Model().gameState.isDailyChallenge);
    EXPECT_EQ(Model().gameState.DateTimeSelected(), selected);
    EXPECT_EQ(Model().gameState.TrackingGameMode, "random");
    EXPECT_EQ(Model().TotalDealPlayed(), played);
    EXPECT_EQ(view->despawnAllCount, despawns) << "the card views stay";
    EXPECT_EQ(view->loadUiCount, layouts);
    EXPECT_EQ(Count("gameplay_start"), 0);
    EXPECT_TRUE(popups->hidden.empty());
}

INSTANTIATE_TEST_SUITE_P(Days, UnreadableDailyTest,
                         ::testing::Values(BadDay{"broken file", "No_Such_Daily",
                                                  "Can't load level map : No_Such_Daily"},
                                           BadDay{"no row", "", "Can't load level map : 02/03"}),
                         [](const auto& info) {
                             // Test names may not contain spaces, so the readable names in BadDay
                             // cannot be used here. One std::string branch is enough to make the
                             // whole expression a std::string.
                             return info.index == 0 ? std::string("BrokenFile") : "NoRow";
                         });

// Continue after a daily win whose next day cannot load: the result popup stays, nothing is
// counted.
TEST_F(WinFlowTest, ContinueToAnUnreadableNextDayKeepsTheResultOpen) {
    Controller().RequestInitDataDailyChallenge();
    ASSERT_TRUE(Controller().RequestLoadGamePlayDailyChallenge(DateTime(2026, 3, 20), false));
    Settle();
    WinNow();
    Settle();
    auto& rows = Config::ConfigManager::Instance().DailyChallengeConfig.ListMapDataChallenge;
    const auto saved = rows;
    for (auto& row : rows)
        if (row.Day == DateTime(2026, 3, 21).DayMonthKey())
            row.MapID = "No_Such_Daily";
    const int played = Model().TotalDealPlayed();
    // Forgets earlier hides, so an entry found below can only come from the failed continue.
    popups->hidden.clear();
    const bool loaded = Controller().RequestLoadNewDealPopupResult();
    rows = saved;
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(popups->hidden.empty()) << "the result popup stays open";
    EXPECT_EQ(Model().TotalDealPlayed(), played);
    EXPECT_EQ(Model().gameState.DateTimeSelected(), DateTime(2026, 3, 20));
}

}  // namespace
}  // namespace controller_test
