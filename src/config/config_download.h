#pragma once
// ConfigDownload: the developer operation that fetches every configuration table from its
// spreadsheet export address into its FilePaths file. The running game never calls it; the
// tables it writes are read by the authoring step that fills the configuration assets.
//
// The addresses are settings, never built in: a JSON object of table name -> address, read
// from "config_download.json" in the data folder when that file exists, else from the built-in
// "config/config_download" (shipped with empty addresses). A table without an address is
// skipped with a log line. What is downloaded is written as data and never executed.
#include <map>
#include <string>

namespace Morvik::Spider::Config {

class ConfigDownload {
  public:
    struct Table {
        std::string name;  // "LevelUserConfig", "NewDealConfigType1_30", ...
        std::string file;  // the FilePaths file it is written to
    };

    // Downloads every table that has an address; returns how many were written.
    static int DownloadConfig();
    // Downloads one table; false (with a log line) when it fails.
    [[nodiscard]] static bool Download(const std::string& url, const std::string& dataPath);

    // The tables in download order with their target files.
    [[nodiscard]] static std::map<std::string, std::string> TableFiles();
    // The configured address of every table ("" when none); bad settings are logged.
    [[nodiscard]] static std::map<std::string, std::string> Addresses();

    static constexpr const char* kSettingsFileName = "/config_download.json";
    static constexpr const char* kBuiltInSettings = "config/config_download";
};

}  // namespace Morvik::Spider::Config
