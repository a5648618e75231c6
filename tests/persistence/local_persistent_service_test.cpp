/*
 * Runs the record store on real files in a temporary folder. Load reports where the record came
 * from: memory, the main file, the backup or a fresh default; a restored or fresh record is
 * written back at once. Save goes through a temporary file and moves the previous file to the
 * backup path. Because a store keeps its record in memory, most checks open a second store on the
 * same path to see what reached the disk.
 */
#include "persistence/local_persistent_service.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log.h"
#include "persistence/test_record.h"
#include "test_support/temp_folder.h"

using persistence_test::TestRecord;
using ZUserData::EncryptionUtil;
using ZUserData::LoadSource;
using Store = ZUserData::LocalPersistentService<TestRecord>;

namespace {

constexpr const char* kKey = "0123456789abcdefghijklmnopqrstuv";

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The files in the folder whose names contain the fragment.
std::vector<std::string> FilesWith(const std::string& folder, const std::string& fragment) {
    std::vector<std::string> found;
    // The directory order is unspecified, so callers check the number of matches before they use
    // an entry.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().find(fragment) != std::string::npos) {
            found.push_back(entry.path().string());
        }
    }
    return found;
}

class LocalPersistentServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        unsetenv(EncryptionUtil::kKeyEnvironmentVariable);
        EncryptionUtil::ResetKey();
        ASSERT_TRUE(EncryptionUtil::UseKey(kKey));
        path_ = folder_.Path() + "/record";
        backup_ = folder_.Path() + "/record_bk";
    }
    void TearDown() override {
        unsetenv(EncryptionUtil::kKeyEnvironmentVariable);
        EncryptionUtil::ResetKey();
    }

    // Empties the folder between the cases of a table.
    void TestFolderReset() {
        for (const auto& entry : std::filesystem::directory_iterator(folder_.Path())) {
            std::filesystem::remove_all(entry.path());
        }
    }

    TestRecord Sample() const { return TestRecord{7, "Zoë", {3, 1, 4}}; }

    // Saves the sample through one store and returns the file text.
    std::string SaveSample(const std::string& path) {
        // The empty backup path keeps this helper from leaving a second file behind, which matters
        // to tests that count on a missing backup. Load has to come first, since Save fails while
        // no record is held.
        Store store(path, true, "");
        store.Load();
        store.Get() = Sample();
        EXPECT_TRUE(store.Save());
        return ReadFile(path);
    }

    test_support::TempFolder folder_;
    std::string path_;
    std::string backup_;
};

TEST_F(LocalPersistentServiceTest, FirstLoadMakesAFreshRecordAndWritesItOwnerOnly) {
    Store store(path_, true, backup_);
    EXPECT_EQ(store.Load(), LoadSource::Fresh);
    EXPECT_EQ(store.Get(), TestRecord{});
    ASSERT_TRUE(std::filesystem::exists(path_));
    struct stat info {};
    ASSERT_EQ(::stat(path_.c_str(), &info), 0);
    // The mask drops the file type bits, leaving read and write for the owner and nothing for
    // others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Save was not called: Load itself wrote the defaults.
    EXPECT_EQ(EncryptionUtil::Decrypt(ReadFile(path_)),
              "{\"Counter\":0,\"Name\":\"fresh\",\"Values\":[]}");
}

TEST_F(LocalPersistentServiceTest, SavedRecordLoadsBackEqualInANewStore) {
    std::string text = SaveSample(path_);
    EXPECT_EQ(text.find('\n'), std::string::npos);

    Store reader(path_, true, backup_);
    EXPECT_EQ(reader.Load(), LoadSource::MainFile);
    EXPECT_EQ(reader.Get(), Sample());
    // A second Load keeps the record in memory and does not read the file again, so unsaved
    // changes would survive it.
    EXPECT_EQ(reader.Load(), LoadSource::InMemory);
    EXPECT_EQ(&reader.Get(), &reader.Get());
}

