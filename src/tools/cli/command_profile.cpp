// spider-cli profile: reads and writes the enciphered record files for support and tests.
//
//   profile show [--daily] [--data-dir DIR]   the deciphered profile (or daily-challenge) JSON
//   profile decrypt FILE                      the JSON held in a record file
//   profile encrypt FILE                      a record file (one Base64 line) for a JSON file
//
// Nothing here writes into the data folder: show only reads, encrypt writes to standard output.
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli_command.h"
#include "config/file_paths.h"
#include "engine/data_folder.h"
#include "persistence/encryption_util.h"
#include "persistence/json_service.h"
#include "persistence/record_file.h"

namespace Morvik::Spider::Tools::Cli {
namespace {

using ZUserData::EncryptionUtil;

constexpr const char* kUsage =
    "profile show [--daily] [--data-dir DIR] | profile decrypt FILE | profile encrypt FILE";

// The JSON held in a record file, or a failure status after a message.
std::optional<std::string> DecipherFile(const std::string& path, int& status) {
    ZUserData::RecordFile::ReadResult file = ZUserData::RecordFile::Read(path);
    if (!file.exists) {
        status = Fail("no such file: " + path);
        return std::nullopt;
    }
    if (!file.error.empty()) {
        status = Fail(file.error);
        return std::nullopt;
    }
    std::optional<std::string> json = EncryptionUtil::Decrypt(file.text);
    if (!json) {
        status = Fail(path + " cannot be deciphered (damaged, or written under another key)");
        return std::nullopt;
    }
    return json;
}

int Show(const std::vector<std::string>& args) {
    std::optional<std::string> dataDir;
    bool daily = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--daily") {
            daily = true;
        } else if (args[i] == "--data-dir" && i + 1 < args.size()) {
            dataDir = args[++i];
        } else {
            return Fail("usage: spider-cli " + std::string(kUsage));
        }
    }
    // Resolve, not Path: showing a profile must not create a data folder.
    const std::string folder = engine::DataFolder::Resolve(dataDir);
    const std::string path =
        folder + (daily ? Utils::FilePaths::kDailyChallengeName : Utils::FilePaths::kProfileName);
    int status = 0;
    std::optional<std::string> json = DecipherFile(path, status);
    if (!json)
        return status;
    std::cout << *json << '\n';
    return 0;
}

int Decrypt(const std::vector<std::string>& args) {
    if (args.size() != 2)
        return Fail("usage: spider-cli profile decrypt FILE");
    int status = 0;
    std::optional<std::string> json = DecipherFile(args[1], status);
    if (!json)
        return status;
    std::cout << *json << '\n';
    return 0;
}

int Encrypt(const std::vector<std::string>& args) {
    if (args.size() != 2)
        return Fail("usage: spider-cli profile encrypt FILE");
    ZUserData::RecordFile::ReadResult file = ZUserData::RecordFile::Read(args[1]);
    if (!file.exists)
        return Fail("no such file: " + args[1]);
    if (!file.error.empty())
        return Fail(file.error);
    std::string why;
    std::optional<ZUserData::JsonService::Json> json =
        ZUserData::JsonService::ParseObject(file.text, &why);
    if (!json)
        return Fail(args[1] + " is not a record: " + why);
    // Compact, as the store writes it, whatever layout the file has.
    std::string cipher = EncryptionUtil::Encrypt(json->dump());
    if (cipher.empty())
        return Fail("the cipher failed");
    std::cout << cipher;
    return std::cout.good() ? 0 : Fail("cannot write the output");
}

int RunProfile(const std::vector<std::string>& args) {
    if (args.empty())
        return Fail("usage: spider-cli " + std::string(kUsage));
    EncryptionUtil::ConfiguredKey key = EncryptionUtil::LoadConfiguredKey();
    if (!key.error.empty())
        return Fail(key.error);
    if (!EncryptionUtil::UseKey(key.key))
        return Fail("the store pass phrase is not usable");
    if (args[0] == "show")
        return Show(args);
    if (args[0] == "decrypt")
        return Decrypt(args);
    if (args[0] == "encrypt")
        return Encrypt(args);
    return Fail("unknown profile command '" + args[0] + "'; usage: spider-cli " + kUsage);
}

}  // namespace

SPIDER_CLI_COMMAND("profile", kUsage, RunProfile);

}  // namespace Morvik::Spider::Tools::Cli
