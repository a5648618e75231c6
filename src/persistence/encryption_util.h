#pragma once
// EncryptionUtil: the cipher of the record files.
//
//   KEY / KEY_BYTES     the pass phrase (32 ASCII characters) and its bytes, the AES-256 key
//   LoadConfiguredKey   reads the pass phrase from SPIDER_STORE_KEY or config/store.json
//   EnsureKey           installs the configured pass phrase once; RequireKey exits without one
//   Encrypt / Decrypt   the one-line file text: Base64(IV || AES-256-CBC/PKCS#7(text))
//   ToBase64/FromBase64 OpenSSL's Base64, strict about the alphabet and padding
//
// The pass phrase is used as the key as it stands: no derivation, salt or iteration count, so
// a file can be checked with `openssl enc -aes-256-cbc -K <hex of the pass phrase> -iv ...`.
// The pass phrase never appears in a log line or message.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ZUserData {

class EncryptionUtil {
  public:
    static constexpr std::size_t kKeyLength = 32;
    static constexpr std::size_t kIvLength = 16;
    static constexpr const char* kKeyEnvironmentVariable = "SPIDER_STORE_KEY";
    static constexpr const char* kKeyResource = "config/store";

    struct ConfiguredKey {
        std::string key;    // empty when error is set
        std::string error;  // why no usable pass phrase was found; never holds the pass phrase
    };
    // The pass phrase the build configures: SPIDER_STORE_KEY when set (even if invalid, so a
    // mistyped override is reported instead of silently ignored), else "KEY" of
    // content/config/store.json.
    [[nodiscard]] static ConfiguredKey LoadConfiguredKey();
    // Empty when the text is a usable pass phrase, else the reason (without the text itself).
    [[nodiscard]] static std::string CheckKey(std::string_view key);

    // Installs a pass phrase; false (with a log line) when CheckKey refuses it.
    [[nodiscard]] static bool UseKey(const std::string& key);
    // Installs the configured pass phrase unless one is installed already. False, with an error
    // log line, when there is none that is usable.
    [[nodiscard]] static bool EnsureKey();
    // EnsureKey, or a clear message on standard error and exit: the game must not start
    // without its pass phrase, because every record it wrote would be unreadable.
    static void RequireKey();
    [[nodiscard]] static bool HasKey();
    // Forgets the installed pass phrase (tests and tools that switch configuration).
    static void ResetKey();

    // The installed pass phrase and its bytes. Precondition: HasKey().
    [[nodiscard]] static const std::string& KEY();
    [[nodiscard]] static const std::array<unsigned char, kKeyLength>& KEY_BYTES();

    // The file text for plainText under a fresh random IV. Throws std::invalid_argument
    // ("plainText") for empty input, which the store never passes. Empty on a cipher failure
    // (no pass phrase, no randomness), with a log line.
    [[nodiscard]] static std::string Encrypt(const std::string& plainText);
    // The text enciphered in cipherText, or nothing on any failure (bad Base64, too short, not
    // whole blocks, bad padding). Trailing white space (a newline added by an editor) is
    // ignored; a UTF-8 byte-order mark at the start of the text is dropped.
    [[nodiscard]] static std::optional<std::string> Decrypt(const std::string& cipherText);

    [[nodiscard]] static std::string ToBase64(const unsigned char* data, std::size_t size);
    // Nothing unless text is standard Base64 with "=" padding and no other characters.
    [[nodiscard]] static std::optional<std::vector<unsigned char>> FromBase64(
        std::string_view text);
};

}  // namespace ZUserData
