// Sign-in, notices and the leaderboard through GameServicesManager against a real server.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/log.h"
#include "services/online/game_services_manager.h"
#include "services/online/online_fixture.h"
#include "services/online/player_credentials.h"
#include "tools/services_server/test_services_server.h"

namespace {

using Morvik::Spider::Services::LeaderboardPage;
using Morvik::Spider::Services::NoticeRequest;
using Morvik::Spider::Services::OnlineEvents;
using Morvik::Spider::Services::PlayerCredentials;
using Morvik::Spider::Services::ServicesConnection;

// Starts a server whose SQLite database lies in a temporary folder, points the online services at
// it, and records the notices and leaderboard pages the shared manager raises. Tests then play the
// player's part by calling a recorded notice's yesAction.
class GameServicesManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        server_ =
            std::make_unique<test_support::TestServicesServer>("sqlite:" + db_.Path() + "/s.db");
        online_.UseServer(server_->Address());
        online_.AnalyticsReady();
        online_.Manager().OnShowNotice.Subscribe(
            [this](const NoticeRequest& notice) { notices_.push_back(notice); });
        online_.Manager().OnShowLeaderboard.Subscribe(
            [this](const LeaderboardPage& page) { pages_.push_back(page); });
    }

    // The "login" events sent so far, as their "action" values.
    std::vector<std::string> LoginResults() {
        std::vector<std::string> results;
        for (const auto& event : online_.Sink()->events) {
            if (event.name != "login")
                continue;
            // The parameters are read by position: the action comes first and the platform second,
            // so a change in the order the sender uses shows up here.
            EXPECT_EQ(event.parameters.size(), 2u);
            EXPECT_EQ(event.parameters[1].first, "platform");
            results.push_back(event.parameters[0].second);
        }
        return results;
    }

    // Declared first so that it is destroyed last. The server goes before it, and with it the use
    // of the database file; online_ shuts the connection down in between.
    test_support::TempFolder db_;
    test_support::OnlineFixture online_;
    std::unique_ptr<test_support::TestServicesServer> server_;
    std::vector<NoticeRequest> notices_;
    std::vector<LeaderboardPage> pages_;
};

TEST_F(GameServicesManagerTest, FirstSignInCreatesAPlayerWhoseTokenStaysOwnerOnlyAndUnlogged) {
    engine::LogCapture log;
    int logins = 0;
    // The event is shared by the whole process while the lambda refers to a local of this test.
    // OnlineFixture's destructor clears the subscribers, so no later test can call it.
    OnlineEvents::LoginSuccess().Subscribe([&] { ++logins; });

    ASSERT_TRUE(online_.SignIn());
    auto& manager = online_.Manager();
    EXPECT_TRUE(manager.isAuthenticated());
    EXPECT_TRUE(manager.DoneInit);
    EXPECT_FALSE(manager.mAuthenticating);
    EXPECT_EQ(manager.userID.size(), 32u);
    EXPECT_EQ(manager.userName, "Guest");
    EXPECT_EQ(logins, 1);
    EXPECT_TRUE(log.Contains("Authenticate - successful : " + manager.userID));

    struct stat info {};
    ASSERT_EQ(::stat(PlayerCredentials::FilePath().c_str(), &info), 0);
    // The mask keeps only the permission bits; 0600 is read and write for the owner and nothing
    // for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The real token is read back from the file so that each captured log line can be searched for
    // its exact value.
    auto stored = PlayerCredentials::Load(server_->Address());
    ASSERT_TRUE(stored);
    for (const auto& line : log.Lines())
        EXPECT_EQ(line.text.find(stored->token), std::string::npos) << line.text;

    // The login event can reach the sink some frames after the sign-in. The result of the wait is
    // not checked because the comparison below fails anyway if nothing came.
    online_.PumpUntil([&] { return !LoginResults().empty(); });
    EXPECT_EQ(LoginResults(), std::vector<std::string>{"success"});
}

TEST_F(GameServicesManagerTest, NextRunSignsInAsTheSamePlayer) {
    ASSERT_TRUE(online_.SignIn());
    std::string id = online_.Manager().userID;
    // Reset clears the manager's state but leaves the credentials file in the data folder, and
    // that file is what makes the second sign-in the same player.
    online_.Manager().Reset();  // a new run of the game
    ASSERT_TRUE(online_.SignIn());
    EXPECT_EQ(online_.Manager().userID, id);
}

