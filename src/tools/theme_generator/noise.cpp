/*
 * Computes repeatable value noise. Hash gives a lattice point a fixed number, Smooth blends the
 * numbers at the four corners of a cell, and Fractal adds up finer and finer layers of Smooth. The
 * seed is the only state, so calls can come in any order.
 */
#include "tools/theme_generator/noise.h"

#include <cmath>

namespace Morvik::Spider::Tools::Themes {

double Noise::Hash(std::int64_t x, std::int64_t y) const {
    // A 64-bit mix (splitmix finaliser) of the lattice point and the seed.
    std::uint64_t h = static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ull ^
                      static_cast<std::uint64_t>(y) * 0xC2B2AE3D27D4EB4Full ^
                      (static_cast<std::uint64_t>(seed_) << 17);
    h ^= h >> 30;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 27;
    h *= 0x94D049BB133111EBull;
    h ^= h >> 31;
    // The top 53 bits fit a double exactly, so the result stays below 1.
    return static_cast<double>(h >> 11) / static_cast<double>(1ull << 53);
}

double Noise::Smooth(double x, double y) const {
    // floor, not truncation, keeps cells even across zero: -0.25 lies in cell -1 at fraction 0.75.
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const auto ix = static_cast<std::int64_t>(fx);
    const auto iy = static_cast<std::int64_t>(fy);
    // The slope is zero at 0 and 1, which hides creases between cells; 0.25 becomes 0.15625.
    auto fade = [](double t) { return t * t * (3 - 2 * t); };
    const double tx = fade(x - fx);
    const double ty = fade(y - fy);
    const double top = Hash(ix, iy) + (Hash(ix + 1, iy) - Hash(ix, iy)) * tx;
    const double bottom = Hash(ix, iy + 1) + (Hash(ix + 1, iy + 1) - Hash(ix, iy + 1)) * tx;
    return top + (bottom - top) * ty;
}

double Noise::Fractal(double x, double y, int octaves) const {
    double sum = 0;
    double weight = 1;
    double total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += Smooth(x, y) * weight;
        total += weight;
        x *= 2;
        y *= 2;
        weight *= 0.5;
    }
    // Dividing by the summed weights, 1.75 for three octaves, keeps the result in range; no
    // octaves give 0.
    return total > 0 ? sum / total : 0;
}

}  // namespace Morvik::Spider::Tools::Themes
