/*
 * Supplies the text behind the table templates in the header and stores tables fetched over the
 * network. ReadFile and ReadResource return nothing when there is no text, which the templates
 * turn into an empty list. A table saved by DownLoadCSV is picked up by a later ReadCSV on the
 * same path.
 */
#include "config/csv_extensions.h"

#include <filesystem>
#include <system_error>

#include "engine/resources.h"
#include "services/atomic_file.h"
#include "services/http_client.h"

namespace Morvik::Spider::Config {

std::optional<std::string> CSVExtensions::ReadFile(const std::string& path) {
    std::error_code error;
    // The error_code form does not throw, so a failed lookup counts as a missing file. Missing
    // files and folders return silently; a regular file that cannot be read is logged below.
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    auto text = Services::AtomicFile::Read(path);
    if (!text)
        engine::Log::Error("CSVExtensions: cannot read " + path);
    return text;
}

std::optional<std::string> CSVExtensions::ReadResource(const std::string& path) {
    return engine::Resources::LoadText(path);
}

bool CSVExtensions::DownLoadCSV(const std::string& url, const std::string& dataPath) {
    Services::HttpRequestOptions options;
    options.timeoutSeconds = 30;
    options.maxBodyBytes = kMaxTableBytes;
    Services::HttpResponse response = Services::HttpClient::Get(url, options);
    if (!response.ok) {
        engine::Log::Error("Download file error:" + response.error);
        return false;
    }
    // Reached after a successful answer only, so a failed request leaves the file at dataPath
    // untouched.
    if (!Services::AtomicFile::Write(dataPath, response.body)) {
        engine::Log::Error("Error writefile " + dataPath);
        return false;
    }
    engine::Log::Info("CSVExtensions: " + url + " -> " + dataPath + " (" +
                      std::to_string(response.body.size()) + " bytes)");
    return true;
}

bool CSVExtensions::Download(const std::string& url) {
    Services::HttpRequestOptions options;
    options.maxBodyBytes = kMaxTableBytes;
    Services::HttpResponse response = Services::HttpClient::Get(url, options);
    if (!response.ok) {
        engine::Log::Error("Download file error:" + response.error);
        return false;
    }
    engine::Log::Info(response.body);
    return true;
}

}  // namespace Morvik::Spider::Config
