/*
 * Exercises saving and loading of the profile and the daily record against real files in a
 * temporary folder and a settings store kept in memory. A typical test starts a run, changes the
 * model, saves through the flows or a pause, then reads the file back or starts a second run to
 * see what returns. Files and settings outlive a GameRun, so they carry the state from one
 * simulated run to the next. The data folder, settings and encryption key are process-wide, and
 * SetUp prepares them afresh before each test. Damage is simulated by writing the files directly.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "config/config_manager.h"
#include "config/file_paths.h"
#include "engine/data_folder.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/settings_store.h"
#include "persistence/encryption_util.h"
#include "persistence/game_model_profile.h"
#include "persistence/json_service.h"
#include "persistence/mid_game.h"
#include "persistence/profile_service.h"
#include "test_support/temp_folder.h"

using Morvik::Spider::Data::DeckData;
using Morvik::Spider::Data::Json;
using Morvik::Spider::Data::ProfileData;
using Morvik::Spider::MVC::GameModel;
using Morvik::Spider::MVC::GameModelProfile;
using Morvik::Spider::Service::ProfileService;
using Morvik::Spider::Utils::FilePaths;
using ZUserData::EncryptionUtil;
using ZUserData::JsonService;

namespace {

// Binary mode keeps the bytes exact for before-and-after comparisons. A file that cannot be opened
// gives an empty string, not an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream is a temporary, closed at the end of the statement, so the text has been handed to
// the file by the time the function returns.
void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Taken from the loaded level table, so the range test follows the table when levels are added.
int MaxLevel() {
    return Morvik::Spider::Config::ConfigManager::Instance().LevelUserConfig.MaxLevelUser;
}

// One run of the game: a model and its profile flows, as start-up builds them.
struct GameRun {
    // Declared before the flows, which are built on it: members are constructed in this order and
    // destroyed in reverse, so the model outlives them.
    GameModel model;
    GameModelProfile flows{model};
};

class ProfileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The variable is removed before the key is reset, so a value set on the test machine
        // cannot be picked up by a later read of it.
        unsetenv(EncryptionUtil::kKeyEnvironmentVariable);
        EncryptionUtil::ResetKey();
        engine::DataFolder::SetPath(folder_.Path());
        // A fresh store has no first-start mark, so the first Start of a test is a new player's
        // unless the test sets the mark itself.
        engine::InstallSettings(std::make_unique<engine::MemorySettingsStore>());
    }
    // Runs before the fixture's members are destroyed, so the data folder stops pointing at the
    // temporary folder before that folder object goes.
    void TearDown() override { engine::DataFolder::SetPath(""); }

    // Start-up as far as the profile goes: load, and for a returning player take the saved
    // game back.
    std::unique_ptr<GameRun> Start() {
        // The run lives on the heap, so handing it to the caller does not move the model that the
        // flows were built on.
        auto run = std::make_unique<GameRun>();
        // True means a first start, which has no saved game to take back; false means a returning
        // player, whose embedded texts are then parsed into the model.
        if (!run->flows.LoadProfileData())
            run->flows.ParseProfileDataToModel();
        return run;
    }

    // The stored profile as JSON.
    Json StoredProfile() const {
        // Failure to decrypt is recorded with EXPECT, because ASSERT can only be used in functions
        // returning void. The caller then gets a null Json instead of an exception from the
        // parser.
        std::optional<std::string> text = EncryptionUtil::Decrypt(ReadFile(FilePaths::Profile()));
        EXPECT_TRUE(text.has_value());
        return text ? Json::parse(*text) : Json();
    }

    // Writes a profile file as the store would.
    void StoreProfile(const Json& profile) {
        // Encrypted like a real save, so that loading gets past decryption and meets whatever the
        // test put in the JSON.
        WriteFile(FilePaths::Profile(), EncryptionUtil::Encrypt(profile.dump()));
    }

    test_support::TempFolder folder_;
};

TEST_F(ProfileTest, FirstStartIsANewPlayerWithAProfileFileOnDisk) {
    auto run = Start();
    EXPECT_TRUE(run->model.IsNewUser);
    EXPECT_EQ(run->model.LevelUser, 1);
    EXPECT_EQ(run->model.ExpUser, 0);
    EXPECT_EQ(engine::Settings().GetInt(ProfileService::KEY_FIRSTINIT), 1);
    ASSERT_TRUE(std::filesystem::exists(FilePaths::Profile()));
    ASSERT_TRUE(std::filesystem::exists(FilePaths::DailyChallenge()));
    // The file holds the record as constructed until the first save.
    Json stored = StoredProfile();
    EXPECT_EQ(stored["Level"], 0);
    EXPECT_TRUE(stored["DeskDataJson"].is_null());
    // The level goes from 0 to 1 only in the record in memory; the file keeps 0 until something
    // saves.
    EXPECT_EQ(run->flows.profileService()->Profile().Level, 1);
}

TEST_F(ProfileTest, StoredRecordHasTheKeysInFieldOrderAndTheEmbeddedTexts) {
    auto run = Start();
    ASSERT_TRUE(persistence_test::PlayMidGame(run->model, 4));
    ASSERT_TRUE(run->flows.SaveProfileUser(true));
    Json stored = StoredProfile();
    // Collected in the order in which the record lists them, so the comparison below covers the
    // order as well as the presence of each key.
    std::vector<std::string> keys;
    for (auto& [key, value] : stored.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "TotalTrophy", "ScoreLeaderboard", "Level", "Exp", "IdThemeSelected",
                        "IdTitleSelected", "IdAvataSelected", "IsNewNotiTitle", "ListThemeSeen",
                        "HighestResult", "DeskDataJson", "MyResultJson", "GamestateJson"}));
    // Comparing the dumped text pins key order and number format too; 402.25 has an exact binary
    // value, so its text is stable.
    EXPECT_EQ(stored["HighestResult"].dump(),
              "{\"PlayScore\":5678,\"Time\":402.25,\"Moves\":150,\"Undo\":0,\"Hint\":0}");
    // The board is a JSON text inside a string of the record, so it needs a second parse; the game
    // state below is stored the same way.
    Json board = Json::parse(stored["DeskDataJson"].get<std::string>());
    EXPECT_EQ(board.begin().key(), "CardStock");
    EXPECT_TRUE(board["CardStock"].contains("ListCardInStock"));
    EXPECT_EQ(board["ListPile"].size(), 10u);
    EXPECT_EQ(board["ListPile"][0].begin().key(), "Id");
    EXPECT_EQ(board["ListFoundation"][0]["ListCard"].size(), 13u);
    Json state = Json::parse(stored["GamestateJson"].get<std::string>());
    EXPECT_EQ(state["moveHistory"][1].dump(),
              "{\"IdCard\":1,\"OldPile\":1,\"IsPack\":false,\"ParentStatus\":0}");
    EXPECT_EQ(state["NameMap"], "Map_1_0");
}

TEST_F(ProfileTest, SecondStartBringsEverythingBackExactly) {
    // Taken as JSON while the first run is alive, because its model is gone when the second run is
    // compared with them.
    std::string board, result, state;
    {
        auto run = Start();
        GameModel& model = run->model;
        ASSERT_TRUE(persistence_test::PlayMidGame(model, 300));
        model.LevelUser = 7;
        model.ExpUser = 45;
        // Selecting a theme also marks it as seen, which is why the second run expects the seen
        // list to hold just 2.
        model.SelectTheme(2);
        model.IdTitleSelected = 3;
        model.IdAvataSelected = 4;
        model.IsNewNotiTitle = true;
        model.TotalTrophy = 9;
        board = JsonService::ToJson(model.DeckData);
        result = JsonService::ToJson(model.MyResult);
        state = JsonService::ToJson(model.gameState);
        model.OnApplicationPause(true);  // the save of a real run
    }
    auto run = Start();
    const GameModel& model = run->model;
    EXPECT_FALSE(model.IsNewUser);
    EXPECT_EQ(model.LevelUser, 7);
    EXPECT_EQ(model.ExpUser, 45);
    EXPECT_EQ(model.IdThemeSelected, 2);
    EXPECT_EQ(model.ListThemeSeen, std::vector<int>{2});
    EXPECT_EQ(model.IdTitleSelected, 3);
    EXPECT_EQ(model.IdAvataSelected, 4);
    EXPECT_TRUE(model.IsNewNotiTitle);
    EXPECT_EQ(model.TotalTrophy, 9);
    EXPECT_EQ(model.HighestResult, (Morvik::Spider::Data::ResultData{5678, 402.25, 150, 0, 0}));
    EXPECT_EQ(JsonService::ToJson(model.DeckData), board);
    EXPECT_EQ(JsonService::ToJson(model.MyResult), result);
    EXPECT_EQ(JsonService::ToJson(model.gameState), state);
    // This number has no exact binary value, so strict equality shows that the stored text carries
    // enough digits to restore the same double.
    EXPECT_EQ(model.MyResult.Time, 987.654321);
    EXPECT_EQ(model.gameState.moveHistory.size(), 300u);
    // Two decks of 52 cards: the card lookup has to be filled again from the loaded board, not
    // just the piles.
    EXPECT_EQ(model.DicCard.size(), 104u);
    EXPECT_TRUE(model.isHaveMap());
}

TEST_F(ProfileTest, StoredLevelOutsideTheTableIsBroughtInsideWithALogLine) {
    ASSERT_GT(MaxLevel(), 1);
    // Each row gives the stored level and the level expected after loading. With a table of 100
    // levels, 150 would load as 100, 100 would stay, 0 and -5 would become 1, and 3 would stay.
    // The warning is expected exactly where the two numbers differ.
    struct Case {
        int stored;
        int loaded;
    } cases[] = {{MaxLevel() + 50, MaxLevel()}, {MaxLevel(), MaxLevel()}, {0, 1}, {-5, 1}, {3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // With the mark already set, Start takes the ordinary path of a returning player, not the
        // one for a profile found without its mark.
        engine::Settings().SetInt(ProfileService::KEY_FIRSTINIT, 1);
        Json profile = JsonService::Json(ProfileData{});
        profile["Level"] = c.stored;
        StoreProfile(profile);
        // Made anew in each pass, so a warning from one case cannot satisfy the check of the next.
        engine::LogCapture log;
        auto run = Start();
        EXPECT_EQ(run->model.LevelUser, c.loaded);
        EXPECT_EQ(run->flows.profileService()->Profile().Level, c.loaded);
        EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "is outside 1.."), c.stored != c.loaded);
    }
}

TEST_F(ProfileTest, DamagedSavedGameIsDroppedAndANewDealFollows) {
    // A sound saved game to damage one piece at a time.
    Json sound;
    {
        auto run = Start();
        ASSERT_TRUE(persistence_test::PlayMidGame(run->model, 20));
        ASSERT_TRUE(run->flows.SaveProfileUser(true));
        sound = StoredProfile();
    }
    Json board = Json::parse(sound["DeskDataJson"].get<std::string>());
    Json state = Json::parse(sound["GamestateJson"].get<std::string>());
    // Applies the change to a copy of the sound board and embeds it in a copy of the sound
    // profile, so each case carries one piece of damage and leaves the originals intact for the
    // others.
    auto withBoard = [&](auto change) {
        Json damaged = board;
        change(damaged);
        Json profile = sound;
        profile["DeskDataJson"] = damaged.dump();
        return profile;
    };
    auto withState = [&](auto change) {
        Json damaged = state;
        change(damaged);
        Json profile = sound;
        profile["GamestateJson"] = damaged.dump();
        return profile;
    };
    Json notJson = sound;
    // Cut off inside the pile list, as a text that was only partly written would be.
    notJson["DeskDataJson"] = "{\"ListPile\":[";
    Json resultNotJson = sound;
    resultNotJson["MyResultJson"] = "[1,2";
    // The undo cases can change steps 5 and 6 because 20 moves were played above. Card 500 lies
    // outside the 104 cards and pile 12 outside the ten piles, while both steps remain valid JSON
    // of the right types.
    struct Case {
        const char* name;
        Json profile;
    } cases[] = {
        {"board not JSON", notJson},
        {"result not JSON", resultNotJson},
        {"a card twice", withBoard([](Json& b) {
             // Copying an ID from another pile leaves the number of cards unchanged, so a count
             // alone would not notice: one card appears twice and another not at all.
             b["ListPile"][0]["ListCardInPile"][0]["ID"] =
                 b["ListPile"][1]["ListCardInPile"][0]["ID"];
         })},
        {"face value out of range",
         withBoard([](Json& b) { b["ListPile"][2]["ListCardInPile"][0]["NumberID"] = 60; })},
        {"nine piles", withBoard([](Json& b) { b["ListPile"].erase(9); })},
        {"a card missing", withBoard([](Json& b) { b["ListPile"][3]["ListCardInPile"].erase(0); })},
        {"undo step off the board",
         withState([](Json& s) { s["moveHistory"][5]["IdCard"] = 500; })},
        {"undo step pile off the board",
         withState([](Json& s) { s["moveHistory"][6]["OldPile"] = 12; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreProfile(c.profile);
        engine::LogCapture log;
        auto run = Start();
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "saved game is dropped"));
        // Board, undo steps and result go together whichever text was damaged, so the player never
        // resumes a game made of mismatched parts.
        EXPECT_FALSE(run->model.isHaveMap());
        EXPECT_TRUE(run->model.gameState.moveHistory.empty());
        EXPECT_EQ(run->model.MyResult, Morvik::Spider::Data::ResultData{});
        // The rest of the profile still loads.
        EXPECT_EQ(run->model.HighestResult.PlayScore, 5678);
    }
}

TEST_F(ProfileTest, EmbeddedTextsOverwriteOnlyTheKeysTheyHold) {
    engine::Settings().SetInt(ProfileService::KEY_FIRSTINIT, 1);
    Json profile = JsonService::Json(ProfileData{});
    profile["Level"] = 2;
    profile["GamestateJson"] = "{\"NameMap\":\"Map_1_3\"}";
    profile["MyResultJson"] = "";
    StoreProfile(profile);
    // Built by hand instead of through Start, because the model must already hold a game before
    // the profile is parsed into it.
    auto run = std::make_unique<GameRun>();
    ASSERT_TRUE(persistence_test::PlayMidGame(run->model, 3));
    run->model.gameState.TrackingGameMode = "random";
    run->model.MyResult.Moves = 8;
    // Kept as a bare address to compare identity later: an equal card in a rebuilt board would not
    // pass.
    const auto* firstCard = run->model.DeckData.ListPile[0].ListCardInPile[0].get();
    ASSERT_FALSE(run->flows.LoadProfileData());
    run->flows.ParseProfileDataToModel();
    // The state text holds only this key, so the map name changes while the game mode and the
    // three moves already in the model stay.
    EXPECT_EQ(run->model.gameState.NameMap, "Map_1_3");
    EXPECT_EQ(run->model.gameState.TrackingGameMode, "random");
    EXPECT_EQ(run->model.gameState.moveHistory.size(), 3u);
    EXPECT_EQ(run->model.MyResult.Moves, 8);
    // No board text: the very board the model held stays.
    EXPECT_EQ(run->model.DeckData.ListPile[0].ListCardInPile[0].get(), firstCard);
}

TEST_F(ProfileTest, ForceDeleteProfileMakesSavesWriteNothing) {
    auto run = Start();
    // Read after the start has created both files, so any write during the quit would show up
    // against these copies.
    const std::string profileBefore = ReadFile(FilePaths::Profile());
    const std::string dailyBefore = ReadFile(FilePaths::DailyChallenge());
    engine::Settings().SetInt(GameModel::KEY_FORCE_DELETE_PROFILE, 1);
    run->model.LevelUser = 30;
    run->model.RuleNumberOfSuit.AddSuit(2);
    run->model.OnApplicationQuit();
    EXPECT_EQ(ReadFile(FilePaths::Profile()), profileBefore);
    EXPECT_EQ(ReadFile(FilePaths::DailyChallenge()), dailyBefore);
    // The suit rule lives in the settings, not in a file, and the mark has to stop that write as
    // well.
    EXPECT_FALSE(engine::Settings().HasKey(GameModel::KEY_PREF_RULE_NUMBEROFSUIT));
}

TEST_F(ProfileTest, SaveWithoutDailyDataLeavesTheDailyFileAlone) {
    auto run = Start();
    // Changes the daily record in memory only. If the save below included it, the daily file would
    // differ from the copy read next.
    run->flows.profileService()->CreateDataChallenge(2026);
    const std::string dailyBefore = ReadFile(FilePaths::DailyChallenge());
    run->model.LevelUser = 5;
    ASSERT_TRUE(run->flows.SaveProfileUser(false));
    EXPECT_EQ(StoredProfile()["Level"], 5);
    EXPECT_EQ(ReadFile(FilePaths::DailyChallenge()), dailyBefore);
    // Leaving out the daily data does not leave out the suit rule, which this save still puts into
    // the settings.
    EXPECT_TRUE(engine::Settings().HasKey(GameModel::KEY_PREF_RULE_NUMBEROFSUIT));
}

TEST_F(ProfileTest, SaveBeforeTheProfileIsLoadedWritesNothing) {
    // A profile from an earlier run must survive a pause that comes before start-up loaded it.
    {
        auto run = Start();
        run->model.LevelUser = 12;
        ASSERT_TRUE(run->flows.SaveProfileUser(true));
    }
    const std::string before = ReadFile(FilePaths::Profile());
    // This run never loads, so its model holds a new player's values; writing them would replace
    // the stored level 12.
    GameRun early;
    engine::LogCapture log;
    early.model.OnApplicationPause(true);
    EXPECT_EQ(ReadFile(FilePaths::Profile()), before);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no profile loaded"));
}

TEST_F(ProfileTest, DamagedProfileFallsBackToThePreviousSave) {
    {
        // Two saves are needed: the second one turns the level 4 record into the backup, so
        // damaging the main file costs one save, from 6 back to 4.
        auto run = Start();
        run->model.LevelUser = 4;
        ASSERT_TRUE(run->flows.SaveProfileUser(true));
        run->model.LevelUser = 6;
        ASSERT_TRUE(run->flows.SaveProfileUser(true));
    }
    WriteFile(FilePaths::Profile(), "damaged beyond repair");
    engine::LogCapture log;
    auto run = Start();
    EXPECT_EQ(run->flows.profileService()->ProfileSource(), ZUserData::LoadSource::Backup);
    EXPECT_EQ(run->model.LevelUser, 4);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "unusable"));
    // The unusable file has to stay in the folder under a marked name, so its content is not lost
    // when the backup takes over.
    bool keptAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Path()))
        keptAside |= entry.path().filename().string().find(".damaged-") != std::string::npos;
    EXPECT_TRUE(keptAside);
}

TEST_F(ProfileTest, ProfileOfTheWrongShapeIsADamagedFile) {
    // Each text is valid JSON with one value that does not fit its field. A fraction is refused,
    // not cut to 1, the number 1 does not pass for true, and 99999999999 is beyond the 2147483647
    // a 32-bit int can hold.
    const char* shapes[] = {
        "{\"Level\":\"seven\"}",  "{\"ListThemeSeen\":[1,\"a\"]}",
        "{\"HighestResult\":5}",  "{\"DeskDataJson\":{}}",
        "{\"IsNewNotiTitle\":1}", "{\"HighestResult\":{\"Time\":\"x\"}}",
        "{\"Exp\":1.5}",          "{\"Level\":99999999999}",
    };
    for (const char* shape : shapes) {
        SCOPED_TRACE(shape);
        EXPECT_FALSE(JsonService::ToObject<ProfileData>(shape).has_value());
    }
    // Missing keys keep the constructed values; null texts are texts never set.
    std::optional<ProfileData> partial = JsonService::ToObject<ProfileData>(
        "{\"Level\":3,\"DeskDataJson\":null,\"ListThemeSeen\":null}");
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->Level, 3);
    EXPECT_FALSE(partial->DeskDataJson.has_value());
}

TEST_F(ProfileTest, ReturningPlayerWithALostProfileStartsAtLevelOne) {
    // The mark without a profile file is the state left when only the profile has been lost.
    engine::Settings().SetInt(ProfileService::KEY_FIRSTINIT, 1);
    auto run = Start();
    EXPECT_FALSE(run->model.IsNewUser);
    EXPECT_EQ(run->model.LevelUser, 1);
    EXPECT_FALSE(run->model.isHaveMap());
}

TEST_F(ProfileTest, LostFirstStartMarkDoesNotWipeAnExistingProfile) {
    {
        auto run = Start();
        run->model.LevelUser = 23;
        run->model.TotalTrophy = 6;
        ASSERT_TRUE(run->flows.SaveProfileUser(true));
    }
    // The settings store was damaged and started afresh.
    engine::InstallSettings(std::make_unique<engine::MemorySettingsStore>());
    engine::LogCapture log;
    auto run = Start();
    // An existing profile outweighs the missing mark: the player is not treated as new, and the
    // mark is written again.
    EXPECT_FALSE(run->model.IsNewUser);
    EXPECT_EQ(run->model.LevelUser, 23);
    EXPECT_EQ(run->model.TotalTrophy, 6);
    EXPECT_EQ(engine::Settings().GetInt(ProfileService::KEY_FIRSTINIT), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "was missing but a profile exists"));
}

TEST_F(ProfileTest, DamagedYearRecordGivesAnEmptyRecordAndIsKeptAside) {
    // Run only for its effects: it creates the daily file and sets the first-start mark, and the
    // run itself is discarded at once.
    Start();
    // Encrypted properly but cut off in the middle of a key, so decryption succeeds and the parser
    // is what fails.
    WriteFile(FilePaths::DailyChallenge(), EncryptionUtil::Encrypt("{\"Year\":2026,\"ListData"));
    engine::LogCapture log;
    auto run = Start();
    auto& year = run->flows.profileService()->DailyChallengeYear();
    EXPECT_EQ(year.Year, 0);
    EXPECT_TRUE(year.ListDataChallengeMonth.empty());
    EXPECT_TRUE(run->model.ListDataChallengeMonth.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "unusable"));
    // The record had been written only once, so there was no backup to fall back on, and the
    // damaged text must not become one.
    EXPECT_FALSE(std::filesystem::exists(FilePaths::DailyChallenge_backup()));
}

TEST_F(ProfileTest, ProcessWideFlowsSaveThroughTheProcessWideModel) {
    // Both shared objects are dropped first, since another test in the same process may already
    // have created them.
    GameModel::ResetInstance();
    GameModelProfile::ResetInstance();
    GameModelProfile& flows = GameModelProfile::Instance();
    EXPECT_TRUE(flows.LoadProfileData());
    GameModel::Instance().LevelUser = 11;
    GameModel::Instance().OnApplicationPause(true);
    EXPECT_EQ(StoredProfile()["Level"], 11);
    // Dropped again so that later tests do not meet level 11 or a service made for this test's
    // folder; new flows have no service until they load a profile.
    GameModel::ResetInstance();
    GameModelProfile::ResetInstance();
    EXPECT_EQ(GameModelProfile::Instance().profileService(), nullptr);
}

TEST_F(ProfileTest, YearRecordRoundTripsAndSelectsThePreviousAndCurrentMonth) {
    {
        auto run = Start();
        run->flows.profileService()->CreateDataChallenge(2026);
        auto& year = run->flows.profileService()->DailyChallengeYear();
        // Months and days are stored from index 0, so 9 January is day 8 of month 0, the entry
        // checked in the file below.
        ASSERT_TRUE(year.ListDataChallengeMonth[0]->UnlockDailyChallenge(
            Morvik::Spider::Utils::DateTime(2026, 1, 9)));
        year.ListDataChallengeMonth[0]->TotalUnlocked = 1;
        run->model.OnApplicationQuit();
    }
    Json stored = Json::parse(*EncryptionUtil::Decrypt(ReadFile(FilePaths::DailyChallenge())));
    EXPECT_EQ(stored["Year"], 2026);
    EXPECT_EQ(stored["ListDataChallengeMonth"].size(), 12u);
    EXPECT_EQ(stored["ListDataChallengeMonth"][0]["ListDayChallengeData"][8]["CurrentDateTime"],
              "2026-01-09T00:00:00");

    auto run = std::make_unique<GameRun>();
    // The clock is replaced before loading because the months shown depend on today's date, which
    // would otherwise change the result with the day the test runs.
    run->flows.Now = [] { return Morvik::Spider::Utils::DateTime(2026, 1, 20); };
    ASSERT_FALSE(run->flows.LoadProfileData());
    run->flows.ParseProfileDataToModel();
    ASSERT_EQ(run->model.ListDataChallengeMonth.size(), 2u);
    // In January the previous month is December of the same record.
    EXPECT_EQ(run->model.ListDataChallengeMonth[0]->IndexMonth, 12);
    EXPECT_EQ(run->model.ListDataChallengeMonth[1]->IndexMonth, 1);
    EXPECT_TRUE(run->model.ListDataChallengeMonth[1]->ListDayChallengeData[8].IsUnlocked);
    // The months are the record's own, so solving a day changes what the next save writes.
    EXPECT_EQ(run->model.ListDataChallengeMonth[1],
              run->flows.profileService()->DailyChallengeYear().ListDataChallengeMonth[0]);
}

TEST_F(ProfileTest, DailyRecordKeepsItsOwnBackup) {
    auto run = Start();
    ProfileService& service = *run->flows.profileService();
    // Saving 2025 and then 2026 pushes the first record into the backup, which must have a path of
    // its own to keep it.
    service.CreateDataChallenge(2025);
    ASSERT_TRUE(service.ForceSaveDailyChallenge());
    service.CreateDataChallenge(2026);
    ASSERT_TRUE(service.ForceSaveDailyChallenge());
    EXPECT_NE(FilePaths::DailyChallenge_backup(), FilePaths::DailyChallenge());
    Json backup =
        Json::parse(*EncryptionUtil::Decrypt(ReadFile(FilePaths::DailyChallenge_backup())));
    EXPECT_EQ(backup["Year"], 2025);
}

TEST_F(ProfileTest, DelayedSaveWritesBothRecordsWhenThePauseComes) {
    // The service reads this variable through its clock, so it is declared first and outlives the
    // service.
    double now = 0;
    auto run = Start();
    ProfileService service([&now] { return now; });
    service.Profile().Level = 42;
    service.Save();
    service.Save();
    now = 100;
    // The file is still unchanged after this single update at 100, so the write checked next comes
    // from the pause alone.
    service.DelaySaver().Update();
    EXPECT_NE(StoredProfile()["Level"], 42);
    service.DelaySaver().OnApplicationPause(true);
    EXPECT_EQ(StoredProfile()["Level"], 42);
    EXPECT_FALSE(service.DelaySaver().IsPending());
}

TEST_F(ProfileTest, SaverObjectInTheSceneRunsTheDelayedSaveAndForcesItAtPause) {
    auto run = Start();
    // Created before the service, whose saver object is then found in this scene and receives its
    // frame, pause and quit calls.
    engine::Scene scene;
    double now = 0;
    {
        ProfileService service([&now] { return now; });
        ASSERT_NE(scene.FindObject(ProfileService::kDelaySaverObjectName), nullptr);
        service.Profile().Level = 31;
        service.Save();
        scene.RunFrameCallbacks();
        EXPECT_NE(StoredProfile()["Level"], 31);
        // Exactly the delay, not a moment more: reaching the limit is enough for the next frame to
        // write.
        now = ZUserData::DelaySaver::DelayInSeconds;
        scene.RunFrameCallbacks();
        EXPECT_EQ(StoredProfile()["Level"], 31);

        service.Profile().Level = 32;
        service.Save();
        // False means the game is resuming, which must leave the pending save waiting; only a real
        // pause forces it.
        scene.NotifyPause(false);
        EXPECT_EQ(StoredProfile()["Level"], 31);
        scene.NotifyPause(true);
        EXPECT_EQ(StoredProfile()["Level"], 32);

        service.Profile().Level = 33;
        service.Save();
        scene.NotifyQuit();
        EXPECT_EQ(StoredProfile()["Level"], 33);
    }
    // The object goes with its service.
    EXPECT_EQ(scene.FindObject(ProfileService::kDelaySaverObjectName), nullptr);
}

TEST_F(ProfileTest, FailedSaveIsReportedAndKeepsTheOldFile) {
    auto run = Start();
    run->model.LevelUser = 3;
    ASSERT_TRUE(run->flows.SaveProfileUser(true));
    const std::string before = ReadFile(FilePaths::Profile());
    // A directory in the place of the temporary file keeps it from being opened for writing, so
    // the save fails before the real profile is touched.
    std::filesystem::create_directory(ZUserData::RecordFile::TempPathFor(FilePaths::Profile()));
    run->model.LevelUser = 9;
    engine::LogCapture log;
    EXPECT_FALSE(run->flows.SaveProfileUser(true));
    EXPECT_EQ(ReadFile(FilePaths::Profile()), before);
    // The record in memory keeps the new level although the write failed, so a later save still
    // has it to write.
    EXPECT_EQ(run->flows.profileService()->Profile().Level, 9);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "save failed"));
}

}  // namespace
