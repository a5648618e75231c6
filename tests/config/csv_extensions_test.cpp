/*
 * Checks how tables travel from a web address to a file and from the file to typed rows. A local
 * HTTP server supplies the answers, the download writes them into a temporary data folder, and the
 * reader passes each row to a converter that may reject it. The fixtures build on each other: the
 * first redirects the global data folder and restores it afterwards, the second adds the server.
 * Failures are judged by the returned value, the log and what is left on disk.
 */
#include "config/csv_extensions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "config/config_download.h"
#include "config/file_paths.h"
#include "config/json_object_extensions.h"
#include "engine/data_folder.h"
#include "engine/resources.h"
#include "services/atomic_file.h"
#include "services/local_http_server.h"
#include "test_support/temp_folder.h"

namespace Morvik::Spider::Config {
namespace {

// The record of a deal list row ("MapID", "Winrate").
struct DealRow {
    std::string mapId;
    int winRate = 0;
    // Lets whole vectors of rows be compared in one expectation.
    friend bool operator==(const DealRow&, const DealRow&) = default;
};

// An empty result tells the reader to skip the row. The rate is optional, so a real 0 stays
// distinct from text that is no number, while a missing name shows up as an empty string.
std::optional<DealRow> ToDealRow(const CsvRow& row) {
    std::optional<int> winRate = JsonObjectExtensions::parseJsonInt(row, "Winrate");
    std::string mapId = JsonObjectExtensions::parseJsonString(row, "MapID");
    if (!winRate || mapId.empty())
        return std::nullopt;
    return DealRow{mapId, *winRate};
}

void WriteFile(const std::string& path, const std::string& text) {
    // Binary mode keeps the line ends exactly as given, which matters for the table written with
    // \r\n. The temporary stream closes the file before the function returns.
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadFile(const std::string& path) {
    // The marker makes a file that cannot be read look different from an empty one in a failed
    // comparison.
    return Services::AtomicFile::Read(path).value_or("<missing>");
}

class CSVExtensionsTest : public testing::Test {
  protected:
    void SetUp() override { engine::DataFolder::SetPath(data_.Path()); }
    // Both paths are global, so they are reset for later tests. The content root is included
    // because one test here moves it.
    void TearDown() override {
        engine::DataFolder::SetPath("");
        engine::Resources::SetContentRoot("");
    }
    test_support::TempFolder data_;
};

TEST_F(CSVExtensionsTest, ReadsATableFileAndSkipsRowsItCannotUse) {
    std::string file = data_.Path() + "/NewDealConfigType1_30.csv";
    // Three things in one table: Windows line ends, a rate that is not a number, and a quoted
    // number that must be read without its quotes.
    WriteFile(file, "MapID,Winrate\r\nMap_1_5,45\r\nMap_1_6,high\r\nMap_1_7,\"60\"\r\n");
    engine::LogCapture log;
    std::vector<DealRow> rows = CSVExtensions::ReadCSV<DealRow>(file, ToDealRow);
    EXPECT_EQ(rows, (std::vector<DealRow>{{"Map_1_5", 45}, {"Map_1_7", 60}}));
    // Data rows count from 1 and leave out the header, so Map_1_6 is row 2.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "data row 2 cannot be read"));
}

TEST_F(CSVExtensionsTest, AMissingFileGivesNothingAndNoError) {
    engine::LogCapture log;
    EXPECT_TRUE(CSVExtensions::ReadCSV<DealRow>(data_.Path() + "/none.csv", ToDealRow).empty());
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, ""));
}

TEST_F(CSVExtensionsTest, ReadsABuiltInTable) {
    test_support::TempFolder content;
    std::filesystem::create_directories(content.Path() + "/Tables");
    WriteFile(content.Path() + "/Tables/Deals.csv", "MapID,Winrate\nMap_2_1,30\n");
    engine::Resources::SetContentRoot(content.Path());
    // Built-in tables are asked for without their ending: the file on disk is Deals.csv.
    EXPECT_EQ(CSVExtensions::ReadCSVFromResources<DealRow>("Tables/Deals", ToDealRow),
              (std::vector<DealRow>{{"Map_2_1", 30}}));
    EXPECT_TRUE(CSVExtensions::ReadCSVFromResources<DealRow>("Tables/None", ToDealRow).empty());
}

class DeveloperDownloadTest : public CSVExtensionsTest {
  protected:
    void SetUp() override {
        // The base version must be called by hand, as overriding replaces it; without it the data
        // folder would not be redirected.
        CSVExtensionsTest::SetUp();
        server_.Server().Get("/table", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("MapID,Winrate\nMap_1_9,51\n", "text/csv");
        });
        server_.Server().Get(
            "/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        server_.Server().Get("/huge", [](const httplib::Request&, httplib::Response& res) {
            // One byte over the limit, the smallest answer that has to be refused for its size.
            res.set_content(std::string(CSVExtensions::kMaxTableBytes + 1, 'x'), "text/csv");
        });
        ASSERT_TRUE(server_.IsRunning());
    }
    test_support::LocalHttpServer server_;
};

