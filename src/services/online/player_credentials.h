#pragma once
// PlayerCredentials: the player's id and secret token on one services server, kept in the
// data folder as "services_account.json" with mode 0600. The token is a password: it is never
// written to the log.
#include <optional>
#include <string>

namespace Morvik::Spider::Services {

struct PlayerCredentials {
    std::string address;  // the server these belong to
    std::string id;
    std::string token;

    static constexpr const char* kFileName = "services_account.json";

    [[nodiscard]] static std::string FilePath();
    // The stored credentials for `address`; nothing when there are none or they belong to
    // another server. A damaged file is moved aside (log line) and reads as none.
    [[nodiscard]] static std::optional<PlayerCredentials> Load(const std::string& address);
    // Writes the file atomically, owner-only. False (log line) when it cannot be written.
    [[nodiscard]] bool Save() const;
    // Moves the file aside (the server refused it), so the next sign-in starts a new player
    // while the old credentials stay on disk for support.
    static void Retire(const std::string& reason);
};

}  // namespace Morvik::Spider::Services
