#pragma once
// Colours as floats 0..1 with straight (not premultiplied) alpha, and "#rrggbb[aa]" parsing.
#include <optional>
#include <string>

namespace Morvik::Spider::Tools::Themes {

struct Colour {
    float r = 0, g = 0, b = 0, a = 1;

    [[nodiscard]] Colour WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Straight mix: t = 0 gives this colour, t = 1 gives `other`.
    [[nodiscard]] Colour Mix(const Colour& other, float t) const {
        return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t,
                a + (other.a - a) * t};
    }
    [[nodiscard]] Colour Lighter(float t) const { return Mix({1, 1, 1, a}, t); }
    [[nodiscard]] Colour Darker(float t) const { return Mix({0, 0, 0, a}, t); }
    // Relative luminance (sRGB weights), enough to choose a readable ink.
    [[nodiscard]] float Luminance() const { return 0.2126f * r + 0.7152f * g + 0.0722f * b; }

    // "#rrggbb" or "#rrggbbaa"; nothing for any other text.
    [[nodiscard]] static std::optional<Colour> Parse(const std::string& text);
};

}  // namespace Morvik::Spider::Tools::Themes
