/*
 * Reads typed values and number lists out of table rows. Single-cell readers go through
 * parseJsonKey and return nothing, or the caller's default, when the column is absent or the cell
 * has the wrong kind. List readers turn the cell back into text, split it with SplitAt and parse
 * the pieces, logging and dropping those that are not whole numbers. One bad cell therefore does
 * not stop the rest of the table from being read.
 */
#include "config/json_object_extensions.h"

#include <algorithm>
#include <cctype>

#include "engine/log.h"

namespace Morvik::Spider::Config {
namespace {

void LogUnreadable(const std::string& key, const CsvValue& value, const char* asWhat) {
    engine::Log::Warning("JsonObjectExtensions: the cell \"" + key + "\" holds \"" +
                         value.ToText() + "\", which is not " + asWhat + "; skipped");
}

// Reads the pieces between the first and the last one as whole numbers.
std::vector<int> InnerPiecesAsInts(const std::vector<std::string>& pieces, bool skipEmpty,
                                   const char* logPrefix) {
    std::vector<int> values;
    // The outer pieces are what lies outside the brackets: "[1;2;3]" splits into "", "1", "2", "3"
    // and "". Without brackets, "1;2;3" would yield just 2. Writing i + 1 < size() avoids
    // subtracting from an unsigned size.
    for (std::size_t i = 1; i + 1 < pieces.size(); ++i) {
        const std::string& piece = pieces[i];
        if (skipEmpty && piece.empty())
            continue;
        if (auto value = ParseInt(piece)) {
            values.push_back(*value);
        } else {
            engine::Log::Error(std::string(logPrefix) + "\"" + piece + "\" is not a whole number");
        }
    }
    return values;
}

}  // namespace

std::vector<std::string> JsonObjectExtensions::SplitAt(const std::string& text,
                                                       std::string_view separators) {
    std::vector<std::string> pieces;
    std::string current;
    for (char c : text) {
        if (separators.find(c) != std::string_view::npos) {
            pieces.push_back(std::move(current));
            // A moved-from string has an unspecified value, so it must be cleared before it is
            // filled again.
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    // The last piece is added even when empty, so an empty text gives one empty piece and "[]"
    // gives three.
    pieces.push_back(std::move(current));
    return pieces;
}

std::optional<CsvValue> JsonObjectExtensions::parseJsonKey(const CsvRow& row,
                                                           const std::string& key) {
    auto it = row.find(key);
    if (it == row.end())
        return std::nullopt;
    return it->second;
}

std::string JsonObjectExtensions::parseJsonString(const CsvRow& row, const std::string& key) {
    auto value = parseJsonKey(row, key);
    // An absent column and an empty cell both give an empty string. Numbers come back in their
    // shortest form, not as typed: a cell "007" returns "7" and "1.50" returns "1.5".
    return value ? value->ToText() : std::string();
}

std::string JsonObjectExtensions::tryParseJsonString(const CsvRow& row, const std::string& key) {
    return parseJsonString(row, key);
}

std::optional<int> JsonObjectExtensions::parseJsonInt(const CsvRow& row, const std::string& key) {
    auto value = parseJsonKey(row, key);
    if (!value)
        return std::nullopt;
    // The kind chosen by the table reader decides: "7.0" was typed as a decimal, so it is refused
    // with a warning although its value is whole.
    if (value->IsInt())
        return value->AsInt();
    LogUnreadable(key, *value, "a whole number");
    return std::nullopt;
}

std::optional<long long> JsonObjectExtensions::parseJsonLong(const CsvRow& row,
                                                             const std::string& key) {
    auto value = parseJsonKey(row, key);
    if (!value)
        return std::nullopt;
    // The reader types only 32-bit numbers as integers: a larger one arrives as a decimal or
    // a text, so it is read again from the cell's text.
    if (value->IsInt())
        return value->AsInt();
    if (value->IsText()) {
        if (auto parsed = ParseLong(value->AsText()))
            return parsed;
    }
    LogUnreadable(key, *value, "a whole number");
    return std::nullopt;
}

std::optional<float> JsonObjectExtensions::parseJsonFloat(const CsvRow& row,
                                                          const std::string& key) {
    auto value = parseJsonKey(row, key);
    if (!value)
        return std::nullopt;
    // A float holds whole numbers exactly up to 16777216; beyond that the result may be rounded,
    // so 16777217 becomes 16777216.
    if (value->IsInt())
        return static_cast<float>(value->AsInt());
    if (value->IsFloat())
        return value->AsFloat();
    LogUnreadable(key, *value, "a number");
    return std::nullopt;
}

std::optional<bool> JsonObjectExtensions::parseJsonBool(const CsvRow& row, const std::string& key) {
    auto value = parseJsonKey(row, key);
    if (!value)
        return std::nullopt;
    // Any whole number other than 0 counts as true, including negative ones.
    if (value->IsInt())
        return value->AsInt() != 0;
    std::string text = value->ToText();
    // The lambda takes unsigned char because tolower is undefined for negative values, which bytes
    // outside ASCII have where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (text == "true")
        return true;
    if (text == "false")
        return false;
    LogUnreadable(key, *value, "true or false");
    return std::nullopt;
}

int JsonObjectExtensions::tryParseJsonInt(const CsvRow& row, const std::string& key,
                                          int defaultValue) {
    auto value = parseJsonKey(row, key);
    // Quiet, unlike parseJsonInt: an absent column, a decimal and a text all give the default
    // without a log line.
    if (!value || !value->IsInt())
        return defaultValue;
    return value->AsInt();
}

bool JsonObjectExtensions::tryParseJsonBool(const CsvRow& row, const std::string& key,
                                            bool defaultValue) {
    if (!parseJsonKey(row, key))
        return defaultValue;
    // A cell that is present but unreadable is still logged by parseJsonBool before the default
    // replaces it.
    return parseJsonBool(row, key).value_or(defaultValue);
}

std::vector<int> JsonObjectExtensions::parseCSVObjListInt(const CsvRow& row,
                                                          const std::string& key) {
    // Spaces and colons separate too, so "[1; 2:3]" gives 1, 2 and 3. The "; " leaves an empty
    // piece between its two separators, which is why empty pieces are skipped silently here.
    std::vector<std::string> pieces = SplitAt(parseJsonString(row, key), "[;] :");
    return InnerPiecesAsInts(pieces, /*skipEmpty=*/true, "Parse List int: ");
}

std::vector<int> JsonObjectExtensions::parseCSVObjLisSlotBlock(const CsvRow& row,
                                                               const std::string& key) {
    std::string text = parseJsonString(row, key);
    // "[]" would otherwise leave one empty inner piece and log an error for a valid empty list.
    // The size test covers an absent or empty cell.
    if (text.size() < 2 || text == "[]")
        return {};
    // Empty pieces ("[1;;2]") are not numbers either; they are logged and skipped like any
    // other unreadable piece rather than aborting the whole table.
    return InnerPiecesAsInts(SplitAt(text, "[;]"), /*skipEmpty=*/false, "Parse slot block: ");
}

std::vector<int> JsonObjectExtensions::parseJsonObjToReward(const CsvValue& value) {
    std::vector<int> values;
    // There are no brackets here, so the first and last pieces count: "1_20_3" gives 1, 20 and 3.
    // A dropped piece closes the gap, so "1_x_3" gives 1 and 3, and a position in the result need
    // not match the position in the text.
    for (const std::string& piece : SplitAt(value.ToText(), "_ ")) {
        if (auto number = ParseInt(piece)) {
            values.push_back(*number);
        } else {
            engine::Log::Error("Parse reward: \"" + piece + "\" is not a whole number");
        }
    }
    return values;
}

}  // namespace Morvik::Spider::Config