TEST_F(GameServicesManagerTest, RepeatedActivateShowsTheRepeatNoticeInsteadOfSigningInAgain) {
    online_.Manager().Activate();
    online_.Manager().Activate();  // while the first is still away
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_EQ(notices_[0].titleKey, "Popup_Login_repeated_title");
    EXPECT_EQ(notices_[0].textKey, "Popup_Login_repeated_text1");
    EXPECT_FALSE(notices_[0].showNoButton);
    EXPECT_EQ(notices_[0].yesLabelKey, "Popup_Login_repeated_yes_text");
    online_.PumpUntil([&] { return online_.Manager().isAuthenticated(); });

    bool answered = false;
    online_.Manager().Activate([&](bool signedIn) { answered = signedIn; });
    ASSERT_EQ(notices_.size(), 2u);
    // The repeat notice has two texts: the one ending in text1 while a sign-in is still under way,
    // and this one when the player is already signed in.
    EXPECT_EQ(notices_[1].textKey, "Popup_Login_repeated_text");
    EXPECT_FALSE(answered) << "the callback waits for the player's yes";
    // Calling the action stands for pressing the yes button. The callback runs inside this call,
    // so no frame is needed before checking it.
    notices_[1].yesAction();
    EXPECT_TRUE(answered);
    EXPECT_FALSE(ServicesConnection::Instance().HasPending()) << "no second sign-in was sent";
}

TEST_F(GameServicesManagerTest, LeaderboardOpensAFifthOfASecondAfterSigningInFromTheNotice) {
    // Someone is already on the board.
    ASSERT_TRUE(online_.SignIn());
    online_.Manager().PostLeaderboard(7);
    ASSERT_TRUE(online_.PumpUntilIdle());
    // Without the stored account the next sign-in creates a second player, which leaves the entry
    // for level 7 belonging to someone else.
    std::filesystem::remove(PlayerCredentials::FilePath());
    online_.Manager().Reset();
    // Reset also dropped the subscriptions made in SetUp, so they are made again. If the old ones
    // had survived, each notice would be recorded twice and the count of 1 below would fail.
    online_.Manager().OnShowNotice.Subscribe(
        [this](const NoticeRequest& notice) { notices_.push_back(notice); });
    online_.Manager().OnShowLeaderboard.Subscribe(
        [this](const LeaderboardPage& page) { pages_.push_back(page); });

    online_.Manager().ShowLeaderboard();
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_EQ(notices_[0].titleKey, "Popup_LeaderBoard_Login_Title");
    EXPECT_EQ(notices_[0].textKey, "Popup_LeaderBoard_Login_text_GG");
    EXPECT_TRUE(notices_[0].showNoButton);
    notices_[0].yesAction();
    ASSERT_TRUE(online_.PumpUntil([&] { return online_.Manager().isAuthenticated(); }));
    // PumpUntil tests its condition right after each frame, so this is the time of the frame in
    // which the sign-in was completed.
    double answeredAt = online_.Now();

    // The manager is given chosen times directly, and online_'s own clock does not move. At 0.15 s
    // after the answer the leaderboard request must not exist yet; at 0.2 s it is due.
    online_.Manager().Update(answeredAt + 0.15);
    EXPECT_FALSE(ServicesConnection::Instance().HasPending()) << "not asked for before 0.2 s";
    online_.Manager().Update(answeredAt + 0.2);
    ASSERT_TRUE(online_.PumpUntil([&] { return !pages_.empty(); }));
    ASSERT_EQ(pages_[0].entries.size(), 1u);
    EXPECT_EQ(pages_[0].entries[0].level, 7);
    EXPECT_FALSE(pages_[0].player) << "the new player has posted nothing";
}

