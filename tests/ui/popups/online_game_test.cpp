// The online services inside the running game: the sign-in at the end of start-up, the
// leaderboard from the settings popup, and a start with the services off.
#include <gtest/gtest.h>

#include "app/boot_game.h"
#include "app/h_event_system.h"
#include "engine/log.h"
#include "services/reminders/local_notification.h"
#include "ui/level_slider_view.h"
#include "ui/popups/online_game_fixture.h"
#include "ui/popups/popup_leaderboard.h"
#include "ui/popups/popup_notification.h"
#include "ui/popups/popup_setting.h"
#include "ui/x_button.h"

namespace popups_test {
namespace {

using Morvik::Spider::BootGame;
using Morvik::Spider::HEventSystem;
using Morvik::Spider::MVC::GameModel;
using Morvik::Spider::Popup::PopupLeaderboard;
using Morvik::Spider::Popup::PopupNotification;
using Morvik::Spider::Popup::PopupSetting;
using Morvik::Spider::Popup::PopupType;
using Morvik::Spider::Services::ServicesConnection;

// Runs the whole game either against a services server with its own database or with no server
// address, and checks what the popups, the hub, the log and the tracking show. The first fixture
// leaves the start to its tests, so that they can listen before the sign-in. The second signs in,
// fills the board with other players and posts the player's level before a test body runs. The
// services and the game model are reached through singletons, so a test has to wait for requests
// and animations to end before it reads them.
class OnlineStartTest : public OnlineGameTest {
  protected:
    void SetUp() override { OnlineGameTest::SetUp(); }
};

// The address has to be in the settings before Start(), because a start without one skips the
// sign-in. Two independent counts then prove a single sign-in: the hub's login event and the
// activation line in the log.
TEST_F(OnlineStartTest, WithAServerTheGameSignsInOnceAsTheLastStepOfStartUp) {
    engine::LogCapture log;
    AppFixture::SetUp();
    server_ =
        std::make_unique<test_support::TestServicesServer>("sqlite:" + db_.Path() + "/services.db");
    engine::Settings().SetString(ServicesConnection::kAddressKey, server_->Address());
    Start();
    // The hub exists once the boot scene is in; listen there as the level bar does.
    ASSERT_TRUE(RunUntil([] { return HEventSystem::Instance() != nullptr; }, 5));
    int hubLogins = 0;
    bool startUpOverAtLogin = false;
    int hubProfiles = 0;
    HEventSystem::Instance()->LoadUserProfileSuccess.Subscribe([&] { ++hubProfiles; });
    HEventSystem::Instance()->LoginSuccess.Subscribe([&] {
        ++hubLogins;
        // Signed in only after the board was dealt and the loading screen handed over.
        const BootGame* boot = BootGame::Instance();
        startUpOverAtLogin = boot != nullptr && boot->IsDone() &&
                             GameModel::Instance().DeckData.GetTotalCardOnPile() > 0;
    });
    // Still false here, which shows that the subscriptions above were made before the sign-in
    // finished; otherwise a login could have gone by uncounted.
    EXPECT_FALSE(Services().DoneInit);
    ASSERT_TRUE(StartUpDone());
    ASSERT_TRUE(PumpUntil([] { return Services().DoneInit; }));
    EXPECT_TRUE(Services().isAuthenticated());
    EXPECT_EQ(Services().userID.size(), 32u);
    EXPECT_EQ(hubLogins, 1);
    EXPECT_TRUE(startUpOverAtLogin);
    // The cloud backup reads the player's record after the sign-in and says so through the hub.
    EXPECT_TRUE(PumpUntil([&] { return hubProfiles == 1; }));
    ASSERT_TRUE(Playable());
    RunSeconds(1);
    EXPECT_EQ(hubLogins, 1) << "one sign-in per start";
    int activations = 0;
    for (const auto& line : log.Lines())
        activations += line.text == "Authenticate - Activate" ? 1 : 0;
    EXPECT_EQ(activations, 1);
    EXPECT_TRUE(ServicesConnection::Instance().IsConfigured());
}

TEST_F(OnlineStartTest, SignedOutTheLevelBarShowsNoName) {
    AppFixture::SetUp();
    Start();
    ASSERT_TRUE(StartUpDone());
    Popups().ShowPopup(PopupType::Popup_Setting, {});
    RunSeconds(0.5);
    auto* settings = Top<PopupSetting>();
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(settings->LevelBar(), nullptr);
    EXPECT_EQ(settings->LevelBar()->UserName(), "") << "no \"Guest\" label on a guest's bar";
}

TEST_F(OnlineStartTest, WithNoAddressNothingIsSentAndTheLeaderboardSaysThereIsNoConnection) {
    engine::LogCapture log;
    AppFixture::SetUp();
    Start();
    // Not one request is queued at any frame of the start-up.
    bool everPending = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            // The flag latches: one frame with a queued request keeps it true to the end. It is
            // updated before the playable check, so the last frame is sampled too.
            everPending = everPending || ServicesConnection::Instance().HasPending();
            return Morvik::Spider::SpiderApp::IsBoardPlayable();
        },
        30));
    EXPECT_FALSE(everPending);
    // DoneInit means that the initialisation is over, not that anyone is signed in: it is true
    // here without authentication. Code that needs a signed-in player has to check
    // isAuthenticated() as well, as the leaderboard fixture does.
    EXPECT_TRUE(Services().DoneInit);
    EXPECT_FALSE(Services().isAuthenticated());
    EXPECT_EQ(Services().userName, "Guest");
    EXPECT_TRUE(log.Contains("Authenticate - skipped"));
    // The remote values being off is the usual case, not a warning.
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "RemoteConfig"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "RemoteConfig: no remote address is set"));
    Morvik::Spider::Services::TrackingLog::Instance().SetSink(sink);

    Popups().ShowPopup(PopupType::Popup_Setting, {});
    Settle();
    auto* settings = Top<PopupSetting>();
    ASSERT_NE(settings, nullptr);
    Tap(settings->LeaderboardButton());
    Settle();
    auto* notice = Top<PopupNotification>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->Title(), "No connection");
    EXPECT_FALSE(notice->NoButton()->Object().ActiveSelf());
    // The leaderboard was refused before it opened. With an address whose server has gone, it does
    // open, fails and gets a notice with the same title on top.
    EXPECT_FALSE(Popups().IsOnStack(PopupType::Popup_Leaderboard));
    EXPECT_EQ(EventCount("ui_action_option", "action_option", "leaderboard"), 1);
}

