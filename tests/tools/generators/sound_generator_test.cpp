// The sound generator: one clip per TypeSound value, named as the enumeration names it, each a
// valid 16-bit mono 44100 Hz WAV file, normalised without clipping, short, and starting and
// ending on silence (no click); the output repeats byte for byte, and the committed clips are
// the current output.
#include "test_support/content_dir.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include "engine/log.h"
#include "test_support/temp_folder.h"
#include "tools/sound_generator/sound_library.h"
#include "tools/sound_generator/wav_file.h"

namespace Morvik::Spider::Tools::Sounds {
namespace {

namespace fs = std::filesystem;

// The environment variable wins whenever it is set, even to an empty string. std::getenv returns
// null when it is unset, and the test support folder is used then.
std::string ContentDir() {
    const char* dir = std::getenv("SPIDER_CONTENT_DIR");
    return dir != nullptr ? std::string(dir) : test_support::ContentDir();
}

// A file that cannot be opened gives an empty vector rather than an error, so two absent files
// would compare equal. Check for emptiness before relying on a match.
std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A name's position in the list is its expected type number: "deal_card" at index 5 must have type
// 5. Names are compared with case, so the capital in "card_to_Stockpile" counts.
TEST(SoundLibraryTest, HoldsOneClipPerTypeSoundInEnumerationOrder) {
    const std::vector<std::string> names = {"sfx_button_click",
                                            "bgm_ingame",
                                            "open_popup",
                                            "close_popup",
                                            "wrong_card",
                                            "deal_card",
                                            "card_to_foundation",
                                            "hint",
                                            "undo",
                                            "winning",
                                            "tap",
                                            "level_up",
                                            "unlock",
                                            "tap_card",
                                            "cinematic_win",
                                            "card_to_Stockpile"};
    const auto& recipes = SoundLibrary::Recipes();
    ASSERT_EQ(recipes.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(recipes[i].type, static_cast<int>(i));
        EXPECT_EQ(recipes[i].name, names[i]);
    }
}

// Peak level in decibels relative to 32767. A peak of 29204 gives 20 * log10(0.891), about -1.0.
// An all-zero clip gives minus infinity, which fails the "too quiet" limit below.
double PeakDbfs(const std::vector<std::int16_t>& samples) {
    int peak = 0;
    for (const std::int16_t s : samples)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    return 20 * std::log10(peak / 32767.0);
}

TEST(SoundLibraryTest, EveryClipIsAValidNormalisedShortWavFile) {
    for (const SoundRecipe& recipe : SoundLibrary::Recipes()) {
        const std::vector<std::int16_t> pcm = SoundLibrary::Render(recipe).ToPcm16();
        // Going through the encoder and back means the checks below see what a reader of the file
        // would get, not what the renderer held in memory.
        const auto clip = WavFile::Decode(WavFile::Encode(pcm, SoundBuffer::kSampleRate));
        ASSERT_TRUE(clip.has_value()) << recipe.name;
        EXPECT_EQ(clip->channels, 1);
        EXPECT_EQ(clip->sampleRate, 44100);
        EXPECT_EQ(clip->bitsPerSample, 16);
        EXPECT_EQ(clip->samples, pcm) << recipe.name;

        const double peak = PeakDbfs(clip->samples);
        // The window from -1.5 to -0.5 dB corresponds to peaks between about 27570 and 30934.
        EXPECT_GT(peak, -1.5) << recipe.name << " is too quiet";
        EXPECT_LT(peak, -0.5) << recipe.name << " is too loud";
        const bool clipped = std::any_of(clip->samples.begin(), clip->samples.end(),
                                         [](std::int16_t s) { return s >= 32767 || s <= -32767; });
        EXPECT_FALSE(clipped) << recipe.name;

        // With one channel, the sample count over the rate is the duration; the 0.5 second limit
        // is 22050 samples.
        const double seconds = static_cast<double>(clip->samples.size()) / 44100;
        // Effects answer a tap and must not outlast it; the fanfares and the music may be longer.
        const bool long_clip = recipe.name == "bgm_ingame" || recipe.name == "winning" ||
                               recipe.name == "cinematic_win" || recipe.name == "level_up" ||
                               recipe.name == "card_to_foundation" || recipe.name == "unlock";
        EXPECT_LE(seconds, long_clip ? (recipe.name == "bgm_ingame" ? 8.0 : 1.6) : 0.5)
            << recipe.name;
        if (recipe.name == "bgm_ingame") {
            // The loop point joins smoothly: last and first samples are neighbours in time.
            EXPECT_LT(std::abs(clip->samples.back() - clip->samples.front()), 2000);
        } else {
            // A level below 300 is under 1% of full scale and counts as silence.
            EXPECT_LT(std::abs(clip->samples.front()), 300) << recipe.name << " starts on a click";
            EXPECT_LT(std::abs(clip->samples.back()), 300) << recipe.name << " ends on a click";
        }
    }
}

// The frequency of a sine with the same ratio of slope to level as the clip: a rough measure
// of where its energy lies, enough to tell a soft sound from a hiss.
double Brightness(const std::vector<std::int16_t>& samples) {
    // Both sums are kept in double: neighbouring samples can differ by 65535, and that squared is
    // already too big for a 32-bit int.
    double level = 0, slope = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        level += double(samples[i]) * samples[i];
        const double d = double(samples[i]) - samples[i - 1];
        slope += d * d;
    }
    // The floor of 1.0 avoids dividing by zero, so a silent clip measures 0 Hz.
    const double ratio = std::sqrt(slope / std::max(level, 1.0));
    // Stepping one sample along a sine of frequency f scales its level by 2 * sin(pi * f / 44100),
    // and this inverts that. A ratio of 1 gives asin(0.5) = pi / 6, so 7350 Hz. The cap at 1.0
    // keeps asin within its domain.
    return 44100 / std::numbers::pi * std::asin(std::min(1.0, ratio / 2));
}

TEST(SoundLibraryTest, NoClipIsHarsh) {
    for (const SoundRecipe& recipe : SoundLibrary::Recipes()) {
        EXPECT_LT(Brightness(SoundLibrary::Render(recipe).ToPcm16()), 5000) << recipe.name;
    }
}

TEST(SoundLibraryTest, TwoRunsWriteIdenticalFilesAndTheCommittedClipsAreCurrent) {
    test_support::TempFolder first, second;
    ASSERT_TRUE(SoundLibrary::WriteAll(first.Path()));
    ASSERT_TRUE(SoundLibrary::WriteAll(second.Path()));
    for (const SoundRecipe& recipe : SoundLibrary::Recipes()) {
        const std::string file = "/" + recipe.name + ".wav";
        const auto bytes = ReadBytes(first.Path() + file);
        // Without this check, a clip missing from both folders would pass as two equal empty
        // reads.
        EXPECT_FALSE(bytes.empty()) << file;
        EXPECT_EQ(bytes, ReadBytes(second.Path() + file)) << file;
        EXPECT_EQ(bytes, ReadBytes(ContentDir() + "/sounds" + file))
            << file << ": run scripts/generate-assets.sh";
    }
}

// A regular file stands where a parent folder is needed, so creating the folder fails whatever the
// permissions of the user running the test.
TEST(SoundLibraryTest, UnwritableFolderIsReported) {
    test_support::TempFolder folder;
    std::ofstream(folder.Path() + "/file") << "not a folder";
    engine::LogCapture log;
    EXPECT_FALSE(SoundLibrary::WriteAll(folder.Path() + "/file/sounds"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot create folder"));
}

// One refusal case: the name becomes the test's suffix, the bytes go to the decoder, and the last
// field is a fragment its error message must contain.
struct DamagedWav {
    std::string name;
    std::vector<std::uint8_t> bytes;
    std::string logged;
};

// GoogleTest finds this by argument lookup and prints the case name instead of a dump of the
// struct's bytes.
void PrintTo(const DamagedWav& c, std::ostream* os) {
    *os << c.name;
}

// Four samples make 8 data bytes; after the usual 44-byte header the file is 52 bytes long.
std::vector<std::uint8_t> GoodWav() {
    return WavFile::Encode({0, 100, -100, 0}, 44100);
}

// Changes one byte and keeps the length, so the declared sizes elsewhere still agree. The offset
// is not checked and must lie inside the file.
std::vector<std::uint8_t> Patched(std::size_t at, std::uint8_t value) {
    auto bytes = GoodWav();
    bytes[at] = value;
    return bytes;
}

// The header keeps declaring the full length: cutting to 46 bytes leaves two of the eight data
// bytes.
std::vector<std::uint8_t> Truncated(std::size_t size) {
    auto bytes = GoodWav();
    bytes.resize(size);
    return bytes;
}

class WavDecodeTest : public testing::TestWithParam<DamagedWav> {};

TEST_P(WavDecodeTest, DamagedFileIsRefusedWithAReason) {
    engine::LogCapture log;
    EXPECT_FALSE(WavFile::Decode(GetParam().bytes).has_value());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, GetParam().logged)) << GetParam().name;
}

// Offsets follow the usual WAV header: 20 holds the format tag, 34 the bits per sample, and 40 to
// 43 the little-endian data size. Setting byte 43 to 0x7F turns a size of 8 into 0x7F000008, far
// beyond the file.
INSTANTIATE_TEST_SUITE_P(
    Damage, WavDecodeTest,
    testing::Values(DamagedWav{"Empty", {}, "no RIFF/WAVE header"},
                    DamagedWav{"NotRiff", Patched(0, 'X'), "no RIFF/WAVE header"},
                    DamagedWav{"Truncated", Truncated(46), "RIFF size"},
                    DamagedWav{"Compressed", Patched(20, 3), "not PCM"},
                    DamagedWav{"EightBit", Patched(34, 8), "not 16 bits"},
                    DamagedWav{"ChunkPastTheEnd", Patched(43, 0x7F), "past the end"}),
    [](const testing::TestParamInfo<DamagedWav>& info) { return info.param.name; });

// Shows that the base file itself decodes, so the refusals above come from the damage done to it.
TEST(WavDecodeTest, GoodFileRoundTrips) {
    const auto clip = WavFile::Decode(GoodWav());
    ASSERT_TRUE(clip.has_value());
    EXPECT_EQ(clip->samples, (std::vector<std::int16_t>{0, 100, -100, 0}));
}

}  // namespace
}  // namespace Morvik::Spider::Tools::Sounds
