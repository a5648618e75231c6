// spider-cli profile, run as the support tool is run: a separate process on real files.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "config/file_paths.h"
#include "persistence/encryption_util.h"
#include "persistence/local_persistent_service.h"
#include "persistence/profile_data.h"
#include "test_support/temp_folder.h"

using Morvik::Spider::Data::ProfileData;
using Morvik::Spider::Utils::FilePaths;
using ZUserData::EncryptionUtil;

namespace {

// Result of one run. The status stays -1 if the process could not be started or did not exit
// normally, which differs from the 0 and 1 the tests expect.
struct Outcome {
    int status = -1;
    std::string out;  // standard output and standard error together
};

Outcome RunCli(const std::string& arguments, const std::string& environment = "") {
    // The environment text stands before the program name, so the shell sets the variable for this
    // one command and the test process keeps its own. Redirecting standard error lets the tests
    // check messages and output in one string.
    const std::string command =
        environment + " " + SPIDER_CLI_PATH + " profile " + arguments + " 2>&1";
    Outcome outcome;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return outcome;
    char buffer[4096];
    std::size_t got = 0;
    // Reads until the end of the output before closing, so a long profile cannot block the child
    // on a full pipe.
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        outcome.out.append(buffer, got);
    int status = ::pclose(pipe);
    // pclose returns a wait status and not the exit code, which has to be extracted. A child ended
    // by a signal gives -1.
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

class ProfileCliTest : public ::testing::Test {
  protected:
    void SetUp() override {
        unsetenv(EncryptionUtil::kKeyEnvironmentVariable);
        EncryptionUtil::ResetKey();
        // The child inherits the cleared variable, so both processes look for their key under the
        // same conditions and can read each other's files.
        ASSERT_TRUE(EncryptionUtil::EnsureKey());
    }
    test_support::TempFolder folder_;
};

TEST_F(ProfileCliTest, ShowPrintsTheDecipheredProfileOfTheDataFolder) {
    // The name is joined without a separator, so the constant has to bring its own leading slash.
    // The path must be the one the tool derives from --data-dir.
    ZUserData::LocalPersistentService<ProfileData> store(folder_.Path() + FilePaths::kProfileName,
                                                         true, "");
    store.Load();
    store.Get().Level = 17;
    store.Get().DeskDataJson = "{\"CardStock\":{}}";
    ASSERT_TRUE(store.Save());

    Outcome shown = RunCli("show --data-dir " + folder_.Path());
    EXPECT_EQ(shown.status, 0) << shown.out;
    EXPECT_EQ(shown.out, store.ToRaw() + "\n");
}

TEST_F(ProfileCliTest, ShowWithoutAProfileFailsAndCreatesNothing) {
    const std::string missing = folder_.Path() + "/nobody";
    Outcome shown = RunCli("show --data-dir " + missing);
    EXPECT_EQ(shown.status, 1);
    EXPECT_NE(shown.out.find("no such file"), std::string::npos) << shown.out;
    // Looking at a profile must not create even the folder.
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(ProfileCliTest, EncryptWritesARecordFileTheStoreAndDecryptRead) {
    const std::string json = folder_.Path() + "/profile.json";
    WriteFile(json, "{\n  \"Level\": 8,\n  \"ListThemeSeen\": [1, 2]\n}\n");
    Outcome enciphered = RunCli("encrypt " + json);
    ASSERT_EQ(enciphered.status, 0) << enciphered.out;
    // The output has no closing newline, so it can be redirected into a file and used as a record
    // unchanged.
    EXPECT_EQ(enciphered.out.find('\n'), std::string::npos);
    const std::string record = folder_.Path() + "/record";
    WriteFile(record, enciphered.out);

    ZUserData::LocalPersistentService<ProfileData> store(record, true, "");
    EXPECT_EQ(store.Load(), ZUserData::LoadSource::MainFile);
    EXPECT_EQ(store.Get().Level, 8);

    Outcome deciphered = RunCli("decrypt " + record);
    EXPECT_EQ(deciphered.status, 0);
    // The indented input comes back compact and with just its two fields: encrypt adds no
    // defaults, and the Load above did not rewrite the file.
    EXPECT_EQ(deciphered.out, "{\"Level\":8,\"ListThemeSeen\":[1,2]}\n");
}

TEST_F(ProfileCliTest, BadInputGivesAOneLineMessageAndAFailureStatus) {
    const std::string damaged = folder_.Path() + "/damaged";
    WriteFile(damaged, "not a record at all");
    const std::string notJson = folder_.Path() + "/not.json";
    WriteFile(notJson, "{\"Level\":");
    const std::string sound = folder_.Path() + "/sound";
    // Enciphered with the key of this process, so the two cases that use it fail solely because of
    // the variable they set.
    WriteFile(sound, EncryptionUtil::Encrypt("{\"Level\":2}"));
    struct Case {
        const char* name;
        std::string arguments;
        std::string environment;
        const char* message;
    } cases[] = {
        {"damaged record", "decrypt " + damaged, "", "cannot be deciphered"},
        {"missing file", "decrypt " + folder_.Path() + "/none", "", "no such file"},
        {"not JSON", "encrypt " + notJson, "", "is not a record"},
        {"wrong key", "decrypt " + sound, "SPIDER_STORE_KEY=vutsrqponmlkjihgfedcba9876543210",
         "cannot be deciphered"},
        {"unusable key", "decrypt " + sound, "SPIDER_STORE_KEY=short", "SPIDER_STORE_KEY"},
        {"unknown command", "erase", "", "unknown profile command"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome outcome = RunCli(c.arguments, c.environment);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_NE(outcome.out.find(c.message), std::string::npos) << outcome.out;
        // The first newline must also be the last character, which means exactly one line. An
        // empty output fails the message check above.
        EXPECT_EQ(outcome.out.find('\n'), outcome.out.size() - 1) << outcome.out;
    }
    // A failed decrypt leaves its input as it was; unlike the store, the tool moves nothing aside.
    EXPECT_EQ(ReadFile(damaged), "not a record at all");
}

}  // namespace
