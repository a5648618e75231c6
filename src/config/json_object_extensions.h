#pragma once
// JsonObjectExtensions: typed reads of one cell of a table row, used by the row records'
// constructors (NewDealData, DailyChallengeMapData, the level and theme tables).
//
//   parseJsonKey                 the cell, or nothing
//   parseJsonString / tryParse…  the cell's text, or ""
//   parseJsonInt/Long/Float/Bool the cell as that type, or nothing (with a log line)
//   tryParseJsonInt/Bool         the cell as that type, or the given default
//   parseCSVObjListInt           "[1;2;3]" -> 1, 2, 3
//   parseCSVObjLisSlotBlock      "[4;5]" -> 4, 5; "" and "[]" -> nothing
//   parseJsonObjToReward         "10_20 30" -> 10, 20, 30
//
// A cell that cannot be read as asked is bad authored data, not a programming error: it is
// logged and skipped, and the rest of the row (and table) is still read.
#include <optional>
#include <string>
#include <vector>

#include "config/csv_value.h"

namespace Morvik::Spider::Config {

class JsonObjectExtensions {
  public:
    [[nodiscard]] static std::optional<CsvValue> parseJsonKey(const CsvRow& row,
                                                              const std::string& key);
    [[nodiscard]] static std::string parseJsonString(const CsvRow& row, const std::string& key);
    [[nodiscard]] static std::string tryParseJsonString(const CsvRow& row, const std::string& key);
    [[nodiscard]] static std::optional<int> parseJsonInt(const CsvRow& row, const std::string& key);
    [[nodiscard]] static std::optional<long long> parseJsonLong(const CsvRow& row,
                                                                const std::string& key);
    [[nodiscard]] static std::optional<float> parseJsonFloat(const CsvRow& row,
                                                             const std::string& key);
    // "true"/"false" in any letter case, or a whole number (non-zero is true).
    [[nodiscard]] static std::optional<bool> parseJsonBool(const CsvRow& row,
                                                           const std::string& key);
    [[nodiscard]] static int tryParseJsonInt(const CsvRow& row, const std::string& key,
                                             int defaultValue);
    [[nodiscard]] static bool tryParseJsonBool(const CsvRow& row, const std::string& key,
                                               bool defaultValue = false);

    // The cell's text split at '[', ';', ']', ' ' and ':'; the first and last pieces dropped;
    // every other non-empty piece read as a whole number. A piece that is not one is logged
    // ("Parse List int: ...") and skipped.
    [[nodiscard]] static std::vector<int> parseCSVObjListInt(const CsvRow& row,
                                                             const std::string& key);
    // Nothing for a text shorter than two characters or "[]"; otherwise the text split at '[',
    // ';' and ']', first and last pieces dropped, every other piece read as a whole number.
    [[nodiscard]] static std::vector<int> parseCSVObjLisSlotBlock(const CsvRow& row,
                                                                  const std::string& key);
    // The value's text split at '_' and ' ', every piece read as a whole number.
    [[nodiscard]] static std::vector<int> parseJsonObjToReward(const CsvValue& value);

    // The splitting rule shared by the list readers: pieces between any of the separators,
    // empty pieces included (so a leading separator gives an empty first piece).
    [[nodiscard]] static std::vector<std::string> SplitAt(const std::string& text,
                                                          std::string_view separators);
};

}  // namespace Morvik::Spider::Config
