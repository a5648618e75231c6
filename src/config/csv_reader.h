#pragma once
// CSVReader: turns the text of a configuration table into rows.
//
// The tables are spreadsheet exports with simple cells (deal names, numbers, "dd/MM" days,
// bracketed lists such as "[1;2;3]"), so this reader is deliberately small:
//   - lines end at "\r\n", "\n\r", "\n" or "\r";
//   - the first line names the columns; every cell ends at a comma (quoted commas are not
//     supported: a table that needs commas inside a cell must use another separator);
//   - a line whose first cell is empty is skipped (blank lines, spacer rows);
//   - double quotes around a cell and every backslash are removed, then the cell is typed as a
//     whole number, a decimal number or a text (CsvValue::FromCell).
// A line with more cells than the header keeps the header's columns and is reported, since
// that is what a quoted comma in the spreadsheet turns into.
#include <string>
#include <string_view>
#include <vector>

#include "config/csv_value.h"

namespace Morvik::Spider::Config {

class CSVReader {
  public:
    [[nodiscard]] static std::vector<CsvRow> Read(std::string_view dataText);

    // The lines of a text, split at any of the four line ends.
    [[nodiscard]] static std::vector<std::string_view> SplitLines(std::string_view text);
    // The cells of one line, split at every comma.
    [[nodiscard]] static std::vector<std::string_view> SplitCells(std::string_view line);
    // A cell without its surrounding double quotes and without any backslash.
    [[nodiscard]] static std::string CleanCell(std::string_view cell);
};

}  // namespace Morvik::Spider::Config
