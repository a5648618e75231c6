/*
 * Makes random hex strings and salted token hashes, and checks a token against a stored hash.
 * Matches hashes the offered token again through Hash and compares the two hex texts, so no hash
 * is ever turned back into a token. When OpenSSL reports a failure it is thrown, not answered as a
 * mismatch.
 */
#include "tools/services_server/token_hasher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace Morvik::Spider::Tools {
namespace {

std::string ToHex(const unsigned char* bytes, std::size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        hex.push_back(kDigits[bytes[i] >> 4]);
        hex.push_back(kDigits[bytes[i] & 0xf]);
    }
    return hex;
}

// Reads pairs until the first that is not lower-case hex and leaves out a last odd digit: "0a1"
// gives the single byte 10.
std::vector<unsigned char> FromHex(const std::string& hex) {
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    std::vector<unsigned char> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        int high = nibble(hex[i]);
        int low = nibble(hex[i + 1]);
        if (high < 0 || low < 0)
            break;
        bytes.push_back(static_cast<unsigned char>(high * 16 + low));
    }
    return bytes;
}

}  // namespace

std::string TokenHasher::RandomHex(int bytes) {
    std::vector<unsigned char> buffer(static_cast<std::size_t>(bytes));
    if (RAND_bytes(buffer.data(), bytes) != 1)
        throw std::runtime_error("the random generator failed");
    return ToHex(buffer.data(), buffer.size());
}

std::string TokenHasher::Hash(const std::string& saltHex, const std::string& token) {
    // The salt goes in as bytes, not as its hex text; changing that, or the order of the two
    // parts, would stop stored hashes from matching.
    std::vector<unsigned char> input = FromHex(saltHex);
    input.insert(input.end(), token.begin(), token.end());
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(input.data(), input.size(), digest, &size, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    return ToHex(digest, size);
}

bool TokenHasher::Matches(const std::string& saltHex, const std::string& token,
                          const std::string& expectedHashHex) {
    std::string actual = Hash(saltHex, token);
    // Lengths are compared first because CRYPTO_memcmp reads actual.size() bytes from both.
    return actual.size() == expectedHashHex.size() &&
           CRYPTO_memcmp(actual.data(), expectedHashHex.data(), actual.size()) == 0;
}

}  // namespace Morvik::Spider::Tools
