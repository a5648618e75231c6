/*
 * Makes, reads and prints short content hashes. ToString and Parse are inverse for lower-case
 * text; Parse also takes upper case, which ToString then prints in lower case.
 */
#include "assets/content_hash.h"

#include <openssl/evp.h>

#include <algorithm>

namespace Morvik::Spider::Assets {

// SHA-256 yields 32 bytes; the first 16 are kept.
Hash128 Hash128::Of(std::span<const std::uint8_t> data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha256(), nullptr);
    Hash128 hash;
    std::copy_n(digest, hash.bytes.size(), hash.bytes.begin());
    return hash;
}

namespace {
int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<Hash128> Hash128::Parse(std::string_view hex) {
    if (hex.size() != 32)
        return std::nullopt;
    Hash128 hash;
    for (std::size_t i = 0; i < 16; ++i) {
        const int high = HexValue(hex[2 * i]);
        const int low = HexValue(hex[2 * i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // "a7" gives 10 * 16 + 7 = 167; ToString splits 167 back into 10 and 7.
        hash.bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return hash;
}

std::string Hash128::ToString() const {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(32);
    for (const std::uint8_t b : bytes) {
        text.push_back(kDigits[b >> 4]);
        text.push_back(kDigits[b & 15]);
    }
    return text;
}

// A default-made hash is all zero, so zero serves as "not set".
bool Hash128::IsValid() const {
    return std::any_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b != 0; });
}

}  // namespace Morvik::Spider::Assets
