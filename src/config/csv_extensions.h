#pragma once
// CSVExtensions: reading a configuration table into records, and the developer download of
// the tables.
//
//   ReadCSV                a table file -> records (a missing file gives none)
//   ReadCSVFromResources   a built-in table -> records
//   DownLoadCSV            one table from an address into a file (developer tool)
//   Download               an address's text into the log (developer tool)
//
// A row converter returns nothing for a row it cannot use; that row is skipped with a log line
// naming the table and the row, and the other rows are still read.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "config/csv_reader.h"
#include "engine/log.h"

namespace Morvik::Spider::Config {

class CSVExtensions {
  public:
    template <typename T>
    using Converter = std::function<std::optional<T>(const CsvRow&)>;

    template <typename T>
    [[nodiscard]] static std::vector<T> ReadCSV(const std::string& dataPath,
                                                const Converter<T>& convert) {
        auto text = ReadFile(dataPath);
        if (!text)
            return {};
        return Convert(dataPath, *text, convert);
    }

    template <typename T>
    [[nodiscard]] static std::vector<T> ReadCSVFromResources(const std::string& dataPath,
                                                             const Converter<T>& convert) {
        auto text = ReadResource(dataPath);
        if (!text)
            return {};
        return Convert(dataPath, *text, convert);
    }

    // Fetches the address and writes the answer's text to dataPath (atomically, so a failed or
    // cut-off download never replaces a good table). The text is stored as data only.
    // Logs "Download file error:" + the error on a network error and "Error writefile" + the
    // reason when the file cannot be written.
    [[nodiscard]] static bool DownLoadCSV(const std::string& url, const std::string& dataPath);
    // Fetches the address and writes its text to the log; false on a network error.
    [[nodiscard]] static bool Download(const std::string& url);

    // Upper bound of a downloaded table; a spreadsheet export larger than this is refused.
    static constexpr std::size_t kMaxTableBytes = 4 << 20;

  private:
    [[nodiscard]] static std::optional<std::string> ReadFile(const std::string& path);
    [[nodiscard]] static std::optional<std::string> ReadResource(const std::string& path);

    template <typename T>
    static std::vector<T> Convert(const std::string& source, const std::string& text,
                                  const Converter<T>& convert) {
        std::vector<T> records;
        std::vector<CsvRow> rows = CSVReader::Read(text);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (std::optional<T> record = convert(rows[i])) {
                records.push_back(std::move(*record));
            } else {
                engine::Log::Warning("CSVExtensions: " + source + ": data row " +
                                     std::to_string(i + 1) + " cannot be read; skipped");
            }
        }
        return records;
    }
};

}  // namespace Morvik::Spider::Config