TEST_F(LocalPersistentServiceTest, WithoutEncryptionTheFileHoldsThePlainJson) {
    Store store(path_, false, "");
    store.Load();
    store.Get() = Sample();
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(ReadFile(path_), "{\"Counter\":7,\"Name\":\"Zoë\",\"Values\":[3,1,4]}");
    EXPECT_EQ(store.ToRaw(), ReadFile(path_));
}

TEST_F(LocalPersistentServiceTest, EachSaveKeepsThePreviousFileAsTheBackup) {
    Store store(path_, true, backup_);
    store.Load();
    // Load has already written a file with Counter 0. The first save moves that to the backup, and
    // the second replaces it with Counter 1.
    store.Get().Counter = 1;
    ASSERT_TRUE(store.Save());
    store.Get().Counter = 2;
    ASSERT_TRUE(store.Save());

    Store main(path_, true, "");
    main.Load();
    EXPECT_EQ(main.Get().Counter, 2);
    // Opening the backup as a main file shows that it has the same format and needs no special
    // reader.
    Store previous(backup_, true, "");
    previous.Load();
    EXPECT_EQ(previous.Get().Counter, 1);
    struct stat info {};
    ASSERT_EQ(::stat(backup_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// One way to spoil a record file. make gets the text of a good file and returns what to write
// instead; cases that build their own text ignore it. A plain function pointer is enough because
// the lambdas capture nothing.
struct DamagedCase {
    const char* name;
    std::string (*make)(const std::string& goodFileText);
};

std::string Encipher(const char* json) {
    return EncryptionUtil::Encrypt(json);
}

// The cases fail at different stages: some are no valid cipher text, others decipher well but hold
// broken JSON, null, an array or a field of the wrong type. The last is a readable record that
// must still be refused, because the store expects cipher text.
const DamagedCase kDamaged[] = {
    {"empty file", [](const std::string&) { return std::string(); }},
    {"truncated", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
    {"not Base64", [](const std::string&) { return std::string("%%% not a record %%%"); }},
    {"wrong key",
     [](const std::string&) {
         // The key is switched just for this text and put back before returning; otherwise the
         // store under test would also read with the other key and accept the file.
         EXPECT_TRUE(EncryptionUtil::UseKey("vutsrqponmlkjihgfedcba9876543210"));
         std::string text = Encipher("{\"Counter\":99}");
         EXPECT_TRUE(EncryptionUtil::UseKey(kKey));
         return text;
     }},
    {"null", [](const std::string&) { return Encipher("null"); }},
    {"broken JSON", [](const std::string&) { return Encipher("{\"Counter\":3,\"Na"); }},
    {"JSON array", [](const std::string&) { return Encipher("[1,2,3]"); }},
    {"wrong value type", [](const std::string&) { return Encipher("{\"Counter\":\"three\"}"); }},
    {"plain JSON instead of cipher",
     [](const std::string&) { return std::string("{\"Counter\":5}"); }},
};

TEST_F(LocalPersistentServiceTest, DamagedFileIsKeptAsideAndAFreshRecordIsMade) {
    // Taken once as text, so it outlives the folder reset at the start of each case.
    const std::string good = SaveSample(path_);
    for (const DamagedCase& c : kDamaged) {
        SCOPED_TRACE(c.name);
        TestFolderReset();
        const std::string damaged = c.make(good);
        WriteFile(path_, damaged);
        // Capturing starts after the damaged file is in place, so the messages found come from the
        // store.
        engine::LogCapture log;

        Store store(path_, true, backup_);
        EXPECT_EQ(store.Load(), LoadSource::Fresh);
        EXPECT_EQ(store.Get(), TestRecord{});
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "unusable"));

        std::vector<std::string> aside = FilesWith(folder_.Path(), ".damaged-");
        ASSERT_EQ(aside.size(), 1u);
        // The set-aside copy must match byte for byte, so that nothing of the damaged record is
        // lost.
        EXPECT_EQ(ReadFile(aside[0]), damaged);
        // The fresh record was written over the damaged one and reads back.
        Store again(path_, true, "");
        EXPECT_EQ(again.Load(), LoadSource::MainFile);
    }
}

TEST_F(LocalPersistentServiceTest, DamagedFileFallsBackToTheBackup) {
    for (const DamagedCase& c : kDamaged) {
        SCOPED_TRACE(c.name);
        TestFolderReset();
        // The good record goes to the backup path after the reset, and its text is then spoiled
        // for the main path.
        const std::string good = SaveSample(backup_);
        WriteFile(path_, c.make(good));

        Store store(path_, true, backup_);
        EXPECT_EQ(store.Load(), LoadSource::Backup);
        EXPECT_EQ(store.Get(), Sample());
        // Restoring from the backup does not skip setting the damaged file aside.
        EXPECT_EQ(FilesWith(folder_.Path(), ".damaged-").size(), 1u);
        // The record file is whole again.
        Store again(path_, true, "");
        EXPECT_EQ(again.Load(), LoadSource::MainFile);
        EXPECT_EQ(again.Get(), Sample());
    }
}

TEST_F(LocalPersistentServiceTest, FileFarTooLargeForARecordIsNotReadIn) {
    SaveSample(backup_);
    WriteFile(path_, "x");
    // Extends the file to one byte over the limit without writing that much data from the test.
    // The size alone has to rule it out.
    std::filesystem::resize_file(path_, ZUserData::RecordFile::kMaxRecordBytes + 1);
    engine::LogCapture log;
    Store store(path_, true, backup_);
    EXPECT_EQ(store.Load(), LoadSource::Backup);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "more than any record"));
    ASSERT_EQ(FilesWith(folder_.Path(), ".damaged-").size(), 1u);
}

