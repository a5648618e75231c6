/*
 * Checks the record cipher, its Base64 text form and the lookup of its key. Encrypt puts a new
 * 16-byte vector before the AES-256-CBC blocks and writes both as one Base64 line; Decrypt
 * reverses this and gives no value for text it cannot use. The key is state shared by the whole
 * process, so the fixture drops it, installs a known one and drops it again after the test. The
 * openssl tool serves as the second implementation in both directions.
 */
#include "persistence/encryption_util.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/log.h"
#include "engine/resources.h"
#include "test_support/temp_folder.h"

using ZUserData::EncryptionUtil;

namespace {

constexpr const char* kTestKey = "0123456789abcdefghijklmnopqrstuv";

class EncryptionUtilTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The variable overrides the configured key, so a value left in the developer's shell
        // would change the results.
        unsetenv(EncryptionUtil::kKeyEnvironmentVariable);
        EncryptionUtil::ResetKey();
        ASSERT_TRUE(EncryptionUtil::UseKey(kTestKey));
    }
    void TearDown() override {
        unsetenv(EncryptionUtil::kKeyEnvironmentVariable);
        EncryptionUtil::ResetKey();
        // Undoes the redirection made by the broken configuration test, so later tests find the
        // real content again.
        engine::Resources::SetContentRoot("");
    }
};

std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    // The unsigned type matters: a byte above 127 held in a signed char would give a negative
    // index into digits. The byte 0x41 becomes "41".
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

int RunShell(const std::string& command) {
    return std::system(command.c_str());
}

TEST_F(EncryptionUtilTest, RoundTripsTextsAroundTheBlockSize) {
    // Padding always adds at least one byte, so 15 bytes fill one block while 16 need a second.
    // The lengths lie on both sides of these edges, and 1000 covers many blocks.
    for (std::size_t length : {1u, 15u, 16u, 17u, 31u, 32u, 33u, 1000u}) {
        std::string text(length, 'x');
        text[0] = '{';
        std::string cipher = EncryptionUtil::Encrypt(text);
        ASSERT_FALSE(cipher.empty());
        EXPECT_EQ(EncryptionUtil::Decrypt(cipher), text) << "length " << length;
    }
    const std::string unicode = "{\"Name\":\"Zoë – 蜘蛛\"}";
    EXPECT_EQ(EncryptionUtil::Decrypt(EncryptionUtil::Encrypt(unicode)), unicode);
}

TEST_F(EncryptionUtilTest, EveryWriteDrawsAFreshVector) {
    const std::string text = "{\"Level\":3}";
    std::string first = EncryptionUtil::Encrypt(text);
    std::string second = EncryptionUtil::Encrypt(text);
    EXPECT_NE(first, second);
    auto firstBytes = EncryptionUtil::FromBase64(first);
    auto secondBytes = EncryptionUtil::FromBase64(second);
    ASSERT_TRUE(firstBytes && secondBytes);
    // Different texts alone would not show where they differ, so the leading 16 bytes, the vector,
    // are compared by themselves.
    EXPECT_NE(std::string(firstBytes->begin(), firstBytes->begin() + 16),
              std::string(secondBytes->begin(), secondBytes->begin() + 16));
    EXPECT_EQ(EncryptionUtil::Decrypt(first), text);
    EXPECT_EQ(EncryptionUtil::Decrypt(second), text);
}