// Going to the background fills the schedule and coming back empties it. The check before the
// pause shows that the 20 reminders come from the pause and not from the start-up, and the short
// runs give the game frames in which to react.
TEST_F(OnlineStartTest, TheGameSchedulesRemindersInTheBackgroundAndWithdrawsThemOnReturn) {
    using Morvik::Spider::Services::LocalNotification;
    StartGame({});
    RunSeconds(1.5);  // the reminders' set-up runs a second after the boot scene's first frame
    ASSERT_TRUE(LocalNotification::Service().Scheduled().empty());
    platform.SetPaused(true);
    RunSeconds(0.1);
    EXPECT_EQ(LocalNotification::Service().Scheduled().size(), 20u);
    platform.SetPaused(false);
    RunSeconds(0.1);
    EXPECT_TRUE(LocalNotification::Service().Scheduled().empty());
}

// Starts its tests signed in, on a server where the player stands second: Ada at level 9 is above,
// Bao and Cleo at level 1 are below. This holds as long as the level-up in SetUp() leaves the
// player between levels 2 and 8.
class LeaderboardGameTest : public OnlineGameTest {
  protected:
    void SetUp() override {
        OnlineGameTest::SetUp();
        StartGame({.server = true});
        ASSERT_TRUE(PumpUntil([] { return Services().DoneInit; }));
        ASSERT_TRUE(Services().isAuthenticated());
        // Three other players on the board, one above and two below where the player lands.
        auto& database = server_->Database();
        const struct {
            const char* id;
            const char* name;
            int level;
        } others[] = {{"aaaa", "Ada", 9}, {"bbbb", "Bao", 1}, {"cccc", "Cleo", 1}};
        long long now = 1000;
        for (const auto& other : others) {
            ASSERT_TRUE(database.CreatePlayer({other.id, "00", "00", other.name}));
            database.PostLevel(other.id, other.level, ++now);
        }
        // A level-up in play posts the new level.
        Morvik::Spider::Data::LevelInfo before, after;
        GameModel::Instance().AddExpUser(1'000'000, before, after);
        ASSERT_EQ(after.Level, before.Level + 1);
        // The post must be through before a test asks for the page, or the player's row would be
        // missing or out of date.
        ASSERT_TRUE(OnlineIdle());
    }

    // Uses EXPECT and a null return because the ASSERT macros need a function that returns void,
    // so callers have to check the result. It does not settle after the tap, so the returned popup
    // can still be loading.
    PopupLeaderboard* OpenFromSettings() {
        Popups().ShowPopup(PopupType::Popup_Setting, {});
        Settle();
        auto* settings = Top<PopupSetting>();
        EXPECT_NE(settings, nullptr);
        if (settings == nullptr)
            return nullptr;
        Tap(settings->LeaderboardButton());
        // The page may already have failed, with the notice over the leaderboard.
        return PopupLeaderboard::Current();
    }
};

