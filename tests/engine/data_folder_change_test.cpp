// The "data folder changed" notification: the web build writes the folder back to browser
// storage on it, so a save that does not announce itself would be lost on reload.
#include <gtest/gtest.h>

#include "engine/data_folder.h"
#include "engine/settings_store.h"
#include "test_support/temp_folder.h"

namespace engine {
namespace {

class DataFolderChange : public ::testing::Test {
  protected:
    void SetUp() override {
        DataFolder::SetChangeListener([this] { ++notified; });
    }
    void TearDown() override { DataFolder::SetChangeListener({}); }

    int notified = 0;
    test_support::TempFolder folder;
};

TEST_F(DataFolderChange, EverySettingsChangeIsAnnouncedAfterItIsStored) {
    SqliteSettingsStore store(folder.Path() + "/settings.sqlite");
    ASSERT_TRUE(store.IsOpen());
    const int afterOpen = notified;
    store.SetInt("KEY_PREF_SOUND", 1);
    EXPECT_EQ(notified, afterOpen + 1);
    store.SetString("KEY_NAME", "Lan");
    store.DeleteKey("KEY_NAME");
    store.DeleteAll();
    EXPECT_EQ(notified, afterOpen + 4);

    // What was announced is on disk: a second store on the same file reads it.
    store.SetInt("KEY_PREF_SOUND", 0);
    SqliteSettingsStore reopened(folder.Path() + "/settings.sqlite");
    EXPECT_TRUE(reopened.HasKey("KEY_PREF_SOUND"));
}

TEST_F(DataFolderChange, AMemoryStoreAnnouncesNothing) {
    MemorySettingsStore store;
    store.SetInt("KEY_PREF_SOUND", 1);
    EXPECT_EQ(notified, 0);
}

TEST_F(DataFolderChange, WithoutAListenerNotifyingIsHarmless) {
    DataFolder::SetChangeListener({});
    DataFolder::NotifyChanged();
    EXPECT_EQ(notified, 0);
}

}  // namespace
}  // namespace engine
