// The cloud backup's reconciliation end to end: GameServicesManager signs in to a real server
// (SQLite, then a private PostgreSQL), CloudDatabaseManager reads, reconciles and writes back.
#include <gtest/gtest.h>

#include <optional>

#include "engine/log.h"
#include "model/game_model.h"
#include "persistence/cloud/cloud_database_manager.h"
#include "persistence/cloud/online_services.h"
#include "services/online/online_fixture.h"
#include "tools/services_server/test_services_server.h"

namespace {

using Morvik::Spider::Data::UserProfile;
using Morvik::Spider::MVC::GameModel;
using Morvik::Spider::Persistence::CloudDatabaseManager;
using Morvik::Spider::Services::OnlineEvents;

// Sets the model's values directly instead of going through AddExpUser, so a test can start from
// any state without level-up events or the one-level limit.
void SetLocal(const UserProfile& local) {
    auto& model = GameModel::Instance();
    model.TotalTrophy = local.trophy;
    model.LevelUser = local.lv;
    model.ExpUser = local.exp;
}

// Returns trophies, level and experience in UserProfile's field order, so a test can compare all
// three at once.
UserProfile Local() {
    auto& model = GameModel::Instance();
    return {model.TotalTrophy, model.LevelUser, model.ExpUser};
}

// Runs each test once per database named by the parameter. The members depend on each other from
// top to bottom: the server needs the database's URI and the online fixture needs the server's
// address.
class CloudDatabaseManagerTest : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        database_ = std::make_unique<test_support::TestDatabase>(GetParam());
        // Skipping leaves server_ and online_ empty, and TearDown still runs, so it may only do
        // what works without them.
        if (!database_->Skip().empty())
            GTEST_SKIP() << "PostgreSQL case skipped: " << database_->Skip();
        server_ = std::make_unique<test_support::TestServicesServer>(database_->Uri());
        online_ = std::make_unique<test_support::OnlineFixture>();
        online_->UseServer(server_->Address());
        // The manager moves on only when Update is called, so it is hooked into the frames that
        // the fixture pumps.
        online_->extraFrame_ = [] { CloudDatabaseManager::Instance().Update(); };
        GameModel::ResetInstance();
        OnlineEvents::LoadUserProfileSuccess().Subscribe([this] { ++reconciled_; });
    }
    void TearDown() override {
        // The manager is a singleton that outlives the test, so it is shut down while the online
        // fixture it works with still exists.
        CloudDatabaseManager::Instance().Destroy();
        online_.reset();
    }

    // Signs in as a new player whose node holds `stored` (or nothing).
    void NewPlayerWithCopy(const std::optional<UserProfile>& stored) {
        // Signing in comes first because the userID it yields names the node to fill.
        ASSERT_TRUE(online_->SignIn());
        if (stored) {
            CloudDatabaseManager::Instance().PushUserProfile(stored->ToJson(),
                                                             online_->Manager().userID);
            // Waits until the write is through, so a later read cannot overtake it.
            ASSERT_TRUE(online_->PumpUntilIdle());
        }
    }
    // Reads the node straight from the server's database, past the client, so it shows what really
    // arrived. Empty means no node or text that does not parse; server_ must still be running.
    std::optional<UserProfile> Stored() {
        auto text = server_->Database().ReadNode(online_->Manager().userID);
        if (!text)
            return std::nullopt;
        return UserProfile::ParseLenient(*text);
    }
    // Waits for the counter to grow past its old value, not for a fixed number, since it keeps
    // counting across the cases of one test. The second wait lets the write back finish before the
    // stored copy is checked.
    bool Reconcile() {
        int before = reconciled_;
        CloudDatabaseManager::Instance().Create();
        CloudDatabaseManager::Instance().LoadUserProfile();
        return online_->PumpUntil([&] { return reconciled_ > before; }) && online_->PumpUntilIdle();
    }

    std::unique_ptr<test_support::TestDatabase> database_;
    std::unique_ptr<test_support::TestServicesServer> server_;
    std::unique_ptr<test_support::OnlineFixture> online_;
    int reconciled_ = 0;
};

