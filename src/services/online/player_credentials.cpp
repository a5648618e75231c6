/*
 * Keeps one account as a JSON file in the data folder. Load accepts it only when it is complete
 * and matches the asked address, and Save writes all three fields back. The file holds a single
 * account, so saving one for a new address replaces the old.
 */
#include "services/online/player_credentials.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/data_folder.h"
#include "engine/log.h"
#include "services/atomic_file.h"

namespace Morvik::Spider::Services {
namespace {

// The time in seconds keeps copies from different moments apart, as in
// "services_account.json.damaged-1700000000". If the rename fails the file is deleted, so the next
// Load does not meet it again.
void MoveAside(const std::string& path, const std::string& suffix) {
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    std::string target = path + "." + suffix + "-" + std::to_string(stamp);
    if (std::rename(path.c_str(), target.c_str()) != 0)
        std::remove(path.c_str());
}

}  // namespace

std::string PlayerCredentials::FilePath() {
    return engine::DataFolder::Path() + "/" + kFileName;
}

std::optional<PlayerCredentials> PlayerCredentials::Load(const std::string& address) {
    std::string path = FilePath();
    auto text = AtomicFile::Read(path);
    if (!text)
        return std::nullopt;
    auto json = nlohmann::json::parse(*text, nullptr, false);
    // A failed parse gives a discarded value, not an exception; is_object() is false for it and
    // stops the chain before value(), which throws on non-objects. A missing key reads as null and
    // fails is_string().
    bool usable = json.is_object() && json.value("address", nlohmann::json()).is_string() &&
                  json.value("id", nlohmann::json()).is_string() &&
                  json.value("token", nlohmann::json()).is_string() &&
                  !json["id"].get<std::string>().empty() &&
                  !json["token"].get<std::string>().empty();
    if (!usable) {
        engine::Log::Warning("Services: the account file " + path +
                             " is damaged; it is kept aside and a new player is created");
        MoveAside(path, "damaged");
        return std::nullopt;
    }
    // Another server's account is intact, so it stays where it is and simply counts as none here.
    if (json["address"].get<std::string>() != address)
        return std::nullopt;
    return PlayerCredentials{address, json["id"].get<std::string>(),
                             json["token"].get<std::string>()};
}

bool PlayerCredentials::Save() const {
    nlohmann::json json{{"address", address}, {"id", id}, {"token", token}};
    std::string path = FilePath();
    if (!AtomicFile::Write(path, json.dump()))
        return false;
    // The temporary file is created owner-only; this keeps it so should the umask differ.
    ::chmod(path.c_str(), S_IRUSR | S_IWUSR);
    return true;
}

void PlayerCredentials::Retire(const std::string& reason) {
    engine::Log::Warning("Services: the stored account was refused (" + reason +
                         "); it is kept aside and the next sign-in creates a new player");
    MoveAside(FilePath(), "refused");
}

}  // namespace Morvik::Spider::Services
