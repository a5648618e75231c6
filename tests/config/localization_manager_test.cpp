/*
 * Loads small translation tables into the process-wide LocalizationManager and checks the lookups,
 * then checks the built-in table itself. SetDataAsset replaces the table and its texts can be
 * looked up at once, in the current language; LoadLocalizedText switches the language and notifies
 * subscribers. Tests that choose no language rely on English being current, which the fixture
 * restores after each test. The last tests read the built-in table both through the manager and
 * through LocalizationTable::Parse, since a lookup alone can hide a missing translation.
 */
#include "config/localization_manager.h"

#include <gtest/gtest.h>

#include "config/csv_reader.h"
#include "config/localization_table.h"
#include "config/utils.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace Morvik::Spider::Config {
namespace {

// Restores the built-in table and English after each test: the manager is process-wide.
class LocalizationTest : public testing::Test {
  protected:
    void TearDown() override {
        auto& manager = LocalizationManager::Instance();
        // If the resource cannot be loaded, an empty table is set, so texts from the finished test
        // do not reach the next one.
        manager.SetDataAsset(engine::Resources::LoadText("localization").value_or(""));
        manager.LoadLocalizedText(Language::English);
    }
    LocalizationManager& manager = LocalizationManager::Instance();
};

TEST_F(LocalizationTest, TheFirstRowOfAKeyWins) {
    engine::LogCapture log;
    manager.SetDataAsset("Key,EN,VN\nHello,First,Một\nHello,Second,Hai\n");
    EXPECT_EQ(manager.GetLocalizedValue("Hello"), "First");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"Hello\" appears again"));
}

TEST_F(LocalizationTest, CommasQuotesAndLineBreaksInsideQuotedTextsArePartOfTheText) {
    // Covers the quoting rules together: a comma or line feed inside quotes belongs to the text, a
    // doubled quote stands for one quote, and CR LF outside quotes ends the row. Row D shows the
    // other way to write a comma, the <comma> marker, which also works in an unquoted cell.
    manager.SetDataAsset(
        "\"Key\",\"EN\",\"VN\"\r\n"
        "\"A\",\"Yes, please\",\"Vâng, làm ơn\"\r\n"
        "\"B\",\"Say \"\"hi\"\"\",\"x\"\r\n"
        "\"C\",\"two\nlines\",\"y\"\r\n"
        "D,Old<comma> style,z\r\n");
    EXPECT_EQ(manager.GetLocalizedValue("A"), "Yes, please");
    EXPECT_EQ(manager.GetLocalizedValue("B"), "Say \"hi\"");
    EXPECT_EQ(manager.GetLocalizedValue("C"), "two\nlines");
    EXPECT_EQ(manager.GetLocalizedValue("D"), "Old, style");
}

TEST_F(LocalizationTest, TextsStayAsWrittenWhereTheTableReaderWouldTypeThem) {
    const char* table = "Key,EN,VN\nAgent,007,007\nHalf,0.50,0.50\n";
    // The configuration reader turns these into numbers; translations must not change.
    EXPECT_EQ(CSVReader::Read(table).at(0).at("EN").ToText(), "7");
    // The same text as above goes through the manager's own parsing, which must keep the leading
    // zeros of 007 and the last zero of 0.50.
    manager.SetDataAsset(table);
    EXPECT_EQ(manager.GetLocalizedValue("Agent"), "007");
    EXPECT_EQ(manager.GetLocalizedValue("Half"), "0.50");
}

TEST_F(LocalizationTest, MissingKeysAndAnUnloadedTableShowTheNotFoundText) {
    manager.SetDataAsset("Key,EN,VN\nKnown,Text,Chữ\n");
    EXPECT_EQ(manager.GetLocalizedValue("Unknown"), "Localized text not found: Unknown");
    EXPECT_FALSE(manager.ContainsKeyLocalized("Unknown"));
    EXPECT_TRUE(manager.ContainsKeyLocalized("Known"));
    // Unloading drops the texts but leaves the manager usable: a key found a moment ago now gives
    // the not-found text.
    manager.Unload();
    EXPECT_EQ(manager.GetLocalizedValue("Known"), "Localized text not found: Known");
}

TEST_F(LocalizationTest, VietnameseFallsBackToEnglishForAnEmptyOrMissingCell) {
    // "Empty" ends in a comma, so its Vietnamese cell exists but is blank; "Short" has no third
    // cell at all. Both must fall back to English. The last row has a blank key and must not
    // disturb the rows before it.
    manager.SetDataAsset("Key,EN,VN\nBoth,Play,Chơi\nEmpty,Undo,\nShort,Hint\n,Orphan,x\n");
    manager.LoadLocalizedText(Language::Vietnamese);
    EXPECT_EQ(manager.CurrentLanguage(), Language::Vietnamese);
    EXPECT_EQ(manager.GetLocalizedValue("Both"), "Chơi");
    EXPECT_EQ(manager.GetLocalizedValue("Empty"), "Undo");
    EXPECT_EQ(manager.GetLocalizedValue("Short"), "Hint");
    // The table survives a language change, so going back needs no second SetDataAsset.
    manager.LoadLocalizedText(Language::English);
    EXPECT_EQ(manager.GetLocalizedValue("Both"), "Play");
}

