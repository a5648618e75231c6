/*
 * Turns record text into one Base64 line and back with AES-256-CBC, using a single key held for
 * the whole process. Encrypt and Decrypt both go through EnsureKey first, which installs the
 * configured key on the first call that needs it; after that LoadConfiguredKey is not consulted
 * again until ResetKey. UseKey is the one place that fills the shared key, and it lets nothing
 * past CheckKey, so the cipher calls can rely on exactly kKeyLength bytes. The key state has no
 * lock, so callers on several threads must order their own access.
 */
#include "persistence/encryption_util.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/log.h"
#include "engine/resources.h"

namespace ZUserData {
namespace {

// The text and bytes fields hold the same key in two forms and are only meaningful while present
// is true.
struct InstalledKey {
    bool present = false;
    std::string text;
    std::array<unsigned char, EncryptionUtil::kKeyLength> bytes{};
};

// A function-local static is built on first use, so code that runs during static initialisation
// can already ask for the key.
InstalledKey& Installed() {
    static InstalledKey key;
    return key;
}

// Lets unique_ptr free the OpenSSL context, so the early returns in Encrypt and Decrypt need no
// cleanup of their own.
struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

bool IsBase64Character(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

// Returns a view into the caller's text, which must stay alive while the view is used. Text that
// is all white space becomes empty, and FromBase64 then refuses it.
std::string_view WithoutTrailingSpace(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' ||
                             text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

std::string EncryptionUtil::CheckKey(std::string_view key) {
    // The character test comes before the length test, so a length is reported only for pure
    // ASCII, where bytes and characters count the same. The unsigned type makes bytes above 0x7f
    // compare as large values.
    for (unsigned char c : key) {
        if (c < 0x20 || c > 0x7e) {
            return "the store pass phrase must be printable ASCII characters only";
        }
    }
    if (key.size() != kKeyLength) {
        return "the store pass phrase must be exactly " + std::to_string(kKeyLength) +
               " characters long, it has " + std::to_string(key.size());
    }
    return {};
}

EncryptionUtil::ConfiguredKey EncryptionUtil::LoadConfiguredKey() {
    // A variable that is set but empty still counts as set: CheckKey reports a length of 0 and the
    // resource file is not tried.
    if (const char* fromEnv = std::getenv(kKeyEnvironmentVariable); fromEnv != nullptr) {
        std::string key = fromEnv;
        if (std::string why = CheckKey(key); !why.empty()) {
            return {{}, std::string(kKeyEnvironmentVariable) + " is not usable: " + why};
        }
        return {key, {}};
    }
    const std::string file = "content/" + std::string(kKeyResource) + ".json";
    std::optional<std::string> text = engine::Resources::LoadText(kKeyResource);
    if (!text)
        return {{}, "the store configuration " + file + " is missing"};
    // With exceptions turned off, a syntax error yields a discarded value, which the next test
    // catches together with valid JSON that is not an object.
    auto json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        return {{}, "the store configuration " + file + " is not a JSON object"};
    }
    auto entry = json.find("KEY");
    if (entry == json.end() || !entry->is_string()) {
        return {{}, "the store configuration " + file + " has no text value \"KEY\""};
    }
    std::string key = entry->get<std::string>();
    if (std::string why = CheckKey(key); !why.empty()) {
        return {{}, "\"KEY\" of " + file + " is not usable: " + why};
    }
    return {key, {}};
}

bool EncryptionUtil::UseKey(const std::string& key) {
    // Checked before the shared key is touched, so a refused key leaves the installed one in
    // force. The copy loop below also depends on it: key has exactly kKeyLength characters by
    // then.
    if (std::string why = CheckKey(key); !why.empty()) {
        engine::Log::Error("EncryptionUtil: " + why);
        return false;
    }
    InstalledKey& installed = Installed();
    installed.present = true;
    installed.text = key;
    for (std::size_t i = 0; i < kKeyLength; ++i) {
        installed.bytes[i] = static_cast<unsigned char>(key[i]);
    }
    return true;
}

// A failure is not remembered. The next call reads the configuration again, so a key that becomes
// available later is picked up.
bool EncryptionUtil::EnsureKey() {
    if (HasKey())
        return true;
    ConfiguredKey configured = LoadConfiguredKey();
    if (!configured.error.empty()) {
        engine::Log::Error("EncryptionUtil: " + configured.error);
        return false;
    }
    return UseKey(configured.key);
}

void EncryptionUtil::RequireKey() {
    if (HasKey())
        return;
    ConfiguredKey configured = LoadConfiguredKey();
    if (configured.error.empty() && UseKey(configured.key))
        return;
    engine::Log::Error("EncryptionUtil: " + configured.error);
    std::fprintf(stderr,
                 "Spider cannot start: %s. Set %s to a pass phrase of exactly %zu ASCII "
                 "characters or repair content/%s.json.\n",
                 configured.error.c_str(), kKeyEnvironmentVariable, kKeyLength, kKeyResource);
    std::exit(EXIT_FAILURE);
}

bool EncryptionUtil::HasKey() {
    return Installed().present;
}

void EncryptionUtil::ResetKey() {
    Installed() = InstalledKey{};
}

// The reference points into the shared key, so a later UseKey or ResetKey changes what it shows.
// The assert vanishes in builds with NDEBUG; callers must make sure a key is installed.
const std::string& EncryptionUtil::KEY() {
    assert(HasKey());
    return Installed().text;
}

const std::array<unsigned char, EncryptionUtil::kKeyLength>& EncryptionUtil::KEY_BYTES() {
    assert(HasKey());
    return Installed().bytes;
}

std::string EncryptionUtil::Encrypt(const std::string& plainText) {
    if (plainText.empty())
        throw std::invalid_argument("plainText");
    if (!EnsureKey())
        return {};

    // IV first, then the ciphertext: at most one block of padding is added.
    std::vector<unsigned char> bytes(kIvLength + plainText.size() + 16);
    // The vector goes straight into the front of the output buffer, where the cipher reads it
    // below and Decrypt later finds it.
    if (RAND_bytes(bytes.data(), static_cast<int>(kIvLength)) != 1) {
        engine::Log::Error("EncryptionUtil: no random bytes for the initialisation vector");
        return {};
    }
    CipherContext context(EVP_CIPHER_CTX_new());
    int written = 0;
    int finalWritten = 0;
    // The final call must start where the update stopped, hence the offset by written. The chain
    // stops at the first step that fails.
    if (!context ||
        EVP_EncryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, KEY_BYTES().data(),
                           bytes.data()) != 1 ||
        EVP_EncryptUpdate(context.get(), bytes.data() + kIvLength, &written,
                          reinterpret_cast<const unsigned char*>(plainText.data()),
                          static_cast<int>(plainText.size())) != 1 ||
        EVP_EncryptFinal_ex(context.get(), bytes.data() + kIvLength + written, &finalWritten) !=
            1) {
        engine::Log::Error("EncryptionUtil: the cipher failed");
        return {};
    }
    // Drops the unused tail. For 20 characters the buffer has 16 + 20 + 16 = 52 bytes, the
    // ciphertext takes 32, and 48 bytes remain, which become 64 Base64 characters.
    bytes.resize(kIvLength + static_cast<std::size_t>(written + finalWritten));
    return ToBase64(bytes.data(), bytes.size());
}

std::optional<std::string> EncryptionUtil::Decrypt(const std::string& cipherText) {
    if (cipherText.empty() || !EnsureKey())
        return std::nullopt;
    std::optional<std::vector<unsigned char>> bytes = FromBase64(WithoutTrailingSpace(cipherText));
    // A vector and at least one whole block of ciphertext (PKCS#7 always adds one).
    if (!bytes || bytes->size() < kIvLength + 16 || (bytes->size() - kIvLength) % 16 != 0) {
        return std::nullopt;
    }
    const std::size_t cipherSize = bytes->size() - kIvLength;
    // The spare block is room OpenSSL may ask for during the update; the real length is known only
    // after the final call and is set by the resize below.
    std::string plain(cipherSize + 16, '\0');
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    CipherContext context(EVP_CIPHER_CTX_new());
    int written = 0;
    int finalWritten = 0;
    // A wrong key usually shows up only in the final call, as bad padding. CBC carries no
    // integrity check, so a successful return does not prove the text is what was written.
    if (!context ||
        EVP_DecryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, KEY_BYTES().data(),
                           bytes->data()) != 1 ||
        EVP_DecryptUpdate(context.get(), out, &written, bytes->data() + kIvLength,
                          static_cast<int>(cipherSize)) != 1 ||
        EVP_DecryptFinal_ex(context.get(), out + written, &finalWritten) != 1) {
        return std::nullopt;
    }
    plain.resize(static_cast<std::size_t>(written + finalWritten));
    if (plain.rfind("\xEF\xBB\xBF", 0) == 0)
        plain.erase(0, 3);
    return plain;
}

std::string EncryptionUtil::ToBase64(const unsigned char* data, std::size_t size) {
    // EVP_EncodeBlock also writes a terminating zero, hence the extra byte. For 32 bytes: 4 * (34
    // / 3) = 44 characters, 45 allocated, and the resize brings it back to 44.
    std::string text(4 * ((size + 2) / 3) + 1, '\0');
    int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), data,
                                 static_cast<int>(size));
    text.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return text;
}

std::optional<std::vector<unsigned char>> EncryptionUtil::FromBase64(std::string_view text) {
    // EVP_DecodeBlock skips surrounding white space and does not report padding, so the text is
    // checked here: whole quartets, alphabet characters, "=" only as the last one or two.
    if (text.empty() || text.size() % 4 != 0)
        return std::nullopt;
    // Reading the second to last character is in range because the text has at least four. An "="
    // further forward is not counted as padding, so the alphabet loop refuses it: "====" fails at
    // its first character.
    std::size_t padding = 0;
    if (text.back() == '=')
        padding = text[text.size() - 2] == '=' ? 2 : 1;
    for (std::size_t i = 0; i < text.size() - padding; ++i) {
        if (!IsBase64Character(text[i]))
            return std::nullopt;
    }
    std::vector<unsigned char> bytes(text.size() / 4 * 3);
    int length = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                 static_cast<int>(text.size()));
    if (length < 0 || static_cast<std::size_t>(length) != bytes.size())
        return std::nullopt;
    // The decoder counts padding as zero bytes, so they are cut here. "QUI=" decodes to 3 bytes
    // and keeps 2.
    bytes.resize(bytes.size() - padding);
    return bytes;
}

}  // namespace ZUserData
