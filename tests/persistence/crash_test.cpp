// A process saving its record in a loop is killed at random moments; after every kill the
// record must load from its own file and be the newest or the previous saved record.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "persistence/local_persistent_service.h"
#include "persistence/test_record.h"
#include "test_support/temp_folder.h"

using persistence_test::TestRecord;
using ZUserData::EncryptionUtil;
using ZUserData::LoadSource;
using Store = ZUserData::LocalPersistentService<TestRecord>;

namespace {

constexpr int kKills = 200;

// The record of save number n: its content follows from n, so a mixed-up file shows.
TestRecord RecordNumber(int n) {
    TestRecord record;
    record.Counter = n;
    record.Name = "save " + std::to_string(n);
    for (int i = 0; i < 3000; ++i)
        record.Values.push_back(n * 7 + i);
    return record;
}

struct Shared {
    std::atomic<int> committed;  // the newest save number whose Save returned true
};

[[noreturn]] void SaveForever(const std::string& path, const std::string& backup, Shared* shared) {
    Store store(path, true, backup);
    store.Load();
    for (int n = store.Get().Counter + 1;; ++n) {
        store.Get() = RecordNumber(n);
        if (store.Save())
            shared->committed.store(n);
    }
}

TEST(RecordCrashTest, KilledWhileSavingAlwaysLeavesTheNewestOrPreviousRecord) {
    unsetenv(EncryptionUtil::kKeyEnvironmentVariable);
    EncryptionUtil::ResetKey();
    ASSERT_TRUE(EncryptionUtil::UseKey("0123456789abcdefghijklmnopqrstuv"));
    test_support::TempFolder folder;
    const std::string path = folder.Path() + "/record";
    const std::string backup = path + "_bk";

    void* memory =
        ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    auto* shared = new (memory) Shared{};
    shared->committed.store(0);

    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> pause(0, 1500);
    int caughtBetweenRenameAndReport = 0;
    for (int round = 0; round < kKills; ++round) {
        const int before = shared->committed.load();
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            SaveForever(path, backup, shared);

        // Let the child get past its load and into saving, then kill it somewhere in a save.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (shared->committed.load() == before && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::yield();
        }
        std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process ended on its own";

        const int committed = shared->committed.load();
        ASSERT_GT(committed, before) << "round " << round << ": no save finished";
        Store reader(path, true, backup);
        ASSERT_EQ(reader.Load(), LoadSource::MainFile) << "round " << round;
        const TestRecord& loaded = reader.Get();
        ASSERT_TRUE(loaded.Counter == committed || loaded.Counter == committed + 1)
            << "round " << round << ": loaded save " << loaded.Counter << ", last reported "
            << committed;
        ASSERT_EQ(loaded, RecordNumber(loaded.Counter)) << "round " << round;
        if (loaded.Counter == committed + 1)
            ++caughtBetweenRenameAndReport;
        shared->committed.store(loaded.Counter);
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos);
    }
    // The backup is a whole earlier record too.
    Store previous(backup, true, "");
    EXPECT_EQ(previous.Load(), LoadSource::MainFile);
    EXPECT_EQ(previous.Get(), RecordNumber(previous.Get().Counter));
    RecordProperty("KilledAfterRenameBeforeReport", caughtBetweenRenameAndReport);
    ::munmap(memory, sizeof(Shared));
}

const char* stopAtStep = nullptr;

void StopAtChosenStep(const char* step) {
    if (std::string(step) == stopAtStep)
        ::_exit(0);
}

// A crash after each step of a save, made exact by stopping the saving process there.
TEST(RecordCrashTest, StopAfterEachStepOfASaveLeavesWholeRecordAndBackup) {
    unsetenv(EncryptionUtil::kKeyEnvironmentVariable);
    EncryptionUtil::ResetKey();
    ASSERT_TRUE(EncryptionUtil::UseKey("0123456789abcdefghijklmnopqrstuv"));
    struct Case {
        const char* step;
        int expectedRecord;  // the save number the record file holds afterwards
        int expectedBackup;  // and the one its backup holds
    } cases[] = {{"temp-written", 2, 1}, {"backup-kept", 2, 2}, {"replaced", 3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        test_support::TempFolder folder;
        const std::string path = folder.Path() + "/record";
        const std::string backup = path + "_bk";
        {
            Store store(path, true, backup);
            store.Load();
            for (int n = 1; n <= 2; ++n) {
                store.Get() = RecordNumber(n);
                ASSERT_TRUE(store.Save());
            }
        }
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            stopAtStep = c.step;
            ZUserData::RecordFile::SetStepHookForTests(StopAtChosenStep);
            Store store(path, true, backup);
            store.Load();
            store.Get() = RecordNumber(3);
            (void)store.Save();
            ::_exit(1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "did not stop at the step";

        Store reader(path, true, backup);
        ASSERT_EQ(reader.Load(), LoadSource::MainFile);
        EXPECT_EQ(reader.Get(), RecordNumber(c.expectedRecord));
        Store previous(backup, true, "");
        ASSERT_EQ(previous.Load(), LoadSource::MainFile);
        EXPECT_EQ(previous.Get(), RecordNumber(c.expectedBackup));
    }
}

}  // namespace
