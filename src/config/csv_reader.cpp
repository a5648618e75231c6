/*
 * Turns table text into rows by cutting it into lines, then cells, then typed values stored under
 * their column names. The split functions return views into the caller's text, so that text must
 * outlive their results; copies are made when a cell is cleaned and when a row is filled.
 */
#include "config/csv_reader.h"

#include "engine/log.h"

namespace Morvik::Spider::Config {

std::vector<std::string_view> CSVReader::SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c != '\n' && c != '\r') {
            ++i;
            continue;
        }
        // For "a\r\nb" the '\r' at index 1 ends "a", the pair moves i to 3, and "b" starts there.
        lines.push_back(text.substr(start, i - start));
        // "\r\n" and "\n\r" are one line end; "\n\n" or "\r\r" are two.
        bool pair =
            i + 1 < text.size() && (text[i + 1] == '\n' || text[i + 1] == '\r') && text[i + 1] != c;
        i += pair ? 2 : 1;
        start = i;
    }
    // The tail is added even when empty, so a text ending in a line break yields a last empty
    // line, which Read skips.
    lines.push_back(text.substr(start));
    return lines;
}

std::vector<std::string_view> CSVReader::SplitCells(std::string_view line) {
    std::vector<std::string_view> cells;
    std::size_t start = 0;
    for (std::size_t comma = line.find(','); comma != std::string_view::npos;
         comma = line.find(',', start)) {
        cells.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
    // There is one more cell than commas: "a,,b" gives "a", "" and "b", and an empty line gives
    // one empty cell.
    cells.push_back(line.substr(start));
    return cells;
}

std::string CSVReader::CleanCell(std::string_view cell) {
    // However many quotes stand at either end, all go; quotes between other characters stay.
    while (!cell.empty() && cell.front() == '"')
        cell.remove_prefix(1);
    while (!cell.empty() && cell.back() == '"')
        cell.remove_suffix(1);
    std::string cleaned;
    cleaned.reserve(cell.size());
    for (char c : cell) {
        if (c != '\\')
            cleaned.push_back(c);
    }
    return cleaned;
}

std::vector<CsvRow> CSVReader::Read(std::string_view dataText) {
    std::vector<CsvRow> rows;
    // Spreadsheet programs often start a UTF-8 export with a byte-order mark; left in place it
    // would become part of the first column's name and hide that column from every lookup.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (dataText.starts_with(kByteOrderMark))
        dataText.remove_prefix(kByteOrderMark.size());
    std::vector<std::string_view> lines = SplitLines(dataText);
    if (lines.size() <= 1)
        return rows;

    std::vector<std::string_view> header = SplitCells(lines[0]);
    for (std::size_t n = 1; n < lines.size(); ++n) {
        std::vector<std::string_view> cells = SplitCells(lines[n]);
        // The raw cell is tested, so a first cell holding just a pair of quotes does not skip its
        // line. Skipped lines leave no row, so the row numbers CSVExtensions logs can be lower
        // than the position in the file.
        if (cells.empty() || cells[0].empty())
            continue;
        if (cells.size() > header.size()) {
            engine::Log::Warning("CSVReader: line " + std::to_string(n + 1) + " has " +
                                 std::to_string(cells.size()) + " cells for " +
                                 std::to_string(header.size()) +
                                 " columns; the extra cells are ignored");
        }
        CsvRow row;
        // A short line leaves its missing columns out of the row, so lookups report them as absent
        // rather than empty. When two columns share a name, the later cell wins.
        for (std::size_t j = 0; j < header.size() && j < cells.size(); ++j) {
            row[std::string(header[j])] = CsvValue::FromCell(CleanCell(cells[j]));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace Morvik::Spider::Config
