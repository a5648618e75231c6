#pragma once
// LocalizationTable: reads the translation table ("Key", "EN", "VN", ...) into rows of texts.
//
// This is not the configuration tables' CSVReader. The translations are prose, so they contain
// commas, quotes and line breaks, and must stay exactly as written ("007" is a text, not the
// number 7). This reader therefore follows the usual CSV quoting rules that spreadsheet
// programs write: a cell may be enclosed in double quotes, inside which commas and line breaks
// are part of the text and "" stands for one double quote. Cells are never typed. The
// "<comma>" placeholder of older tables is still turned into a comma, so such tables load too.
//
// A malformed line (a quote left open to the end of the text) is reported and what was read
// up to it is kept.
#include <string>
#include <string_view>
#include <vector>

namespace Morvik::Spider::Config {

class LocalizationTable {
  public:
    struct Parsed {
        std::vector<std::string> header;
        std::vector<std::vector<std::string>> rows;  // cells in header order, possibly fewer
    };

    [[nodiscard]] static Parsed Parse(std::string_view text);
    // Index of a column by name, or -1.
    [[nodiscard]] static int ColumnIndex(const Parsed& table, std::string_view name);
};

}  // namespace Morvik::Spider::Config
