/*
 * Get returns the stored id when it has the right shape, and otherwise has MakeNew draw one and
 * stores it, so later calls find the same id.
 */
#include "services/installation_id.h"

#include <openssl/rand.h>

#include <cctype>

#include "engine/log.h"
#include "engine/settings_store.h"

namespace Morvik::Spider::Services {
namespace {

bool LooksValid(const std::string& id) {
    if (id.size() != 32)
        return false;
    // Upper-case digits pass too, although MakeNew writes lower-case ones.
    for (char c : id) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

}  // namespace

std::string InstallationId::MakeNew() {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    // Each byte gives two digits, high half first: 0xA7 becomes "a7", and 16 bytes make the 32
    // characters LooksValid expects.
    for (unsigned char b : bytes) {
        id.push_back(kHex[b >> 4]);
        id.push_back(kHex[b & 0x0F]);
    }
    return id;
}

std::string InstallationId::Get() {
    engine::SettingsStore& settings = engine::Settings();
    std::string stored = settings.GetString(kSettingsKey);
    if (LooksValid(stored))
        return stored;
    if (!stored.empty()) {
        engine::Log::Warning("InstallationId: the stored id is damaged; a new one is made");
    }
    std::string id = MakeNew();
    // The empty id is not stored, so the next call tries again.
    if (id.empty()) {
        engine::Log::Error("InstallationId: the secure random source failed; no id this run");
        return {};
    }
    settings.SetString(kSettingsKey, id);
    return id;
}

}  // namespace Morvik::Spider::Services
