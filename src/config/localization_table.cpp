/*
 * Splits the table text into records in one pass over its characters, tracking whether the current
 * position lies inside quotes. Parse takes the first record as the header and keeps those later
 * records whose first cell has text. ColumnIndex then maps a header name to the position its cells
 * have in the rows.
 */
#include "config/localization_table.h"

#include "engine/log.h"

namespace Morvik::Spider::Config {
namespace {

std::string ReplaceCommaPlaceholder(std::string text) {
    static constexpr std::string_view kPlaceholder = "<comma>";
    // Searching resumes just after the inserted comma: in "a<comma>b" the match at 1 becomes "a,b"
    // and the search goes on from 2.
    for (std::size_t at = text.find(kPlaceholder); at != std::string::npos;
         at = text.find(kPlaceholder, at + 1)) {
        text.replace(at, kPlaceholder.size(), ",");
    }
    return text;
}

// Reads every record of the text: a list of cells per line, quoted cells unquoted.
std::vector<std::vector<std::string>> Records(std::string_view text) {
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string cell;
    bool inQuotes = false;
    bool recordHasContent = false;
    std::size_t line = 1;
    std::size_t quoteOpenedOnLine = 0;

    auto endCell = [&] {
        // The placeholder is replaced after the split, so the comma it yields cannot divide the
        // cell.
        record.push_back(ReplaceCommaPlaceholder(std::move(cell)));
        cell.clear();
    };
    auto endRecord = [&] {
        endCell();
        // A blank line yields one empty cell and is dropped. A line holding just "" is kept
        // through recordHasContent, and a lone comma is kept because it makes two cells.
        if (recordHasContent || record.size() > 1 || !record[0].empty()) {
            records.push_back(std::move(record));
        }
        record.clear();
        recordHasContent = false;
    };

    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inQuotes) {
            if (c == '"') {
                // A doubled quote is one literal quote, and its second half is skipped so that it
                // does not close the cell: "a ""b""" reads as a "b".
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    cell.push_back('"');
                    ++i;
                } else {
                    // The cell itself goes on until a comma or line break, so "ab"c reads as abc.
                    inQuotes = false;
                }
            } else {
                if (c == '\n')
                    ++line;
                cell.push_back(c);
            }
            continue;
        }
        switch (c) {
            case '"':
                inQuotes = true;
                recordHasContent = true;
                quoteOpenedOnLine = line;
                break;
            case ',':
                endCell();
                break;
            case '\r':
                // CR LF counts as one line break; a lone CR also ends the record.
                if (i + 1 < text.size() && text[i + 1] == '\n')
                    ++i;
                [[fallthrough]];
            case '\n':
                ++line;
                endRecord();
                break;
            default:
                cell.push_back(c);
        }
    }
    if (inQuotes) {
        engine::Log::Warning("LocalizationTable: a quote opened on line " +
                             std::to_string(quoteOpenedOnLine) +
                             " is never closed; the text after it is dropped");
        // The unfinished record goes as a whole, including cells already completed on it; earlier
        // records are returned.
        cell.clear();
        record.clear();
        return records;
    }
    // Ends a last line that has no line break. After a final line break this makes an empty
    // record, which endRecord discards.
    endRecord();
    return records;
}

}  // namespace

LocalizationTable::Parsed LocalizationTable::Parse(std::string_view text) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    // Left in place, the mark would become part of the first header cell and a lookup of that
    // column by name would fail.
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());
    Parsed table;
    std::vector<std::vector<std::string>> records = Records(text);
    if (records.empty())
        return table;
    table.header = std::move(records[0]);
    for (std::size_t i = 1; i < records.size(); ++i) {
        // Rows without a key (blank spacer rows, notes) are skipped, like the other tables.
        if (records[i].empty() || records[i][0].empty())
            continue;
        table.rows.push_back(std::move(records[i]));
    }
    return table;
}

int LocalizationTable::ColumnIndex(const Parsed& table, std::string_view name) {
    for (std::size_t i = 0; i < table.header.size(); ++i) {
        if (table.header[i] == name)
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace Morvik::Spider::Config