TEST_F(LocalPersistentServiceTest, MissingRecordFileWithABackupRestoresTheBackup) {
    SaveSample(backup_);
    Store store(path_, true, backup_);
    // A missing main file with a backup present does not count as a first start, so the defaults
    // must not win here.
    EXPECT_EQ(store.Load(), LoadSource::Backup);
    EXPECT_EQ(store.Get(), Sample());
}

TEST_F(LocalPersistentServiceTest, BackupOnTheRecordsOwnPathIsNeverUsedAsABackup) {
    WriteFile(path_, "damaged");
    // With both paths equal, a backup would be the damaged file itself. The store then works
    // without one: Load makes a fresh record, Save still succeeds, and no other backup name is
    // made up.
    Store store(path_, true, path_);
    EXPECT_EQ(store.Load(), LoadSource::Fresh);
    store.Get().Counter = 4;
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(FilesWith(folder_.Path(), ".damaged-").size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(path_ + "_bk"));
}

TEST_F(LocalPersistentServiceTest, FailedWriteIsReportedAndKeepsFileAndRecord) {
    Store store(path_, true, backup_);
    store.Load();
    store.Get() = Sample();
    ASSERT_TRUE(store.Save());
    const std::string before = ReadFile(path_);

    // A directory where the temporary file must go makes every write fail, even for root.
    std::filesystem::create_directory(ZUserData::RecordFile::TempPathFor(path_));
    engine::LogCapture log;
    store.Get().Counter = 100;
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "save failed"));
    EXPECT_EQ(ReadFile(path_), before);
    // The change stays in memory after the failed write, so the later save can still bring 100 to
    // disk once the obstacle is gone.
    EXPECT_EQ(store.Get().Counter, 100);

    std::filesystem::remove(ZUserData::RecordFile::TempPathFor(path_));
    EXPECT_TRUE(store.Save());
    Store reader(path_, true, "");
    reader.Load();
    EXPECT_EQ(reader.Get().Counter, 100);
}

