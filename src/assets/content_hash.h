#pragma once
// Hash128: the 128-bit content hash that names a bundle in the manifest and in the bundle cache.
// It is the first 128 bits of the SHA-256 of the bytes (OpenSSL), written as 32 lower-case
// hexadecimal digits. SHA-256 rather than MD5 because a damaged or tampered download must not
// collide with the expected bundle.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Morvik::Spider::Assets {

struct Hash128 {
    std::array<std::uint8_t, 16> bytes{};

    [[nodiscard]] static Hash128 Of(std::span<const std::uint8_t> data);
    // Nothing unless the text is exactly 32 hexadecimal digits (either case).
    [[nodiscard]] static std::optional<Hash128> Parse(std::string_view hex);
    [[nodiscard]] std::string ToString() const;
    [[nodiscard]] bool IsValid() const;  // not all zero
    friend bool operator==(const Hash128&, const Hash128&) = default;
};

}  // namespace Morvik::Spider::Assets
