// A process saving the profile of a game in progress in a loop is killed at random moments;
// after every kill the profile must load from its own file and be the newest or the previous
// saved record, never lost or damaged.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "config/file_paths.h"
#include "engine/data_folder.h"
#include "engine/settings_store.h"
#include "persistence/encryption_util.h"
#include "persistence/game_model_profile.h"
#include "persistence/json_service.h"
#include "persistence/mid_game.h"
#include "test_support/temp_folder.h"

using Morvik::Spider::Data::ProfileData;
using Morvik::Spider::MVC::GameModel;
using Morvik::Spider::MVC::GameModelProfile;
using Morvik::Spider::Service::ProfileService;
using Morvik::Spider::Utils::FilePaths;
using ZUserData::EncryptionUtil;
using ZUserData::LoadSource;

namespace {

constexpr int kKills = 200;

struct Shared {
    std::atomic<int> committed;  // the newest save number whose save reported success
};

// Saves the game in progress again and again, each save numbered in its trophy count.
[[noreturn]] void SaveForever(Shared* shared) {
    GameModel model;
    GameModelProfile flows(model);
    (void)flows.LoadProfileData();
    if (!persistence_test::PlayMidGame(model, 400))
        ::_exit(3);
    for (int n = flows.profileService()->Profile().TotalTrophy + 1;; ++n) {
        model.TotalTrophy = n;
        model.ExpUser = n % 1000;
        if (flows.SaveProfileUser(true))
            shared->committed.store(n);
    }
}

TEST(ProfileCrashTest, KilledWhileSavingAlwaysLeavesTheNewestOrPreviousProfile) {
    unsetenv(EncryptionUtil::kKeyEnvironmentVariable);
    EncryptionUtil::ResetKey();
    test_support::TempFolder folder;
    engine::DataFolder::SetPath(folder.Path());
    engine::InstallSettings(std::make_unique<engine::MemorySettingsStore>());
    engine::Settings().SetInt(ProfileService::KEY_FIRSTINIT, 1);

    // What every save holds apart from its number.
    std::string board, state;
    {
        GameModel model;
        ASSERT_TRUE(persistence_test::PlayMidGame(model, 400));
        board = ZUserData::JsonService::ToJson(model.DeckData);
        state = ZUserData::JsonService::ToJson(model.gameState);
    }

    void* memory =
        ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    auto* shared = new (memory) Shared{};
    shared->committed.store(0);

    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> pause(0, 3000);
    for (int round = 0; round < kKills; ++round) {
        const int before = shared->committed.load();
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            SaveForever(shared);

        // Let the child get into its save loop, then kill it at a random moment.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (shared->committed.load() == before && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process ended on its own";

        const int committed = shared->committed.load();
        ASSERT_GT(committed, before) << "round " << round << ": no save finished";
        ZUserData::LocalPersistentService<ProfileData> store(FilePaths::Profile(), true,
                                                             FilePaths::Profile_backup());
        ASSERT_EQ(store.Load(), LoadSource::MainFile) << "round " << round;
        const ProfileData& loaded = store.Get();
        ASSERT_TRUE(loaded.TotalTrophy == committed || loaded.TotalTrophy == committed + 1)
            << "round " << round << ": loaded save " << loaded.TotalTrophy << ", last reported "
            << committed;
        ASSERT_EQ(loaded.Exp, loaded.TotalTrophy % 1000) << "round " << round;
        ASSERT_EQ(loaded.DeskDataJson, board) << "round " << round;
        ASSERT_EQ(loaded.GamestateJson, state) << "round " << round;
        ZUserData::LocalPersistentService<Morvik::Spider::Data::DataChallengeYear> daily(
            FilePaths::DailyChallenge(), true, FilePaths::DailyChallenge_backup());
        ASSERT_EQ(daily.Load(), LoadSource::MainFile) << "round " << round;
        shared->committed.store(loaded.TotalTrophy);
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos);
    ::munmap(memory, sizeof(Shared));
    engine::DataFolder::SetPath("");
}

}  // namespace
