/*
 * Works out an address for each configuration table and downloads the tables that have one.
 * DownloadConfig joins Addresses and TableFiles by table name, and TableFiles is the single list
 * of known names, so a new table has to be added there.
 */
#include "config/config_download.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "config/csv_extensions.h"
#include "config/file_paths.h"
#include "engine/data_folder.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "services/atomic_file.h"

namespace Morvik::Spider::Config {
namespace {

using Utils::FilePaths;

// A local file replaces the built-in settings as a whole; the two are not merged, and a local file
// that cannot be read does not fall back. The error_code overload makes a failed check count as no
// file instead of throwing.
std::optional<std::string> SettingsText() {
    std::string local = engine::DataFolder::Path() + ConfigDownload::kSettingsFileName;
    std::error_code error;
    if (std::filesystem::is_regular_file(local, error))
        return Services::AtomicFile::Read(local);
    return engine::Resources::LoadText(ConfigDownload::kBuiltInSettings);
}

}  // namespace

// The map sorts by name, so the downloads run alphabetically, starting with CardBackConfig, and
// not in the order written here.
std::map<std::string, std::string> ConfigDownload::TableFiles() {
    return {
        {"LevelUserConfig", FilePaths::LevelUserConfig()},
        {"ThemeConfig", FilePaths::ThemeConfig()},
        {"CardBackConfig", FilePaths::CardBackConfig()},
        {"CardFaceConfig", FilePaths::CardFaceConfig()},
        {"DailyChallengeConfig", FilePaths::DailyChallengeConfig()},
        {"NewDealConfigType1_30", FilePaths::NewDealConfigType1_30()},
        {"NewDealConfigType1_60", FilePaths::NewDealConfigType1_60()},
        {"NewDealConfigType1_100", FilePaths::NewDealConfigType1_100()},
        {"NewDealConfigType2_30", FilePaths::NewDealConfigType2_30()},
        {"NewDealConfigType2_60", FilePaths::NewDealConfigType2_60()},
        {"NewDealConfigType2_100", FilePaths::NewDealConfigType2_100()},
    };
}

std::map<std::string, std::string> ConfigDownload::Addresses() {
    std::map<std::string, std::string> addresses;
    // Starting with each known name lets the loop below spot unknown tables and gives callers an
    // entry even when the settings are absent or broken.
    for (const auto& [name, file] : TableFiles())
        addresses[name] = "";
    std::optional<std::string> text = SettingsText();
    if (!text)
        return addresses;
    // Invalid text yields a discarded value, which is not an object, so the next check covers both
    // cases.
    nlohmann::json settings = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (!settings.is_object()) {
        engine::Log::Error("ConfigDownload: the download settings are not a JSON object");
        return addresses;
    }
    // A bad entry is logged and passed over; the others still count.
    for (const auto& [name, value] : settings.items()) {
        if (!addresses.contains(name)) {
            engine::Log::Warning("ConfigDownload: unknown table \"" + name + "\" ignored");
        } else if (!value.is_string()) {
            engine::Log::Warning("ConfigDownload: the address of " + name + " is not a text");
        } else {
            addresses[name] = value.get<std::string>();
        }
    }
    return addresses;
}

bool ConfigDownload::Download(const std::string& url, const std::string& dataPath) {
    return CSVExtensions::DownLoadCSV(url, dataPath);
}

int ConfigDownload::DownloadConfig() {
    std::map<std::string, std::string> files = TableFiles();
    int written = 0;
    for (const auto& [name, url] : Addresses()) {
        if (url.empty()) {
            engine::Log::Info("ConfigDownload: no address for " + name + "; skipped");
            continue;
        }
        // The lookup finds an entry each time, since Addresses returns only names from TableFiles.
        // A failed download is not counted and does not stop the rest.
        if (Download(url, files[name]))
            ++written;
    }
    return written;
}

}  // namespace Morvik::Spider::Config