TEST_F(EncryptionUtilTest, FileTextIsOneBase64LineOfVectorAndWholeBlocks) {
    // 40 bytes become 64 with vector and padding, which Base64 turns into 88 characters, the last
    // two of them "=".
    std::string cipher = EncryptionUtil::Encrypt(std::string(40, 'a'));
    EXPECT_EQ(cipher.find_first_not_of(
                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    auto bytes = EncryptionUtil::FromBase64(cipher);
    ASSERT_TRUE(bytes);
    // 16 vector bytes, then 40 bytes padded to 48.
    EXPECT_EQ(bytes->size(), 16u + 48u);
}

TEST_F(EncryptionUtilTest, EmptyPlainTextIsAnArgumentError) {
    // Caught by hand because the message is checked too: it has to be the bare argument name.
    try {
        (void)EncryptionUtil::Encrypt("");
        FAIL() << "no error";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "plainText");
    }
}

// The file format against an independent implementation: the openssl command-line tool.
TEST_F(EncryptionUtilTest, ReadsWhatTheOpensslToolEnciphers) {
    test_support::TempFolder folder;
    const std::string plain = folder.Path() + "/plain";
    const std::string iv = folder.Path() + "/iv";
    const std::string cipher = folder.Path() + "/cipher";
    const std::string file = folder.Path() + "/file";
    const std::string text = "{\"TotalTrophy\":4,\"Name\":\"Zoë\"}";
    WriteFile(plain, text);
    const std::string ivHex = "00112233445566778899aabbccddeeff";
    // The explicit length is needed because the first byte is zero; without it the string would
    // end there and be empty. These bytes must stay equal to ivHex, which openssl receives as
    // text.
    WriteFile(iv,
              std::string("\x00\x11\x22\x33\x44\x55\x66\x77\x88\x99\xaa\xbb\xcc\xdd\xee\xff", 16));
    ASSERT_EQ(RunShell("openssl enc -aes-256-cbc -K " + Hex(kTestKey) + " -iv " + ivHex + " -in " +
                       plain + " -out " + cipher),
              0);
    // The vector goes first, as Decrypt expects, and -w0 keeps base64 from breaking the line after
    // 76 characters.
    ASSERT_EQ(RunShell("cat " + iv + " " + cipher + " | base64 -w0 > " + file), 0);

    EXPECT_EQ(EncryptionUtil::Decrypt(ReadFile(file)), text);
}

TEST_F(EncryptionUtilTest, OpensslToolReadsWhatItEnciphers) {
    test_support::TempFolder folder;
    const std::string file = folder.Path() + "/file";
    const std::string bytes = folder.Path() + "/bytes";
    const std::string text = "{\"Level\":12,\"ListThemeSeen\":[0,1,2]}";
    WriteFile(file, EncryptionUtil::Encrypt(text));

    ASSERT_EQ(RunShell("base64 -d " + file + " > " + bytes), 0);
    std::string all = ReadFile(bytes);
    ASSERT_GT(all.size(), 16u);
    const std::string ivHex = Hex(all.substr(0, 16));
    // tail counts from one, so +17 skips the 16 vector bytes, which openssl gets through -iv
    // instead.
    ASSERT_EQ(RunShell("tail -c +17 " + bytes + " | openssl enc -d -aes-256-cbc -K " +
                       Hex(kTestKey) + " -iv " + ivHex + " > " + folder.Path() + "/plain"),
              0);
    EXPECT_EQ(ReadFile(folder.Path() + "/plain"), text);
}

TEST_F(EncryptionUtilTest, DecryptGivesNothingForDamagedText) {
    const std::string good = EncryptionUtil::Encrypt("{\"Counter\":1}");
    auto bytes = *EncryptionUtil::FromBase64(good);
    // The 13-byte text makes 16 vector bytes and one block of 16. Dropping 5 of the 32 leaves
    // valid Base64 with 11 bytes after the vector, which is no whole block.
    std::string oddLength = EncryptionUtil::ToBase64(bytes.data(), bytes.size() - 5);
    std::string vectorOnly = EncryptionUtil::ToBase64(bytes.data(), 16);
    // The good text has 44 characters. Cutting three leaves 41 and a leading "x" makes 45; neither
    // is a multiple of four, so both fail as Base64 before any deciphering.
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"not Base64", "this is not base64!"},
        {"truncated Base64", good.substr(0, good.size() - 3)},
        {"not whole blocks", oddLength},
        {"vector only", vectorOnly},
        {"Base64 inside text", "x" + good},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(EncryptionUtil::Decrypt(c.text).has_value()) << c.name;
    }

    ASSERT_TRUE(EncryptionUtil::UseKey("vutsrqponmlkjihgfedcba9876543210"));
    // Wrongly deciphered bytes can end in valid padding by chance, roughly once in 256 tries. The
    // test therefore accepts garbage as well as no value, and rules out just the original text.
    auto underOtherKey = EncryptionUtil::Decrypt(good);
    EXPECT_NE(underOtherKey, std::optional<std::string>("{\"Counter\":1}")) << "wrong key";
}

TEST_F(EncryptionUtilTest, TrailingNewlineAndByteOrderMarkAreTolerated) {
    // The newline follows the Base64 text, while the byte order mark in the next check is inside
    // the enciphered text and has to be dropped after deciphering.
    EXPECT_EQ(EncryptionUtil::Decrypt(EncryptionUtil::Encrypt("{}") + "\n"), "{}");
    EXPECT_EQ(EncryptionUtil::Decrypt(EncryptionUtil::Encrypt("\xEF\xBB\xBF{}")), "{}");
}

TEST(Base64Test, MatchesTheStandardVectorsAndRefusesMalformedText) {
    struct Vector {
        const char* plain;
        const char* encoded;
    } vectors[] = {{"", ""},
                   {"f", "Zg=="},
                   {"fo", "Zm8="},
                   {"foo", "Zm9v"},
                   {"foob", "Zm9vYg=="},
                   {"fooba", "Zm9vYmE="},
                   {"foobar", "Zm9vYmFy"}};
    for (const Vector& v : vectors) {
        std::string plain = v.plain;
        EXPECT_EQ(EncryptionUtil::ToBase64(reinterpret_cast<const unsigned char*>(plain.data()),
                                           plain.size()),
                  v.encoded);
        // For the empty string just the encoding is checked; this test leaves open what decoding
        // it gives.
        if (plain.empty())
            continue;
        auto decoded = EncryptionUtil::FromBase64(v.encoded);
        ASSERT_TRUE(decoded) << v.encoded;
        EXPECT_EQ(std::string(decoded->begin(), decoded->end()), plain);
    }
    // Covers padding that is too short, data after padding, a lone character whose 6 bits make no
    // byte, line breaks and spaces, the URL alphabet's "-", padding without data and padding after
    // a complete group.
    for (const char* bad :
         {"Zg=", "Zg=a", "Z===", "Zm9v\nYmFy", "Zm9v YmFy", "Zm-v", "====", "Zm9v===="}) {
        EXPECT_FALSE(EncryptionUtil::FromBase64(bad).has_value()) << bad;
    }
}