TEST_F(LocalPersistentServiceTest, SaveIntoAMissingFolderFails) {
    Store store(folder_.Path() + "/no/such/folder/record", true, "");
    engine::LogCapture log;
    // Load still provides a usable record when it cannot write it; the failure shows in the log
    // and in the result of Save.
    EXPECT_EQ(store.Load(), LoadSource::Fresh);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "save failed"));
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(store.Get(), TestRecord{});
}

TEST_F(LocalPersistentServiceTest, LeftoverTemporaryFileIsRemovedOnLoad) {
    SaveSample(path_);
    WriteFile(ZUserData::RecordFile::TempPathFor(path_), "half a rec");
    Store store(path_, true, backup_);
    // The half-written text is ignored and the complete main file is used.
    EXPECT_EQ(store.Load(), LoadSource::MainFile);
    EXPECT_FALSE(std::filesystem::exists(ZUserData::RecordFile::TempPathFor(path_)));
}

TEST_F(LocalPersistentServiceTest, WithoutAPassPhraseNothingIsReadMovedOrWritten) {
    const std::string good = SaveSample(path_);
    // Must follow SaveSample, which needs the key. From here the good file cannot be deciphered,
    // but that says nothing about the file: treating it as damaged would move a sound record aside
    // and write defaults in its place.
    EncryptionUtil::ResetKey();
    setenv(EncryptionUtil::kKeyEnvironmentVariable, "short", 1);
    engine::LogCapture log;

    Store store(path_, true, backup_);
    EXPECT_EQ(store.Load(), LoadSource::Fresh);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(ReadFile(path_), good);
    EXPECT_TRUE(FilesWith(folder_.Path(), ".damaged-").empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "left untouched"));
}

TEST_F(LocalPersistentServiceTest, GetBeforeLoadIsAnInvalidOperation) {
    Store store(path_, true, backup_);
    EXPECT_THROW((void)store.Get(), std::logic_error);
    // Save and ToRaw report the missing record through their results, while Get has no record to
    // refer to and throws.
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(store.ToRaw(), "");
}

TEST_F(LocalPersistentServiceTest, RawTextReplacesTheRecordOnlyWhenItIsARecord) {
    Store store(path_, true, backup_);
    store.Load();
    // SetRaw also saves: the reader below finds the new name although the test does not call Save.
    EXPECT_TRUE(store.SetRaw("{\"Counter\":12,\"Name\":\"raw\",\"Values\":[1]}"));
    EXPECT_EQ(store.ToRaw(), "{\"Counter\":12,\"Name\":\"raw\",\"Values\":[1]}");
    // Each text is refused as a whole, even the last one, where a single field has the wrong type,
    // and the earlier record stays.
    for (const char* bad : {"", "null", "{\"Counter\":", "{\"Values\":{}}"}) {
        EXPECT_FALSE(store.SetRaw(bad)) << bad;
        EXPECT_EQ(store.Get().Counter, 12) << bad;
    }
    Store reader(path_, true, "");
    reader.Load();
    EXPECT_EQ(reader.Get().Name, "raw");
}

TEST_F(LocalPersistentServiceTest, SaveBackupWritesAnotherFileInTheSameFormat) {
    Store store(path_, true, backup_);
    store.Load();
    store.Get() = Sample();
    const std::string other = folder_.Path() + "/copy";
    ASSERT_TRUE(store.SaveBackup(other));
    Store reader(other, true, "");
    EXPECT_EQ(reader.Load(), LoadSource::MainFile);
    EXPECT_EQ(reader.Get(), Sample());
}

TEST_F(LocalPersistentServiceTest, RenewAppliesTheDefaultValueHookBeforeSaving) {
    Store store(path_, true, backup_);
    // Has to be set before Load, which creates and saves the fresh record. The reader has no hook,
    // so the name it finds must come from the file.
    store.OnInitDefaultValue = [](TestRecord& record) { record.Name = "hooked"; };
    EXPECT_EQ(store.Load(), LoadSource::Fresh);
    Store reader(path_, true, "");
    reader.Load();
    EXPECT_EQ(reader.Get().Name, "hooked");
}

}  // namespace