// An empty `stored` means the player has no node yet; `expected` must hold on both sides
// afterwards.
struct ReconcileCase {
    const char* name;
    std::optional<UserProfile> stored;
    UserProfile local;
    UserProfile expected;
};

TEST_P(CloudDatabaseManagerTest, EachSideTakesTheLargerValues) {
    // Trophies are compared on their own, but experience goes with its level: {1, 9, 5} against
    // {3, 4, 50} gives {3, 9, 5}, because the 50 belongs to the lower level.
    const std::vector<ReconcileCase> cases = {
        {"same level, more experience stored", UserProfile{0, 5, 80}, {0, 5, 30}, {0, 5, 80}},
        {"same level, more experience here", UserProfile{0, 5, 30}, {0, 5, 80}, {0, 5, 80}},
        {"higher level here", UserProfile{0, 5, 80}, {0, 6, 10}, {0, 6, 10}},
        {"higher level stored", UserProfile{1, 9, 5}, {3, 4, 50}, {3, 9, 5}},
        {"more trophies stored", UserProfile{20, 3, 0}, {12, 3, 0}, {20, 3, 0}},
        {"no stored copy", std::nullopt, {2, 3, 40}, {2, 3, 40}},
    };
    online_->AnalyticsReady();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Seeding signs in; the previous case's subscription would reconcile too early.
        CloudDatabaseManager::Instance().Destroy();
        // Without the credentials file the next sign-in creates a new player, so no case finds the
        // node written by the one before.
        std::filesystem::remove(Morvik::Spider::Services::PlayerCredentials::FilePath());
        online_->Manager().Reset();
        NewPlayerWithCopy(c.stored);
        SetLocal(c.local);
        ASSERT_TRUE(Reconcile());
        EXPECT_EQ(Local(), c.expected);
        EXPECT_EQ(Stored(), c.expected);
    }
}

TEST_P(CloudDatabaseManagerTest, SignInStartsTheReconciliationOnceTheAnalyticsAreReady) {
    // Created before the sign-in and never told to load: the manager has to react to the sign-in
    // itself.
    CloudDatabaseManager::Instance().Create();
    SetLocal({4, 2, 15});
    ASSERT_TRUE(online_->SignIn());
    online_->Advance(0.5);
    EXPECT_EQ(CloudDatabaseManager::Instance().CurrentStage(),
              CloudDatabaseManager::Stage::WaitingForAnalytics);
    // While it waits, nothing may have been written, not even the first copy of a new player.
    EXPECT_FALSE(Stored());

    online_->AnalyticsReady();
    ASSERT_TRUE(online_->PumpUntil([&] { return reconciled_ == 1; }));
    ASSERT_TRUE(online_->PumpUntilIdle());
    EXPECT_EQ(Stored(), (UserProfile{4, 2, 15}));
}

TEST_P(CloudDatabaseManagerTest, NothingHappensWhenTheOnlineServicesAreNotReady) {
    // Here the services report that they are not ready, unlike the test above, where no answer has
    // come yet. The manager goes back to Idle instead of waiting on.
    online_->AnalyticsReady(false);
    NewPlayerWithCopy(UserProfile{9, 9, 9});
    SetLocal({1, 1, 1});
    CloudDatabaseManager::Instance().LoadUserProfile();
    online_->Advance(0.1);
    online_->Advance(0.1);
    EXPECT_EQ(CloudDatabaseManager::Instance().CurrentStage(), CloudDatabaseManager::Stage::Idle);
    // Thirty more frames give a late request the chance to show itself before the checks that
    // nothing happened.
    for (int frame = 0; frame < 30; ++frame)
        online_->Frame();
    EXPECT_EQ(reconciled_, 0);
    EXPECT_FALSE(Morvik::Spider::Services::ServicesConnection::Instance().HasPending());
    EXPECT_EQ(Local(), (UserProfile{1, 1, 1}));
    EXPECT_EQ(Stored(), (UserProfile{9, 9, 9}));
}

