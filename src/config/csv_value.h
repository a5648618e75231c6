#pragma once
// CsvValue: one cell of a configuration table after typing — a whole number, a decimal number
// or a text — and CsvRow, a table row: the cells by column name.
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <variant>

namespace Morvik::Spider::Config {

class CsvValue {
  public:
    CsvValue() = default;
    CsvValue(int value) : value_(value) {}                       // NOLINT: implicit by design
    CsvValue(float value) : value_(value) {}                     // NOLINT
    CsvValue(std::string value) : value_(std::move(value)) {}    // NOLINT
    CsvValue(const char* value) : value_(std::string(value)) {}  // NOLINT

    // Types a cell the way the table reader does: a whole number (32 bits) when the text reads
    // as one, else a decimal number when it reads as one, else the text itself.
    [[nodiscard]] static CsvValue FromCell(const std::string& text);

    [[nodiscard]] bool IsInt() const { return std::holds_alternative<int>(value_); }
    [[nodiscard]] bool IsFloat() const { return std::holds_alternative<float>(value_); }
    [[nodiscard]] bool IsText() const { return std::holds_alternative<std::string>(value_); }
    [[nodiscard]] int AsInt() const { return std::get<int>(value_); }
    [[nodiscard]] float AsFloat() const { return std::get<float>(value_); }
    [[nodiscard]] const std::string& AsText() const { return std::get<std::string>(value_); }

    // The value written back as text: numbers in their shortest round-trip form ("7", "0.5").
    [[nodiscard]] std::string ToText() const;

    friend bool operator==(const CsvValue&, const CsvValue&) = default;
    // Texts quoted, numbers bare: how test failures and log lines show a cell.
    friend std::ostream& operator<<(std::ostream& out, const CsvValue& value) {
        return value.IsText() ? out << '"' << value.AsText() << '"' : out << value.ToText();
    }

  private:
    std::variant<std::string, int, float> value_;
};

using CsvRow = std::map<std::string, CsvValue, std::less<>>;

// Number parsing shared by the reader and the row parsers. Surrounding spaces and tabs are
// allowed, a leading sign is allowed, nothing else may follow the number.
[[nodiscard]] std::optional<int> ParseInt(std::string_view text);
[[nodiscard]] std::optional<long long> ParseLong(std::string_view text);
// Decimal notation with an optional exponent; "inf", "nan" and hexadecimal forms are refused so
// that a text such as "nan" stays a text.
[[nodiscard]] std::optional<float> ParseFloat(std::string_view text);

}  // namespace Morvik::Spider::Config
