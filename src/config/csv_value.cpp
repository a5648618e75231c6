#include "config/csv_value.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace Morvik::Spider::Config {
namespace {

// Floating-point <charconv> where the standard library has it; the web build's libc++ has only
// the integer half, so there the C functions stand in (the page always runs in the "C" locale).
#if defined(__cpp_lib_to_chars)
bool FloatFromChars(std::string_view text, float& value) {
    auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    return error == std::errc() && end == text.data() + text.size();
}

std::string FloatToText(float value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}
#else
bool FloatFromChars(std::string_view text, float& value) {
    // from_chars refuses a leading '+', strtof would take it.
    if (text.empty() || text.front() == '+')
        return false;
    const std::string copy(text);
    char* end = nullptr;
    value = std::strtof(copy.c_str(), &end);
    return end == copy.c_str() + copy.size();
}

// The shortest text that reads back as the same float, as to_chars gives.
std::string FloatToText(float value) {
    char buffer[64];
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value)
            break;
    }
    return buffer;
}
#endif

std::string_view Trimmed(std::string_view text) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

template <typename Integer>
std::optional<Integer> ParseInteger(std::string_view text) {
    text = Trimmed(text);
    // from_chars takes a minus sign but no plus sign.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || text.front() == '+')
        return std::nullopt;
    Integer value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<int> ParseInt(std::string_view text) {
    return ParseInteger<int>(text);
}
std::optional<long long> ParseLong(std::string_view text) {
    return ParseInteger<long long>(text);
}

std::optional<float> ParseFloat(std::string_view text) {
    text = Trimmed(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    // Only digits, one point, a sign and an exponent may appear: this keeps "inf", "nan" and
    // "0x1p3" texts, which from_chars would otherwise accept.
    bool sawDigit = false;
    for (char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            sawDigit = true;
        } else if (c != '.' && c != '-' && c != '+' && c != 'e' && c != 'E') {
            return std::nullopt;
        }
    }
    if (!sawDigit)
        return std::nullopt;
    float value = 0;
    if (!FloatFromChars(text, value) || !std::isfinite(value))
        return std::nullopt;
    return value;
}

CsvValue CsvValue::FromCell(const std::string& text) {
    if (auto integer = ParseInt(text))
        return CsvValue(*integer);
    if (auto decimal = ParseFloat(text))
        return CsvValue(*decimal);
    return CsvValue(text);
}

std::string CsvValue::ToText() const {
    if (IsText())
        return AsText();
    if (!IsInt())
        return FloatToText(AsFloat());
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, AsInt());
    return std::string(buffer, result.ptr);
}

}  // namespace Morvik::Spider::Config
