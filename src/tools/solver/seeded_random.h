#pragma once
// A small random source whose sequence depends only on its seed (SplitMix64), on every
// platform and standard library, so a generated batch can be reproduced from its seed.
#include <cstdint>

namespace Morvik::Spider::Tools::Solver {

class SeededRandom {
  public:
    explicit SeededRandom(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Uniform in [0, bound); bound must be positive. Rejection keeps it free of modulo bias.
    std::uint64_t Below(std::uint64_t bound) {
        const std::uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
        std::uint64_t value;
        do {
            value = Next();
        } while (value >= limit);
        return value % bound;
    }
    // A seed for item `index` of a batch seeded with `seed`, independent of the order in
    // which workers pick items up.
    [[nodiscard]] static std::uint64_t Derive(std::uint64_t seed, std::uint64_t index) {
        SeededRandom random(seed ^ (index * 0xD1B54A32D192ED03ULL));
        random.Next();
        return random.Next();
    }

  private:
    std::uint64_t state_;
};

}  // namespace Morvik::Spider::Tools::Solver
