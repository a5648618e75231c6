#pragma once
// TokenHasher: player ids, secret tokens and their salted hashes (OpenSSL). The database keeps
// only SHA-256(salt || token) with a random salt per player, so a copy of it cannot be used to
// sign in; the comparison takes the same time whatever the hashes hold.
#include <string>

namespace Morvik::Spider::Tools {

class TokenHasher {
  public:
    // Random bytes as lower-case hex (2 * bytes characters). Throws when the generator fails.
    [[nodiscard]] static std::string RandomHex(int bytes);
    // Hex SHA-256 of the salt's bytes followed by the token's text.
    [[nodiscard]] static std::string Hash(const std::string& saltHex, const std::string& token);
    [[nodiscard]] static bool Matches(const std::string& saltHex, const std::string& token,
                                      const std::string& expectedHashHex);
};

}  // namespace Morvik::Spider::Tools
