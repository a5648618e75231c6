// A completed save announces that the data folder changed (the web build then writes the
// folder back to browser storage); a failed one does not, and leaves nothing half-announced.
#include <gtest/gtest.h>

#include <string>

#include "engine/data_folder.h"
#include "persistence/record_file.h"
#include "test_support/temp_folder.h"

namespace {

using ZUserData::RecordFile;

class RecordFileChange : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::DataFolder::SetChangeListener([this] {
            ++notified;
            // When the listener runs the new content is already in place.
            seenOnDisk = RecordFile::Read(path).text;
        });
    }
    void TearDown() override { engine::DataFolder::SetChangeListener({}); }

    test_support::TempFolder folder;
    std::string path = folder.Path() + "/record";
    int notified = 0;
    std::string seenOnDisk;
};

TEST_F(RecordFileChange, ACompletedSaveIsAnnouncedOnceWithItsContentInPlace) {
    ASSERT_TRUE(RecordFile::WriteAtomically(path, "first", path + "_bk"));
    ASSERT_TRUE(RecordFile::WriteAtomically(path, "second", path + "_bk"));
    EXPECT_EQ(notified, 2);
    EXPECT_EQ(seenOnDisk, "second");
}

TEST_F(RecordFileChange, AFailedSaveIsNotAnnounced) {
    std::string error;
    EXPECT_FALSE(
        RecordFile::WriteAtomically(folder.Path() + "/missing/record", "text", "", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(notified, 0);
}

}  // namespace