TEST(StoreKeyTest, OnlyThirtyTwoPrintableAsciiCharactersAreAccepted) {
    EXPECT_EQ(EncryptionUtil::CheckKey(kTestKey), "");
    // In UTF-8 "é" takes two bytes, so that key is 32 bytes long, as is the one ending in a
    // newline. Both pass a length check and must be refused for their characters.
    struct Case {
        const char* name;
        std::string key;
    } cases[] = {
        {"empty", ""},
        {"31 characters", std::string(31, 'k')},
        {"33 characters", std::string(33, 'k')},
        {"non-ASCII", std::string(30, 'k') + "é"},
        {"control character", std::string(31, 'k') + "\n"},
    };
    for (const Case& c : cases) {
        std::string why = EncryptionUtil::CheckKey(c.key);
        EXPECT_FALSE(why.empty()) << c.name;
        // The message must not quote the refused key. The empty key is left out because a search
        // for an empty string succeeds in every text.
        if (!c.key.empty()) {
            EXPECT_EQ(why.find(c.key), std::string::npos) << "leaks " << c.name;
        }
    }
}

TEST_F(EncryptionUtilTest, ConfiguredKeyComesFromTheStoreConfiguration) {
    // The fixture has installed kTestKey, yet the configured one comes back: this call reads the
    // configuration and not the key in use.
    EncryptionUtil::ConfiguredKey configured = EncryptionUtil::LoadConfiguredKey();
    EXPECT_EQ(configured.error, "");
    EXPECT_EQ(configured.key, "qwopelmarsh_vexing_quietude_7781");
}

TEST_F(EncryptionUtilTest, EnvironmentOverridesTheConfiguredKeyAndIsChecked) {
    setenv(EncryptionUtil::kKeyEnvironmentVariable, kTestKey, 1);
    EXPECT_EQ(EncryptionUtil::LoadConfiguredKey().key, kTestKey);

    // A set but unusable variable is an error, with no fallback to the configuration file. The
    // message names the variable and leaves out its value.
    setenv(EncryptionUtil::kKeyEnvironmentVariable, "too-short-secret", 1);
    EncryptionUtil::ConfiguredKey configured = EncryptionUtil::LoadConfiguredKey();
    EXPECT_EQ(configured.key, "");
    EXPECT_NE(configured.error.find("SPIDER_STORE_KEY"), std::string::npos);
    EXPECT_EQ(configured.error.find("too-short-secret"), std::string::npos);
}

TEST_F(EncryptionUtilTest, BrokenStoreConfigurationIsReportedWithTheFileName) {
    test_support::TempFolder content;
    std::filesystem::create_directories(content.Path() + "/config");
    engine::Resources::SetContentRoot(content.Path());
    const std::string file = content.Path() + "/config/store.json";
    // In order: empty file, broken JSON, JSON that is no object, a key that is no string, a key of
    // the wrong length and an object without KEY.
    for (const char* text : {"", "{not json", "[1,2]", "{\"KEY\": 5}", "{\"KEY\": \"short\"}",
                             "{\"OTHER\": \"qwopelmarsh_vexing_quietude_7781\"}"}) {
        WriteFile(file, text);
        EncryptionUtil::ConfiguredKey configured = EncryptionUtil::LoadConfiguredKey();
        EXPECT_EQ(configured.key, "") << text;
        EXPECT_NE(configured.error.find("config/store.json"), std::string::npos) << text;
    }
    std::filesystem::remove(file);
    EXPECT_NE(EncryptionUtil::LoadConfiguredKey().error.find("missing"), std::string::npos);
}

TEST_F(EncryptionUtilTest, NoPassPhraseMeansNoCipherAndALogLine) {
    // The fixture's key has to go first, or Encrypt would use it and not look at the variable.
    EncryptionUtil::ResetKey();
    setenv(EncryptionUtil::kKeyEnvironmentVariable, "short", 1);
    engine::LogCapture log;
    EXPECT_EQ(EncryptionUtil::Encrypt("{}"), "");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SPIDER_STORE_KEY"));
    EXPECT_FALSE(EncryptionUtil::HasKey());
}

TEST(StoreKeyDeathTest, RequireKeyRefusesToStartWithAClearMessage) {
    // This style starts the test program afresh for the child instead of continuing a bare fork.
    // Key and variable are changed inside the statement, so the parent process keeps its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            EncryptionUtil::ResetKey();
            setenv("SPIDER_STORE_KEY", "not-32-characters", 1);
            EncryptionUtil::RequireKey();
        },
        ::testing::ExitedWithCode(EXIT_FAILURE), "cannot start.*exactly 32");
}

}  // namespace
