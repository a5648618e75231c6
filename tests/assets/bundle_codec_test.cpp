// The byte-level pieces of the bundle transport: scrambling, LZMA, hashes, the container, names.
#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>

#include "asset_world.h"
#include "assets/bundle_codec.h"
#include "assets/bundle_file.h"
#include "assets/content_hash.h"

using namespace asset_test;

namespace {

// The values wrap after 255, so byte 256 is 0 again. Each byte differs from its neighbours, which
// makes a shifted or altered byte show up.
std::vector<std::uint8_t> Sequence(std::size_t n) {
    std::vector<std::uint8_t> data(n);
    std::iota(data.begin(), data.end(), std::uint8_t{0});
    return data;
}

TEST(Crypt, TwiceWithTheSameKeyRestoresTheData) {
    const auto original = Sequence(3000);
    auto data = original;
    BundleCodec::Crypt(data, "card/3");
    // Guards against a Crypt that does nothing, which would pass the round trip as well.
    EXPECT_NE(data, original);
    BundleCodec::Crypt(data, "card/3");
    EXPECT_EQ(data, original);
}

// The three cases each let a different bound win: 4 bytes of data under a 17-character key, a
// 3-character key over 100 bytes, and the fixed limit when data and key are both long.
TEST(Crypt, TouchesAtMostTheShortestOfDataKeyAndLimit) {
    struct Case {
        std::size_t dataSize;
        std::string key;
        std::size_t changedLimit;
    };
    // Longer than the 4000 bytes of data it is used on, so neither the end of the key nor a repeat
    // of it can explain where the change stops.
    const std::string longKey(5000, 'k');
    for (const Case& c : {Case{4, "a-much-longer-key", 4}, Case{100, "abc", 3},
                          Case{4000, longKey, BundleCodec::kMaxCryptBytes}}) {
        const auto original = Sequence(c.dataSize);
        auto data = original;
        BundleCodec::Crypt(data, c.key);
        for (std::size_t i = 0; i < data.size(); ++i) {
            if (i < c.changedLimit) {
                // Byte i is combined with key character i by XOR, which is why a second pass
                // undoes the first. With "abc", bytes 0, 1, 2 become 97, 99, 97, and byte 3 stays
                // 3 because the key does not start over.
                EXPECT_EQ(data[i], original[i] ^ static_cast<std::uint8_t>(c.key[i])) << i;
            } else {
                EXPECT_EQ(data[i], original[i]) << "byte " << i << " of " << c.dataSize;
            }
        }
    }
}

TEST(Crypt, EmptyKeyChangesNothingAndSlashesKeyLikeDashes) {
    auto data = Sequence(16);
    BundleCodec::Crypt(data, "");
    EXPECT_EQ(data, Sequence(16));
    // Both kinds of slash in the key count as '-', so one bundle name gives one result whichever
    // separator it is written with. At index 2 the byte becomes 2 ^ 45 = 47 in each of the three
    // buffers.
    auto slash = Sequence(16), backslash = Sequence(16), dash = Sequence(16);
    BundleCodec::Crypt(slash, "bg/bg3");
    BundleCodec::Crypt(backslash, "bg\\bg3");
    BundleCodec::Crypt(dash, "bg-bg3");
    EXPECT_EQ(slash, dash);
    EXPECT_EQ(backslash, dash);
}

class LzmaTest : public ::testing::Test {
  protected:
    std::string Path(const std::string& name) const { return temp_.Path() + "/" + name; }
    test_support::TempFolder temp_;
};

TEST_F(LzmaTest, CompressThenDecompressGivesTheSameFile) {
    std::string text;
    // Only 97 different lines are repeated over 20000, so the text compresses well and the check
    // for less than a quarter of its size has plenty of room.
    for (int i = 0; i < 20000; ++i)
        text += "line " + std::to_string(i % 97) + "\n";
    WriteText(Path("in"), text);
    std::string error;
    ASSERT_TRUE(BundleCodec::Compress(Path("in"), Path("in.xz"), error)) << error;
    EXPECT_LT(fs::file_size(Path("in.xz")), text.size() / 4);
    ASSERT_TRUE(BundleCodec::DeCompress(Path("in.xz"), Path("out"), error)) << error;
    EXPECT_EQ(ReadText(Path("out")), text);
}

TEST_F(LzmaTest, OutputAboveTheBoundIsRefusedAndLeavesNoFile) {
    // 1 MiB of zeros packs into a very small stream, so the bound has to be applied to the output
    // as it grows; the size of the input gives no warning.
    WriteText(Path("zeros"), std::string(1 << 20, '\0'));
    std::string error;
    ASSERT_TRUE(BundleCodec::Compress(Path("zeros"), Path("zeros.xz"), error));
    EXPECT_FALSE(BundleCodec::DeCompress(Path("zeros.xz"), Path("out"), error, 4096));
    EXPECT_NE(error.find("bound"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(Path("out")));
    // The name with ".part" is checked too, so a refused stream may not leave half-written output
    // behind either.
    EXPECT_FALSE(fs::exists(Path("out.part")));
}

TEST_F(LzmaTest, CutOffOrForeignStreamIsRefused) {
    WriteText(Path("text"), std::string(50000, 'x') + "end");
    std::string error;
    ASSERT_TRUE(BundleCodec::Compress(Path("text"), Path("text.xz"), error));
    const std::string whole = ReadText(Path("text.xz"));
    // Half of a valid stream starts correctly and then ends too early, while the foreign text is
    // wrong from its first byte. Both must fail without leaving an output file.
    WriteText(Path("cut.xz"), whole.substr(0, whole.size() / 2));
    WriteText(Path("foreign.xz"), "this is not an xz stream at all");
    for (const char* name : {"cut.xz", "foreign.xz"}) {
        EXPECT_FALSE(BundleCodec::DeCompress(Path(name), Path("out"), error)) << name;
        EXPECT_FALSE(fs::exists(Path("out"))) << name;
    }
}

// SHA-256 gives 32 bytes; the first 16 are kept, which print as 32 hex digits.
TEST(Hash128Test, IsTheFirstHalfOfSha256AndParsesBack) {
    const std::string abc = "abc";
    const auto hash = Hash128::Of({reinterpret_cast<const std::uint8_t*>(abc.data()), abc.size()});
    // SHA-256("abc") = ba7816bf8f01cfea414140de5dae2223 b00361a3...
    EXPECT_EQ(hash.ToString(), "ba7816bf8f01cfea414140de5dae2223");
    // Parsing accepts upper case although ToString writes lower case.
    EXPECT_EQ(Hash128::Parse("BA7816BF8F01CFEA414140DE5DAE2223"), hash);
    // In turn: nothing at all, 8 digits, 32 characters ending in a 'g', and 33 digits. Only
    // exactly 32 hex digits parse.
    for (const char* bad :
         {"", "ba7816bf", "ba7816bf8f01cfea414140de5dae222g", "ba7816bf8f01cfea414140de5dae22234"})
        EXPECT_FALSE(Hash128::Parse(bad)) << bad;
}

// The name "3" is used for two assets of different kinds, so a lookup needs both the name and the
// kind to tell them apart.
BundleFile SampleBundle() {
    BundleFile bundle;
    bundle.Add("3", BundleAssetKind::Picture, Sequence(300));
    bundle.Add("3", BundleAssetKind::AtlasTable, {'{', '}'});
    bundle.Add("notes", BundleAssetKind::Text, {'h', 'i'});
    return bundle;
}

TEST(BundleFileTest, SerialisesDeterministicallyAndParsesBack) {
    const auto bytes = SampleBundle().Serialise();
    // Equal content must give equal bytes, because bundles are identified by a hash of their
    // bytes.
    EXPECT_EQ(bytes, SampleBundle().Serialise());
    std::string error;
    const auto parsed = BundleFile::Parse(bytes, error);
    ASSERT_TRUE(parsed) << error;
    ASSERT_EQ(parsed->Assets().size(), 3u);
    EXPECT_EQ(parsed->Find("3", BundleAssetKind::Picture)->data, Sequence(300));
    EXPECT_EQ(parsed->Find("3", BundleAssetKind::AtlasTable)->data.size(), 2u);
    EXPECT_EQ(parsed->First(BundleAssetKind::Text)->name, "notes");
    EXPECT_EQ(parsed->Find("4", BundleAssetKind::Picture), nullptr);
}

TEST(BundleFileTest, DamagedContainersAreRefusedWithAReason) {
    const auto good = SampleBundle().Serialise();
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    auto flipped = good;
    // Flips a single bit near the end; the total size and the leading bytes stay as they were, so
    // checking only those would let it through.
    flipped[good.size() - 10] ^= 0x40;
    auto badMagic = good;
    badMagic[0] = 'X';
    auto longer = good;
    // A complete container followed by one extra byte is refused too, so Parse has to account for
    // the whole input.
    longer.push_back(0);
    const std::vector<Case> cases = {
        {"empty", {}},
        {"cut off", std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() / 2)},
        {"one byte changed", flipped},
        {"bad magic", badMagic},
        {"stray byte", longer},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(BundleFile::Parse(c.bytes, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

// The transport suffix is ".c" for encrypted, ".r" for recompressed and ".z" for both, and it goes
// before the query. The cache suffix reflects encryption alone: in LZMA_RECOMPRESS, card/3 is
// addressed as lzma/Linux/card/3.r?v=1 but its cache file has no extension.
TEST(BundleNaming, FollowsTheModeForFoldersExtensionsAndCache) {
    struct Case {
        R2_BundleMode mode;
        const char* folder;
        const char* transport;
        const char* cache;
    };
    test_support::TempFolder data;
    engine::DataFolder::SetPath(data.Path());
    for (const Case& c : {Case{R2_BundleMode::UNC, "unc", "", ""},
                          Case{R2_BundleMode::LZ4_ENCRYPT, "lz4", ".c", ".c"},
                          Case{R2_BundleMode::LZMA_RECOMPRESS, "lzma", ".r", ""},
                          Case{R2_BundleMode::UNC_ENCRYPT_RECOMPRESS, "unc", ".z", ".c"}}) {
        R2_AssetBundle::SetMode(c.mode);
        EXPECT_EQ(R2_AssetBundle::SubFolder(), c.folder);
        EXPECT_EQ(
            R2_AssetBundle::BundleAddress("http://host/ab/", "card/3", "?v=1"),
            std::string("http://host/ab/") + c.folder + "/Linux/card/3" + c.transport + "?v=1");
        const auto hash = *Hash128::Parse("00112233445566778899aabbccddeeff");
        EXPECT_EQ(R2_AssetBundle::CachePath(hash),
                  data.Path() + "/r2_bundle_cache/00112233445566778899aabbccddeeff" + c.cache);
    }
    // The mode and the data path are process-wide, so they are set back for the tests that run
    // after this one.
    R2_AssetBundle::SetMode(R2_BundleMode::UNC);
    engine::DataFolder::SetPath("");
}

}  // namespace
