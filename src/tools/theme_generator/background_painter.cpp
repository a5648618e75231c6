#include "tools/theme_generator/background_painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/theme_generator/noise.h"

namespace Morvik::Spider::Tools::Themes {
namespace {

// Textures are described on a 1920-unit square; `unit` converts pixels to those units.
struct Frame {
    double size;
    double unit;
    [[nodiscard]] double U(double pixels) const { return pixels * unit; }
};

// Darkens towards the corners so the cards in the middle stand out.
float Vignette(double u, double v) {
    const double dx = (u - 960) / 960;
    const double dy = (v - 960) / 960;
    const double d = std::min(1.0, std::sqrt(dx * dx + dy * dy) / 1.3);
    return static_cast<float>(0.28 * d * d);
}

Colour Felt(const BackgroundStyle& style, const Noise& noise, double u, double v) {
    const double dx = (u - 960) / 1100;
    const double dy = (v - 900) / 1100;
    const float t = static_cast<float>(std::min(1.0, std::sqrt(dx * dx + dy * dy)));
    Colour c = style.colours[0].Mix(style.colours[1], t);
    // A soft mottle only: fine grain would make the picture several times larger as a PNG.
    const double mottle = noise.Fractal(u / 140, v / 140, 3) - 0.5;
    c = c.Mix(style.colours[2], static_cast<float>(0.16 * (mottle + 0.5)));
    const float shift = static_cast<float>(0.05 * mottle);
    return shift > 0 ? c.Lighter(shift) : c.Darker(-shift);
}

Colour Gradient(const BackgroundStyle& style, double, double v) {
    return style.colours[0].Mix(style.colours[1], static_cast<float>(v / 1920));
}

Colour Waves(const BackgroundStyle& style, double u, double v) {
    Colour c = Gradient(style, u, v);
    // Soft swells: a few sine bands of the accent colour, brightest at their crests.
    for (int band = 0; band < 7; ++band) {
        const double centre = 260 + band * 240 + 40 * std::sin(u / 300 + band * 1.7);
        const double d = (v - centre) / 70;
        c = c.Mix(style.colours[2], static_cast<float>(0.16 * std::exp(-d * d)));
    }
    return c;
}

Colour Wood(const BackgroundStyle& style, const Noise& noise, double u, double v) {
    // Planks 240 units wide, each with its own grain offset and tone.
    const int plank = static_cast<int>(u / 240);
    const double local = u - plank * 240;
    const double tone = noise.Hash(plank, 7) * 0.25;
    const double warp = noise.Fractal(u / 90, v / 700 + plank * 13.1, 3) * 9;
    const double grain = 0.5 + 0.5 * std::sin((local + warp * 6) / 5.5);
    Colour c = style.colours[0].Mix(style.colours[1], static_cast<float>(0.35 * grain + tone));
    if (local < 3 || local > 237)
        c = c.Mix(style.colours[2], 0.7f);
    return c;
}

Colour Rays(const BackgroundStyle& style, double u, double v) {
    const double angle = std::atan2(v - 1500, u - 960);
    const double ray = 0.5 + 0.5 * std::cos(angle * 28);
    Colour c = Gradient(style, u, v);
    const double radius = std::hypot(u - 960, v - 1500);
    const double fade = std::clamp(1 - radius / 1800, 0.0, 1.0);
    // Near their meeting point the rays get finer than a pixel; they fade out there.
    const double start = std::clamp((radius - 60) / 400, 0.0, 1.0);
    return c.Mix(style.colours[2],
                 static_cast<float>(0.10 * ray * fade * start + 0.25 * fade * fade));
}

Colour Night(const BackgroundStyle& style, const Noise& noise, double u, double v, double unit) {
    Colour c = Gradient(style, u, v);
    const double haze = noise.Fractal(u / 420, v / 420, 3);
    c = c.Mix(style.colours[2], static_cast<float>(0.16 * haze * haze));
    // Sparse small stars on a 40-unit lattice: one lattice cell in twelve holds one.
    const double cellU = std::floor(u / 40), cellV = std::floor(v / 40);
    if (noise.Hash(static_cast<std::int64_t>(cellU), static_cast<std::int64_t>(cellV)) < 0.08) {
        const double su = cellU * 40 + 8 + 24 * noise.Hash(static_cast<std::int64_t>(cellU), 991);
        const double sv = cellV * 40 + 8 + 24 * noise.Hash(991, static_cast<std::int64_t>(cellV));
        const double d = std::hypot(u - su, v - sv) / std::max(unit, 1.0);
        if (d < 2.2)
            c = c.Mix({1, 1, 1, 1}, static_cast<float>(0.55 * (1 - d / 2.2)));
    }
    return c;
}

}  // namespace

const std::vector<std::string>& BackgroundPainter::Kinds() {
    static const std::vector<std::string> kinds = {"felt", "gradient", "waves",
                                                   "wood", "rays",     "night"};
    return kinds;
}

Canvas BackgroundPainter::Paint(const BackgroundStyle& style, std::uint32_t seed, int size) {
    Canvas canvas(size, size);
    const Noise noise(seed);
    const Frame frame{static_cast<double>(size), 1920.0 / size};
    canvas.Paint([&](double x, double y) {
        const double u = frame.U(x);
        const double v = frame.U(y);
        Colour c;
        if (style.kind == "felt") {
            c = Felt(style, noise, u, v);
        } else if (style.kind == "waves") {
            c = Waves(style, u, v);
        } else if (style.kind == "wood") {
            c = Wood(style, noise, u, v);
        } else if (style.kind == "rays") {
            c = Rays(style, u, v);
        } else if (style.kind == "night") {
            c = Night(style, noise, u, v, frame.unit);
        } else {
            c = Gradient(style, u, v);
        }
        c = c.Darker(Vignette(u, v));
        c.a = 1;
        return c;
    });
    return canvas;
}

}  // namespace Morvik::Spider::Tools::Themes