TEST_F(LocalizationTest, EveryLoadTellsTheLabels) {
    int raised = 0;
    engine::EventToken token = manager.ChangeLanguageAction.Subscribe([&] { ++raised; });
    manager.LoadLocalizedText(Language::Vietnamese);
    manager.LoadLocalizedText(Language::English);
    // The callback holds a reference to the local counter. TearDown loads a language again after
    // this body has ended, so a subscription left in place would write to a dead variable.
    manager.ChangeLanguageAction.Unsubscribe(token);
    EXPECT_EQ(raised, 2);
}

TEST_F(LocalizationTest, AnUnclosedQuoteKeepsTheRowsBeforeItAndIsReported) {
    engine::LogCapture log;
    // The quote opened in the "Bad" row is not closed anywhere in the text, so that row has no end
    // and is dropped; "Good" was complete before it.
    manager.SetDataAsset("Key,EN,VN\nGood,Fine,Tốt\nBad,\"never closed,x\nLater,More,Nữa\n");
    EXPECT_EQ(manager.GetLocalizedValue("Good"), "Fine");
    EXPECT_FALSE(manager.ContainsKeyLocalized("Bad"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "never closed"));
}

TEST_F(LocalizationTest, ATableWithoutTheColumnsIsReported) {
    engine::LogCapture log;
    // Neither needed column is in the header, so no cell can be matched to a key or a text and "A"
    // stays unknown.
    manager.SetDataAsset("Name,Text\nA,B\n");
    EXPECT_FALSE(manager.ContainsKeyLocalized("A"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no \"Key\" or \"EN\" column"));
}

// The keys the game's code looks up; each must have an English and a Vietnamese text.
std::vector<std::string> KeysTheGameUses() {
    std::vector<std::string> keys = {"Gameplay_time",
                                     "Gameplay_move",
                                     "Gameplay_score",
                                     "Daily_Play",
                                     "Daily_Redeal",
                                     "Daily_Solved",
                                     "Daily_Unsolved",
                                     "Profile_GetLevel",
                                     "User_Level",
                                     "Popup_Update_TitleUpdate",
                                     "Popup_Update_ContentUpdate",
                                     "Popup_Update_ContentRequestUpdate",
                                     "Popup_QuitGame_key",
                                     "Popup_QuitGame_title",
                                     "Popup_QuitGame_yes_text",
                                     "Popup_QuitGame_no_text",
                                     "Popup_Number_of_suit_title",
                                     "Popup_Number_of_suit_text",
                                     "Popup_Number_of_suit_choice",
                                     "Popup_default_key",
                                     "Popup_LeaderBoard_Login_Title",
                                     "Popup_LeaderBoard_Login_text_GG",
                                     "Popup_LeaderBoard_Login_Yes",
                                     "Popup_LeaderBoard_Login_No",
                                     "Popup_LeaderBoard_NoInternet_Title",
                                     "Popup_LeaderBoard_NoInternet_Text",
                                     "Popup_LeaderBoard_NoInternet_Yes",
                                     "Popup_Login_fail_title",
                                     "Popup_Login_fail_text",
                                     "Popup_Login_fail_yes_text",
                                     "Popup_Login_repeated_title",
                                     "Popup_Login_repeated_text",
                                     "Popup_Login_repeated_text1",
                                     "Popup_Login_repeated_yes_text",
                                     "Guide_Tuto0"};
    // Month numbers start at 1 and are not padded, as in Daily_month_1 and Daily_month_short_12.
    // The loop adds 24 keys. A key newly used by the game belongs in this function, or the table
    // check below will not cover it.
    for (int month = 1; month <= 12; ++month) {
        keys.push_back("Daily_month_" + std::to_string(month));
        keys.push_back("Daily_month_short_" + std::to_string(month));
    }
    return keys;
}

TEST_F(LocalizationTest, TheShippedTableHasEveryKeyInBothLanguages) {
    auto text = engine::Resources::LoadText("localization");
    // Stops the test here because the optional is dereferenced next.
    ASSERT_TRUE(text.has_value());
    LocalizationTable::Parsed table = LocalizationTable::Parse(*text);
    // The order is checked as well as the names, because the loop below reads English at index 1
    // and Vietnamese at index 2.
    ASSERT_EQ(table.header, (std::vector<std::string>{"Key", "EN", "VN"}));
    for (const auto& row : table.rows) {
        // Must stop on a short row, since the next two lines index its second and third cells.
        ASSERT_EQ(row.size(), 3u) << row[0];
        EXPECT_FALSE(row[1].empty()) << row[0];
        EXPECT_FALSE(row[2].empty()) << row[0];
    }
    for (Language language : {Language::English, Language::Vietnamese}) {
        // A lookup in Vietnamese can fall back to English, so this loop alone could miss an
        // untranslated text; the check for empty cells above closes that gap.
        manager.LoadLocalizedText(language);
        for (const std::string& key : KeysTheGameUses()) {
            EXPECT_TRUE(manager.ContainsKeyLocalized(key)) << key;
        }
    }
}

TEST_F(LocalizationTest, MonthNamesComeFromTheTable) {
    manager.LoadLocalizedText(Language::English);
    // No table is set here, so the names come from the built-in one, which TearDown puts back
    // after tests that replace it. Both overloads are used, a month number and a full date, and
    // each follows the manager's current language.
    EXPECT_EQ(Utils::Utils::GetNameMonth(3), "March");
    using namespace std::chrono;
    EXPECT_EQ(Utils::Utils::GetNameMonth(year_month_day{year{2026}, December, day{23}}),
              "December");
    manager.LoadLocalizedText(Language::Vietnamese);
    EXPECT_EQ(Utils::Utils::GetNameMonth(4), "Tháng Tư");
}

}  // namespace
}  // namespace Morvik::Spider::Config