TEST_F(GameServicesManagerTest, PostingWhileSignedOutSendsNothingAndSignedInReachesTheBoard) {
    online_.Manager().PostLeaderboard(5);
    // Checked before any frame runs, so a request that had merely been queued would be noticed
    // too.
    EXPECT_FALSE(ServicesConnection::Instance().HasPending());

    ASSERT_TRUE(online_.SignIn());
    online_.Manager().PostLeaderboard(5);
    // No frames run between the post and this call. The player's own entry can be on the page only
    // if the two requests are carried out in the order they were made.
    online_.Manager().ShowLeaderboard();
    ASSERT_TRUE(online_.PumpUntil([&] { return !pages_.empty(); }));
    ASSERT_TRUE(pages_[0].player);
    EXPECT_EQ(pages_[0].player->rank, 1);
    EXPECT_EQ(pages_[0].player->level, 5);
}

TEST_F(GameServicesManagerTest, UnreachableServerLeavesAGuestAndTheLoginFailedNotice) {
    // The settings still hold the address, so a request is really attempted and fails. That is a
    // different path from having no address at all, which answers at once.
    server_.reset();  // the address now leads nowhere
    online_.Manager().ShowLeaderboard();
    ASSERT_EQ(notices_.size(), 1u);
    notices_[0].yesAction();
    ASSERT_TRUE(online_.PumpUntil([&] { return notices_.size() == 2; }));
    EXPECT_EQ(notices_[1].titleKey, "Popup_Login_fail_title");
    EXPECT_EQ(notices_[1].textKey, "Popup_Login_fail_text");
    EXPECT_EQ(online_.Manager().userName, "Guest");
    EXPECT_TRUE(online_.Manager().userID.empty());
    // DoneInit tells that the sign-in attempt is over, not that it succeeded.
    EXPECT_TRUE(online_.Manager().DoneInit);
    online_.PumpUntil([&] { return !LoginResults().empty(); });
    EXPECT_EQ(LoginResults(), std::vector<std::string>{"fail"});
}

TEST_F(GameServicesManagerTest, WithNoAddressNothingIsSentAndTheLeaderboardSaysNoNetwork) {
    online_.UseServer("");
    // The result starts as true so that the false expected below can only have come from the
    // callback.
    bool answered = false, result = true;
    online_.Manager().Activate([&](bool signedIn) {
        answered = true;
        result = signedIn;
    });
    EXPECT_TRUE(answered) << "answered at once, without waiting for a network";
    EXPECT_FALSE(result);
    EXPECT_TRUE(online_.Manager().DoneInit);
    EXPECT_FALSE(ServicesConnection::Instance().HasPending());
    online_.Manager().ShowLeaderboard();
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_EQ(notices_[0].titleKey, "Popup_LeaderBoard_NoInternet_Title");
    EXPECT_EQ(notices_[0].textKey, "Popup_LeaderBoard_NoInternet_Text");
    // Lets two more seconds of game time pass, so that a late login event would have a chance to
    // appear before its absence is checked.
    online_.Advance(2);
    EXPECT_TRUE(LoginResults().empty()) << "switched-off services report no sign-in";
}

TEST_F(GameServicesManagerTest, DamagedAccountFileIsKeptAsideAndANewPlayerSignsIn) {
    { std::ofstream(PlayerCredentials::FilePath()) << "{\"address\": 12, broken"; }
    engine::LogCapture log;
    ASSERT_TRUE(online_.SignIn());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "damaged"));
    // Only the marker in the file name is looked for, so the test does not depend on the rest of
    // the name.
    bool keptAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(online_.DataPath()))
        keptAside |= entry.path().filename().string().find(".damaged-") != std::string::npos;
    EXPECT_TRUE(keptAside);
}

TEST_F(GameServicesManagerTest, RefusedTokenFailsOnceThenANewPlayerIsCreated) {
    // The account is well formed, with an id of the usual 32 characters, but the server never
    // issued it. The refusal therefore comes from the server and not from reading the file.
    PlayerCredentials unknown{server_->Address(), std::string(32, 'a'), std::string(64, 'b')};
    ASSERT_TRUE(unknown.Save());
    EXPECT_FALSE(online_.SignIn());
    EXPECT_FALSE(PlayerCredentials::Load(server_->Address())) << "the refused account is retired";
    // Recovery takes two attempts: the refused one retires the stored account, and the next one
    // finds none and creates a new player.
    online_.Manager().Reset();
    ASSERT_TRUE(online_.SignIn());
    EXPECT_NE(online_.Manager().userID, std::string(32, 'a'));
}

}  // namespace
