/*
 * Checks the rules for reading settings on the in-memory store, and on the SQLite store that
 * values last and that a damaged file does not stop it from opening. The persistence tests work on
 * a real file in a temporary folder, with inner scopes closing one user of the file before the
 * next opens it.
 */
#include "engine/settings_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/log.h"
#include "test_support/temp_folder.h"

namespace engine {
namespace {

TEST(SettingsStore, MissingKeysGiveTheDefaultOfTheirKind) {
    MemorySettingsStore store;
    EXPECT_EQ(store.GetInt("KEY_PREF_SOUND", 1), 1);
    EXPECT_EQ(store.GetString("KEY_NAME", "anon"), "anon");
    EXPECT_FALSE(store.HasKey("KEY_NAME"));
}

TEST(SettingsStore, AKeyReadAsAnotherKindGivesTheDefault) {
    MemorySettingsStore store;
    store.SetString("KEY_NAME", "Lan");
    EXPECT_EQ(store.GetInt("KEY_NAME", 7), 7);
    // A key holds one value of one kind: storing an integer replaces the string, so reading it as
    // a string now gives the default.
    store.SetInt("KEY_NAME", 3);
    EXPECT_EQ(store.GetString("KEY_NAME", "none"), "none");
    EXPECT_EQ(store.GetInt("KEY_NAME"), 3);
}

TEST(SettingsStore, DeleteKeyAndDeleteAll) {
    MemorySettingsStore store;
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.DeleteKey("a");
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_TRUE(store.HasKey("b"));
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("b"));
}

TEST(SqliteSettingsStore, ValuesSurviveReopening) {
    test_support::TempFolder folder;
    std::string path = folder.Path() + "/settings.sqlite";
    {
        // The scope destroys this store before the file is reopened, so the values below can come
        // only from disk.
        SqliteSettingsStore store(path);
        ASSERT_TRUE(store.IsOpen());
        store.SetInt("KEY_TOTALDEALPLAYED", 12);
        store.SetString("Key_Highest_Result", R"({"PlayScore":900})");
        store.SetFloat("volume", 0.5f);
        store.SetInt("gone", 1);
        store.DeleteKey("gone");
    }
    SqliteSettingsStore reopened(path);
    EXPECT_EQ(reopened.GetInt("KEY_TOTALDEALPLAYED"), 12);
    EXPECT_EQ(reopened.GetString("Key_Highest_Result"), R"({"PlayScore":900})");
    EXPECT_FLOAT_EQ(reopened.GetFloat("volume"), 0.5f);
    EXPECT_FALSE(reopened.HasKey("gone"));
}

TEST(SqliteSettingsStore, ADamagedFileIsKeptAsideAndAFreshStoreStarts) {
    // Declared before the store, so it is destroyed after it.
    test_support::TempFolder folder;
    std::string path = folder.Path() + "/settings.sqlite";
    {
        // The scope flushes and closes the stream before the store opens the file. A run of x has
        // no SQLite header, so it cannot pass for a database.
        std::ofstream garbage(path, std::ios::binary);
        garbage << std::string(4096, 'x');
    }
    // Starts before the store is constructed, since the damage is found and logged during
    // construction.
    LogCapture log;
    SqliteSettingsStore store(path);
    EXPECT_TRUE(store.IsOpen());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is damaged"));
    store.SetInt("KEY_PREF_TYPEMAP", 2);
    EXPECT_EQ(store.GetInt("KEY_PREF_TYPEMAP"), 2);

    // The bad file must remain in the same folder under a name containing ".damaged-", exactly
    // once.
    int asideCount = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        if (entry.path().filename().string().find(".damaged-") != std::string::npos) ++asideCount;
    }
    EXPECT_EQ(asideCount, 1);
}

}  // namespace
}  // namespace engine
