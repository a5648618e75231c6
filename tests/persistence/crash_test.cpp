// A save stopped after any of its steps leaves a whole record file and a whole backup.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "persistence/local_persistent_service.h"
#include "persistence/test_record.h"
#include "test_support/temp_folder.h"

using persistence_test::TestRecord;
using ZUserData::EncryptionUtil;
using ZUserData::LoadSource;
using Store = ZUserData::LocalPersistentService<TestRecord>;

namespace {

// The record of save number n: its content follows from n, so a mixed-up file shows.
TestRecord RecordNumber(int n) {
    TestRecord record;
    record.Counter = n;
    record.Name = "save " + std::to_string(n);
    for (int i = 0; i < 3000; ++i)
        record.Values.push_back(n * 7 + i);
    return record;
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