TEST_F(LeaderboardGameTest, TheSettingsButtonOpensTheServersTopPlayersWithTheOwnPlacePinned) {
    PopupLeaderboard* board = OpenFromSettings();
    ASSERT_NE(board, nullptr);
    // Waits for either outcome, so that a failed load is reported by the next assertion as the
    // wrong state instead of as a timeout.
    ASSERT_TRUE(
        PumpUntil([&] { return board->CurrentState() != PopupLeaderboard::State::Loading; }));
    ASSERT_EQ(board->CurrentState(), PopupLeaderboard::State::Shown);
    const int level = GameModel::Instance().LevelUser;
    const std::string own = "#2|Guest (You)|" + std::to_string(level);
    const std::vector<std::string> rows = board->RowTexts();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], "#1|Ada|9");
    EXPECT_EQ(rows[1], own);
    // Bao and Cleo share level 1, so the test leaves open which of them is third.
    EXPECT_EQ(rows[2].substr(0, 3), "#3|");
    // Rows count from 0, so row 1 is place #2.
    EXPECT_EQ(board->HighlightedRow(), 1);
    EXPECT_EQ(board->OwnRowText(), own);
    EXPECT_EQ(board->StatusText(), "");

    // The back key closes the leaderboard and leaves the settings beneath it.
    Settle();
    PressBack();
    Settle();
    EXPECT_FALSE(Popups().IsOnStack(PopupType::Popup_Leaderboard));
    EXPECT_EQ(PopupLeaderboard::Current(), nullptr);
    EXPECT_NE(Top<PopupSetting>(), nullptr);
}

TEST_F(LeaderboardGameTest, TheLevelBarNamesTheSignedInPlayer) {
    Popups().ShowPopup(PopupType::Popup_Setting, {});
    Settle();
    auto* settings = Top<PopupSetting>();
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(settings->LevelBar(), nullptr);
    EXPECT_EQ(settings->LevelBar()->UserName(), Services().userName);
    // Without this the comparison above would also pass with two empty names.
    EXPECT_FALSE(Services().userName.empty());
}

// The server goes away after the sign-in, so the leaderboard still opens; it is the request for
// the page that fails.
TEST_F(LeaderboardGameTest, AServerThatHasGoneAwayLeavesTheErrorStateAndTheNotice) {
    server_.reset();
    PopupLeaderboard* board = OpenFromSettings();
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(
        PumpUntil([&] { return board->CurrentState() != PopupLeaderboard::State::Loading; }));
    EXPECT_EQ(board->CurrentState(), PopupLeaderboard::State::Failed);
    EXPECT_EQ(board->StatusText(), "The leaderboard could not be loaded.");
    EXPECT_TRUE(board->RowTexts().empty());
    EXPECT_EQ(board->OwnRowText(), "");
    Settle();
    auto* notice = Top<PopupNotification>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->Title(), "No connection");
    // Closing the notice leaves the leaderboard, which closes on its own button.
    Tap(notice->YesButton());
    Settle();
    ASSERT_EQ(Top<PopupLeaderboard>(), board);
    Tap(board->CloseButton());
    Settle();
    EXPECT_FALSE(Popups().IsOnStack(PopupType::Popup_Leaderboard));
}

// Opening with no data starts a load, while opening with a page as data shows that page at once,
// so both are read without waiting. The first popup is hidden again so that the second one opens
// afresh.
TEST_F(LeaderboardGameTest, AnEmptyPageSaysSoAndAShorterPageHidesTheRowsItNoLongerUses) {
    auto* loading =
        dynamic_cast<PopupLeaderboard*>(Popups().ShowPopup(PopupType::Popup_Leaderboard, {}));
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->CurrentState(), PopupLeaderboard::State::Loading);
    EXPECT_EQ(loading->StatusText(), "Loading the leaderboard…");
    Popups().HideAllPopup();
    Settle();

    Morvik::Spider::Services::LeaderboardPage page;
    for (int i = 1; i <= 12; ++i)
        page.entries.push_back({i, "id" + std::to_string(i), "P" + std::to_string(i), 20 - i});
    // A long name is cut by characters, not bytes; a shorter one with accents stays whole.
    page.entries[0].name = "Dmitri Ivanovich Mendeleev";
    // 21 characters but 28 bytes in UTF-8, so a limit of 22 counted in bytes would cut it.
    page.entries[1].name = "Nguyễn Văn Bảo Nguyễn";
    auto* board =
        dynamic_cast<PopupLeaderboard*>(Popups().ShowPopup(PopupType::Popup_Leaderboard, {page}));
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->RowTexts().size(), 12u);
    // The 26 characters are cut to the first 22, "Dmitri Ivanovich Mende", and the ellipsis
    // follows as a 23rd.
    EXPECT_EQ(board->RowTexts()[0], "#1|Dmitri Ivanovich Mende…|19");
    EXPECT_EQ(board->RowTexts()[1], "#2|Nguyễn Văn Bảo Nguyễn|18");
    EXPECT_EQ(board->OwnRowText(), "") << "no own place in the page";
    // -1 stands for no highlighted row, which is what a page without a player entry gives.
    EXPECT_EQ(board->HighlightedRow(), -1);
    board->ShowPage({});
    EXPECT_EQ(board->CurrentState(), PopupLeaderboard::State::Empty);
    EXPECT_TRUE(board->RowTexts().empty());
    EXPECT_EQ(board->StatusText(), "No one is on the leaderboard yet.");
}

}  // namespace
}  // namespace popups_test
