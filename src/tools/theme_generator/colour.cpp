/*
 * Reads hexadecimal colour text into float channels and gives nothing when the length, the leading
 * hash or a digit does not fit.
 */
#include "tools/theme_generator/colour.h"

#include <cctype>

namespace Morvik::Spider::Tools::Themes {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower >= 'a' && lower <= 'f')
        return lower - 'a' + 10;
    return -1;
}

}  // namespace

std::optional<Colour> Colour::Parse(const std::string& text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return std::nullopt;
    float channels[4] = {0, 0, 0, 1};
    // Pairs start after the hash, and alpha stays 1 when only three are given. "80" is 8 * 16 + 0
    // = 128, stored as about 0.502.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        const int high = HexDigit(text[i + 1]);
        const int low = HexDigit(text[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        channels[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return Colour{channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace Morvik::Spider::Tools::Themes