TEST_F(DeveloperDownloadTest, WritesTheAnswerToTheTableFile) {
    std::string file = data_.Path() + "/NewDealConfigType1_60.csv";
    ASSERT_TRUE(CSVExtensions::DownLoadCSV(server_.Url("/table"), file));
    EXPECT_EQ(ReadFile(file), "MapID,Winrate\nMap_1_9,51\n");
    EXPECT_EQ(CSVExtensions::ReadCSV<DealRow>(file, ToDealRow),
              (std::vector<DealRow>{{"Map_1_9", 51}}));
}

TEST_F(DeveloperDownloadTest, AFailedDownloadKeepsTheOldTable) {
    std::string file = data_.Path() + "/LevelUserConfig.csv";
    WriteFile(file, "old table");
    for (const char* path : {"/missing", "/huge"}) {
        // A fresh capture for each address, so the second pass cannot succeed on the message
        // logged by the first.
        engine::LogCapture log;
        EXPECT_FALSE(CSVExtensions::DownLoadCSV(server_.Url(path), file)) << path;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Download file error:")) << path;
        // A refused answer must not touch the file, neither emptying it nor leaving part of the
        // new text.
        EXPECT_EQ(ReadFile(file), "old table") << path;
    }
}

TEST_F(DeveloperDownloadTest, AnUnwritableFileIsReported) {
    engine::LogCapture log;
    // The address works and only the target folder is missing, so the failure must come from
    // writing.
    EXPECT_FALSE(CSVExtensions::DownLoadCSV(server_.Url("/table"),
                                            data_.Path() + "/no-such-folder/table.csv"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Error writefile"));
}

TEST_F(DeveloperDownloadTest, OnlyWebAddressesAreFetched) {
    engine::LogCapture log;
    EXPECT_FALSE(CSVExtensions::DownLoadCSV("file:///etc/passwd", data_.Path() + "/x.csv"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "unsupported address"));
    // The address is refused before anything is written, so no empty file is left behind.
    EXPECT_FALSE(std::filesystem::exists(data_.Path() + "/x.csv"));
}

TEST_F(DeveloperDownloadTest, DownloadConfigFetchesEveryTableThatHasAnAddress) {
    // One table with an address, one with an empty address and one unknown name: only the first
    // counts, which gives the 1 below.
    WriteFile(data_.Path() + ConfigDownload::kSettingsFileName,
              R"({"NewDealConfigType2_30": ")" + server_.Url("/table") +
                  R"(", "DailyChallengeConfig": "", "NotATable": "x"})");
    engine::LogCapture log;
    EXPECT_EQ(ConfigDownload::DownloadConfig(), 1);
    EXPECT_EQ(ReadFile(Utils::FilePaths::NewDealConfigType2_30()), "MapID,Winrate\nMap_1_9,51\n");
    EXPECT_FALSE(std::filesystem::exists(Utils::FilePaths::DailyChallengeConfig()));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "unknown table \"NotATable\""));
}

TEST_F(DeveloperDownloadTest, TheShippedSettingsHoldNoAddress) {
    for (const auto& [table, address] : ConfigDownload::Addresses()) {
        EXPECT_EQ(address, "") << table;
    }
    // The loop above would pass on an empty map, so the count makes sure there was something to
    // check.
    EXPECT_EQ(ConfigDownload::Addresses().size(), 11u);
}

TEST_F(DeveloperDownloadTest, DamagedSettingsAreReportedAndNothingIsFetched) {
    WriteFile(data_.Path() + ConfigDownload::kSettingsFileName, "{not json");
    engine::LogCapture log;
    // Unreadable settings count as no downloads, and the reason goes to the log.
    EXPECT_EQ(ConfigDownload::DownloadConfig(), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "not a JSON object"));
}

}  // namespace
}  // namespace Morvik::Spider::Config