TEST_P(CloudDatabaseManagerTest, FailedReadIsLoggedAndWritesNothing) {
    online_->AnalyticsReady();
    NewPlayerWithCopy(UserProfile{3, 3, 3});
    // The server stops only after the sign-in and the seeding, so the read is the step that fails.
    // Stored() cannot be used from here on, as it reads through server_.
    server_.reset();
    SetLocal({7, 7, 7});
    engine::LogCapture log;
    CloudDatabaseManager::Instance().LoadUserProfile();
    ASSERT_TRUE(online_->PumpUntil([&] {
        return CloudDatabaseManager::Instance().CurrentStage() ==
                   CloudDatabaseManager::Stage::Idle &&
               !Morvik::Spider::Services::ServicesConnection::Instance().HasPending();
    }));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "LoadUserProfile IEnumerator error "));
    EXPECT_EQ(reconciled_, 0);
    EXPECT_EQ(Local(), (UserProfile{7, 7, 7}));
}

TEST_P(CloudDatabaseManagerTest, UnreadableStoredCopyIsLeftAloneAndLogged) {
    online_->AnalyticsReady();
    NewPlayerWithCopy(std::nullopt);
    // Written directly into the database, because the client would only send well-formed profiles.
    // The text lacks its closing brace and has a word where a number belongs.
    server_->Database().WriteNode(online_->Manager().userID, "{\"trophy\":\"many\"");
    SetLocal({2, 2, 2});
    engine::LogCapture log;
    CloudDatabaseManager::Instance().LoadUserProfile();
    // A failed read raises no success event, so the log line is the signal to wait for.
    ASSERT_TRUE(online_->PumpUntil([&] {
        return log.Contains(engine::LogLevel::Error, "LoadUserProfile IEnumerator error");
    }));
    EXPECT_EQ(reconciled_, 0);
    EXPECT_EQ(Local(), (UserProfile{2, 2, 2}));
    // Compares the raw text, since Stored() would return nothing for it and could not show whether
    // it had changed.
    EXPECT_EQ(server_->Database().ReadNode(online_->Manager().userID), "{\"trophy\":\"many\"");
}

TEST_P(CloudDatabaseManagerTest, DeleteUserProfileWritesANewRecord) {
    online_->AnalyticsReady();
    NewPlayerWithCopy(UserProfile{5, 8, 40});
    CloudDatabaseManager::Instance().DeleteUserProfile();
    ASSERT_TRUE(online_->PumpUntilIdle());
    // The node is overwritten, not removed: a new record starts at level 1 with no trophies or
    // experience.
    EXPECT_EQ(Stored(), (UserProfile{0, 1, 0}));
}

TEST_P(CloudDatabaseManagerTest, LevelUpsReachTheLeaderboardOnlyWhileSignedIn) {
    using Morvik::Spider::Persistence::OnlineServices;
    online_->AnalyticsReady();
    OnlineServices::Start();
    // Takes the place of the hook from SetUp, so that the frames drive OnlineServices with the
    // fixture's clock.
    online_->extraFrame_ = [this] { OnlineServices::Update(online_->Now()); };
    auto& model = GameModel::Instance();
    Morvik::Spider::Data::LevelInfo current, next;
    model.AddExpUser(100000, current, next);  // signed out: a level-up posts nothing
    EXPECT_FALSE(Morvik::Spider::Services::ServicesConnection::Instance().HasPending());

    ASSERT_TRUE(online_->SignIn());
    ASSERT_TRUE(online_->PumpUntilIdle());
    // One call raises the level by at most one, however large the amount, so this is a second
    // level-up, now with a signed-in player.
    model.AddExpUser(100000, current, next);
    ASSERT_TRUE(online_->PumpUntilIdle());
    auto rank = server_->Database().RankOf(online_->Manager().userID);
    ASSERT_TRUE(rank);
    // Compared with the model's current level, so the first, unposted level-up is included in the
    // value even though it sent nothing.
    EXPECT_EQ(rank->level, model.LevelUser);
    OnlineServices::Stop();
}

// The parameter doubles as the test name suffix, so a new database name may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Databases, CloudDatabaseManagerTest,
                         ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
