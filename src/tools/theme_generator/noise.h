#pragma once
// Smooth value noise from an integer hash: the same seed and coordinates give the same value on
// every machine, which keeps generated textures byte-identical between runs.
#include <cstdint>

namespace Morvik::Spider::Tools::Themes {

class Noise {
  public:
    explicit Noise(std::uint32_t seed) : seed_(seed) {}

    // Smoothly varying value in [0, 1]; features are about one unit apart.
    [[nodiscard]] double Smooth(double x, double y) const;
    // Sum of `octaves` layers, each twice as fine and half as strong; in [0, 1].
    [[nodiscard]] double Fractal(double x, double y, int octaves) const;
    // Independent value in [0, 1] for one lattice point.
    [[nodiscard]] double Hash(std::int64_t x, std::int64_t y) const;

  private:
    std::uint32_t seed_;
};

}  // namespace Morvik::Spider::Tools::Themes
