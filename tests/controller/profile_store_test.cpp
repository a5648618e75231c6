// The daily-challenge year record kept in the profile service's enciphered file.
#include <filesystem>
#include <fstream>

#include "controller/profile_daily_year_store.h"
#include "controller_fixture.h"
#include "engine/data_folder.h"
#include "persistence/encryption_util.h"
#include "persistence/game_model_profile.h"
#include "test_support/temp_folder.h"

namespace controller_test {
namespace {

using Utils::DateTime;

// Runs the controller on a year store backed by real files in a temporary folder. Each call to
// Start acts as a restart, so only what was written to disk can carry over.
class ProfileStoreTest : public ControllerTest {
  protected:
    // The folder and key are set up before the base fixture, so anything it reads or writes
    // already uses the temporary folder.
    void SetUp() override {
        engine::DataFolder::SetPath(folder_.Path());
        ZUserData::EncryptionUtil::ResetKey();
        ControllerTest::SetUp();
    }
    // Runs in reverse: the base fixture finishes while the folder is still set, and then the
    // global path is cleared so later tests do not inherit it.
    void TearDown() override {
        ControllerTest::TearDown();
        engine::DataFolder::SetPath("");
    }
    // A start of the game on `today` with the records on disk.
    void Start(const DateTime& today) {
        // Destroys the old service first. Assigning the new one directly would construct it while
        // the old one was still alive.
        service_.reset();
        service_ = std::make_unique<Service::ProfileService>();
        clock->Set(today);
        // Drops the state held in memory, so solved days seen after this must come from the saved
        // records.
        MVC::GameModel::ResetInstance();
        MVC::GameController::ResetInstance({view, popups, scheduler, clock,
                                            std::make_shared<MVC::ProfileDailyYearStore>(*service_),
                                            nullptr});
        // Loading comes before the set-up of the months, so the months are built with the saved
        // record in place.
        Controller().LoadDataDailyChallenge();
        Controller().RequestInitDataDailyChallenge();
    }
    test_support::TempFolder folder_;
    // Declared after the folder and therefore destroyed before it, as members are destroyed in
    // reverse order.
    std::unique_ptr<Service::ProfileService> service_;
};

TEST_F(ProfileStoreTest, SolvedDaysSurviveARestartThroughTheRecordFile) {
    Start(DateTime(2026, 3, 31, 10));
    Controller().RequestUnlockDataDailyChallenge(DateTime(2026, 3, 7));
    Controller().SaveDataDailyChallenge();
    Start(DateTime(2026, 4, 2, 10));
    // The list holds the previous month and the current one, so on 2 April March is at index 0.
    // Days count from 0, so 7 March is at index 6.
    ASSERT_EQ(Model().ListDataChallengeMonth.size(), 2u);
    EXPECT_EQ(Model().ListDataChallengeMonth[0]->IndexMonth, 3);
    EXPECT_TRUE(Model().ListDataChallengeMonth[0]->ListDayChallengeData[6].IsUnlocked);
}

TEST_F(ProfileStoreTest, ADamagedRecordFileGivesAFreshYearAndPlayGoesOn) {
    Start(DateTime(2026, 3, 31, 10));
    Controller().SaveDataDailyChallenge();
    // Ends the service before its file is overwritten, so it cannot write its good copy back over
    // the damage.
    service_.reset();
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Path())) {
        if (entry.path().filename().string().find("5e4a17427414667107784246588880") !=
            std::string::npos)
            std::ofstream(entry.path(), std::ios::trunc) << "not a record";
    }
    // Capture begins just before the restart, so the lines it holds come from reading the damaged
    // file.
    engine::LogCapture capture;
    Start(DateTime(2026, 3, 31, 10));
    EXPECT_FALSE(capture.Lines().empty()) << "the damaged file is reported";
    ASSERT_EQ(Model().ListDataChallengeMonth.size(), 2u);
    EXPECT_EQ(yearStore->DailyChallengeYear().Year, 0) << "the memory store was not used";
    EXPECT_EQ(MVC::GameController::Instance().YearStore().DailyChallengeYear().Year, 2026);
}

// Start-up's profile load through the profile flows, as the game wires it.
class ProfileStartTest : public ProfileStoreTest {
  protected:
    // Restarts through the full profile load instead of the daily-challenge calls alone. Clearing
    // the scheduler keeps tasks queued by the previous run from reaching the new model and
    // controller.
    void Boot(const DateTime& today) {
        scheduler->Clear();
        clock->Set(today);
        MVC::GameModel::ResetInstance();
        MVC::GameModelProfile::ResetInstance();
        MVC::GameController::ResetInstance({view, popups, scheduler, clock,
                                            MVC::ProfileDailyYearStore::OfProfileFlows(),
                                            std::make_shared<MVC::GameModelProfileLoader>()});
        renewed_ = 0;
        // Subscribes after the reset, because the event belongs to the new controller, and before
        // the load, so a notice sent during loading is counted.
        Controller().OnRenewNotifyTheme.Subscribe([this] { ++renewed_; });
        Controller().RequestLoadLocalProfileUser();
    }
    int renewed_ = 0;
};

TEST_F(ProfileStartTest, ADailyWinIsKeptAcrossRestartsAndTheYearChangeKeepsDecember) {
    Boot(DateTime(2026, 12, 20, 9));
    EXPECT_TRUE(Model().IsNewUser);
    EXPECT_EQ(renewed_, 1);
    ASSERT_EQ(Model().ListDataChallengeMonth.size(), 2u);
    Controller().RequestUnlockDataDailyChallenge(DateTime(2026, 12, 18));
    Model().SaveProfileUser(true);  // what a pause does

    Boot(DateTime(2026, 12, 21, 9));
    EXPECT_FALSE(Model().IsNewUser);
    EXPECT_EQ(Model().TotalTrophy, 1);
    // December is the current month and so at index 1; the 18th is at index 17.
    EXPECT_TRUE(Model().ListDataChallengeMonth[1]->ListDayChallengeData[17].IsUnlocked);
    Model().SaveProfileUser(true);

    Boot(DateTime(2027, 1, 3, 9));
    EXPECT_EQ(MVC::GameController::Instance().YearStore().DailyChallengeYear().Year, 2027);
    // In January, December becomes the previous month and moves from index 1 to index 0. Its dates
    // must still say 2026 although the stored year is now 2027.
    EXPECT_EQ(Model().ListDataChallengeMonth[0]->ListDayChallengeData[0].CurrentDateTime,
              DateTime(2026, 12, 1));
    EXPECT_TRUE(Model().ListDataChallengeMonth[0]->ListDayChallengeData[17].IsUnlocked);
    Model().SaveProfileUser(true);

    // The boot on 3 January carried December over from the old year's record. This one starts from
    // a record already saved under 2027, so December must have been saved with it.
    Boot(DateTime(2027, 1, 4, 9));
    EXPECT_TRUE(Model().ListDataChallengeMonth[0]->ListDayChallengeData[17].IsUnlocked)
        << "the kept December is found again after a restart in January";
    EXPECT_EQ(Model().TotalTrophy, 1);
}

}  // namespace
}  // namespace controller_test
