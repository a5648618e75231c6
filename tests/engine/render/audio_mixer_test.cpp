/*
 * Builds small WAV files and constant clips in memory, decodes and mixes them, and compares the
 * resulting numbers. Decoded clips hold interleaved stereo floats and the mixer writes interleaved
 * 16-bit stereo, so the left sample of frame n is at index 2 * n. Time in the mixer moves only
 * when Mix is called, which makes the exact frame where a voice ends testable. The last test goes
 * through the shared Audio front end, with clips loaded from a temporary content folder.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "test_support/temp_folder.h"

namespace engine {
namespace {

// A RIFF WAVE file with the given format fields and raw sample bytes.
std::vector<std::uint8_t> Wav(int encoding, int channels, int rate, int bits,
                              const std::vector<std::uint8_t>& samples) {
    std::vector<std::uint8_t> out;
    // WAVE numbers are little-endian, lowest byte first: 0x01020304 is written as 04 03 02 01.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(t[i]));
    };
    tag("RIFF");
    // The RIFF size counts what follows this field: 4 for the WAVE tag, 8 for the empty LIST
    // chunk, 8 + 16 for the format chunk and 8 for the data header, then the samples.
    u32(static_cast<std::uint32_t>(4 + 8 + 16 + 8 + 8 + samples.size()));
    tag("WAVE");
    tag("LIST");  // a chunk the reader must skip
    u32(0);
    tag("fmt ");
    u32(16);
    u16(static_cast<std::uint16_t>(encoding));
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(rate));
    // Bytes per second, then bytes per frame: 16-bit stereo at 44100 gives 176400 and 4.
    u32(static_cast<std::uint32_t>(rate * channels * bits / 8));
    u16(static_cast<std::uint16_t>(channels * bits / 8));
    u16(static_cast<std::uint16_t>(bits));
    tag("data");
    u32(static_cast<std::uint32_t>(samples.size()));
    out.insert(out.end(), samples.begin(), samples.end());
    return out;
}

// Splits each sample into low and high byte; -32768 becomes 00 80.
std::vector<std::uint8_t> Pcm16(const std::vector<std::int16_t>& values) {
    std::vector<std::uint8_t> bytes;
    for (std::int16_t v : values) {
        bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    }
    return bytes;
}

// A clip holding the same value on both sides for `frames` frames.
std::shared_ptr<const AudioClip> Constant(float value, std::size_t frames, int rate = 48000,
                                          const char* name = "constant") {
    return AudioClip::FromSamples(name, rate, std::vector<float>(frames * 2, value));
}

// Advances the mixer by the given number of frames, so successive calls continue where the last
// one stopped.
std::vector<std::int16_t> MixFrames(AudioMixer& mixer, std::size_t frames) {
    std::vector<std::int16_t> out(frames * 2);
    mixer.Mix(out.data(), frames);
    return out;
}

TEST(AudioClip, DecodesTheCommonSampleFormats) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> file;
        float left, right;  // first frame
    };
    float f = -0.25f;
    std::vector<std::uint8_t> floatBytes(4);
    std::memcpy(floatBytes.data(), &f, 4);
    // Each format is scaled to the range -1 to 1. 8-bit samples are unsigned around 128, so 192
    // gives 64 / 128 = 0.5. The 24-bit bytes form 0xC00000, which is negative, and give -0.5. Mono
    // values appear on both sides.
    const Case cases[] = {
        {"8-bit mono", Wav(1, 1, 22050, 8, {192, 64}), 0.5f, 0.5f},
        {"16-bit stereo", Wav(1, 2, 44100, 16, Pcm16({16384, -32768})), 0.5f, -1.0f},
        {"24-bit mono", Wav(1, 1, 48000, 24, {0x00, 0x00, 0xC0}), -0.5f, -0.5f},
        {"float mono", Wav(3, 1, 48000, 32, floatBytes), -0.25f, -0.25f},
    };
    for (const Case& c : cases) {
        std::shared_ptr<const AudioClip> clip = AudioClip::FromWav(c.file, c.what);
        ASSERT_TRUE(clip) << c.what;
        EXPECT_NEAR(clip->Samples()[0], c.left, 1e-3) << c.what;
        EXPECT_NEAR(clip->Samples()[1], c.right, 1e-3) << c.what;
    }
    std::shared_ptr<const AudioClip> clip = AudioClip::FromWav(cases[0].file, "rate");
    EXPECT_EQ(clip->SampleRate(), 22050);
    EXPECT_EQ(clip->Frames(), 2u);
}

TEST(AudioClip, DamagedFilesAreLoggedAndGiveNothing) {
    std::vector<std::uint8_t> good = Wav(1, 1, 44100, 16, Pcm16({1, 2, 3}));
    struct Case {
        const char* what;
        std::vector<std::uint8_t> file;
    };
    // The first 20 bytes hold the RIFF header (12) and the empty LIST chunk (8), so the file ends
    // just before its format chunk.
    std::vector<std::uint8_t> noFormat(good.begin(), good.begin() + 20);
    const Case cases[] = {
        {"not-riff", {'O', 'g', 'g', 'S', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
        {"cut-before-format", noFormat},
        {"adpcm", Wav(2, 1, 44100, 4, {0, 0})},
        {"surround", Wav(1, 6, 44100, 16, Pcm16({0, 0, 0, 0, 0, 0}))},
        {"12-bit", Wav(1, 1, 44100, 12, {0, 0})},
        {"zero-rate", Wav(1, 1, 0, 16, Pcm16({0}))},
    };
    // The case name is passed as the clip name, and the error must contain it so that a bad file
    // can be found from the log.
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_FALSE(AudioClip::FromWav(c.file, c.what)) << c.what;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.what)) << c.what;
    }
}

TEST(AudioClip, ATruncatedDataChunkKeepsTheWholeFrames) {
    std::vector<std::uint8_t> file = Wav(1, 2, 44100, 16, Pcm16({100, 200, 300, 400}));
    // Two frames of 4 bytes shrink to 5 bytes while the header still announces 8. One whole frame
    // is kept and the odd byte is dropped.
    file.resize(file.size() - 3);  // the last frame is cut in half
    std::shared_ptr<const AudioClip> clip = AudioClip::FromWav(file, "cut");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Frames(), 1u);
}

TEST(AudioMixer, OverlappingVoicesAddUpAndEndOnTheirOwn) {
    AudioMixer mixer(48000);
    int channel = mixer.AddChannel();
    (void)mixer.Play(channel, Constant(0.25f, 4), 1, false);
    (void)mixer.Play(channel, Constant(0.25f, 2), 1, false);
    std::vector<std::int16_t> out = MixFrames(mixer, 6);
    // 0.25 + 0.25 is half of full scale, about 16384. The two-frame voice is over by frame 2,
    // which leaves 0.25, about 8192.
    EXPECT_NEAR(out[0], 16384, 2) << "both voices";
    EXPECT_NEAR(out[4 * 1], 8192, 2) << "frame 2: only the longer one";
    EXPECT_EQ(out[4 * 2], 0) << "frame 4: both have ended";
    EXPECT_EQ(mixer.VoiceCount(), 0u);
}

TEST(AudioMixer, LoudVoicesSaturateInsteadOfWrapping) {
    AudioMixer mixer(48000);
    int channel = mixer.AddChannel();
    for (int i = 0; i < 3; ++i)
        (void)mixer.Play(channel, Constant(0.9f, 8), 1, false);
    (void)mixer.Play(channel, Constant(-0.9f, 8, 48000), 0, false);
    std::vector<std::int16_t> out = MixFrames(mixer, 1);
    // Three voices sum to 2.7, which is limited to 1. The fourth plays at volume 0 and takes
    // nothing away.
    EXPECT_EQ(out[0], 32767);
    (void)mixer.Play(channel, Constant(-1.0f, 8), 5, false);
    // A gain of 5 turns -1 into -5, and with the 2.7 still playing the sum is -2.3, limited to -1.
    // Full scale is 32767 both ways, so the lowest output is -32767 and not -32768.
    EXPECT_EQ(MixFrames(mixer, 1)[0], -32767);
}

TEST(AudioMixer, VolumeScalesAndMuteSilencesWithoutStopping) {
    AudioMixer mixer(48000);
    int effects = mixer.AddChannel();
    int music = mixer.AddChannel();
    (void)mixer.Play(effects, Constant(0.5f, 4), 0.5f, false);
    (void)mixer.Play(music, Constant(0.1f, 4), 1, false);
    mixer.SetChannelVolume(effects, 0.5f);
    // The clip's value, the voice's volume and the channel's volume multiply: 0.5 * 0.5 * 0.5 =
    // 0.125. The music channel keeps its full 0.1.
    EXPECT_NEAR(MixFrames(mixer, 1)[0], (0.125 + 0.1) * 32767, 2);

    mixer.SetChannelMuted(effects, true);
    EXPECT_NEAR(MixFrames(mixer, 1)[0], 0.1 * 32767, 2);
    EXPECT_TRUE(mixer.IsChannelPlaying(effects)) << "a muted voice keeps its place in time";
    mixer.SetChannelMuted(effects, false);
    // One frame was mixed before the mute and one during it, so these two are the last of the
    // clip's four. Index 2 is the left side of the final frame.
    EXPECT_NEAR(MixFrames(mixer, 2)[2], (0.125 + 0.1) * 32767, 2);
    EXPECT_FALSE(mixer.IsChannelPlaying(effects))
        << "it ends on time, as if it had never been muted";
}

TEST(AudioMixer, AClipAtAnotherRateKeepsItsDuration) {
    AudioMixer mixer(48000);
    int channel = mixer.AddChannel();
    // At half the output rate each clip frame covers two output frames, so the voice must survive
    // frame 199 and end with frame 200.
    AudioMixer::VoiceId voice = mixer.Play(channel, Constant(0.5f, 100, 24000), 1, false);
    (void)MixFrames(mixer, 199);
    EXPECT_TRUE(mixer.IsPlaying(voice));
    (void)MixFrames(mixer, 1);
    EXPECT_FALSE(mixer.IsPlaying(voice)) << "100 frames at 24 kHz last 200 frames at 48 kHz";
}

TEST(AudioMixer, ALoopingVoiceWrapsAround) {
    AudioMixer mixer(48000);
    int channel = mixer.AddChannel();
    // Three stereo frames with different values, so a wrap to the wrong frame shows. Output frames
    // 3 and 6 must both repeat frame 0.
    std::vector<float> ramp{0.1f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f};
    AudioMixer::VoiceId voice =
        mixer.Play(channel, AudioClip::FromSamples("ramp", 48000, ramp), 1, true);
    std::vector<std::int16_t> out = MixFrames(mixer, 7);
    EXPECT_NEAR(out[2 * 3], out[0], 1);
    EXPECT_NEAR(out[2 * 6], out[0], 1);
    EXPECT_TRUE(mixer.IsPlaying(voice));
    mixer.Stop(voice);
    EXPECT_FALSE(mixer.IsPlaying(voice));
}

TEST(AudioSource, OneShotsOverlapAndPlayReplaces) {
    AudioMixer mixer(48000);
    AudioSource source(mixer);
    source.PlayOneShot(Constant(0.1f, 10, 48000, "a"));
    source.PlayOneShot(Constant(0.1f, 10, 48000, "b"));
    EXPECT_EQ(mixer.VoiceCount(), 2u);
    EXPECT_EQ(source.Clip()->Name(), "b");
    // Play ends both one-shots still running on this source before it starts its own clip, which
    // is why the count drops from two to one.
    source.Play(Constant(0.1f, 10, 48000, "c"));
    EXPECT_EQ(mixer.VoiceCount(), 1u);
    source.PlayOneShot(nullptr);
    EXPECT_EQ(mixer.VoiceCount(), 1u) << "a missing clip plays nothing";
    // The null clip leaves the remembered clip as it was.
    EXPECT_EQ(source.Clip()->Name(), "c");
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
}

TEST(Audio, AMissingClipIsLoggedOnceAndPlaysAsSilence) {
    test_support::TempFolder content;
    Resources::SetContentRoot(content.Path());
    std::filesystem::create_directories(content.Path() + "/Sounds");
    std::vector<std::uint8_t> wav = Wav(1, 1, 44100, 16, Pcm16({1000, 2000}));
    std::ofstream(content.Path() + "/Sounds/tap.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    std::ofstream(content.Path() + "/Sounds/broken.wav") << "RIFF....WAVEjunk";
    // Clips are remembered by path, so anything loaded by an earlier test has to be dropped before
    // this content folder is read.
    Audio::ForgetClips();

    LogCapture log;
    ASSERT_TRUE(Audio::Clip("Sounds/tap"));
    EXPECT_EQ(Audio::Clip("Sounds/tap"), Audio::Clip("Sounds/tap")) << "decoded once";
    // Asking three times shows that a failure is remembered too; otherwise each request would read
    // the file and log again.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Audio::Clip("Sounds/absent"));
        EXPECT_FALSE(Audio::Clip("Sounds/broken"));
    }
    int absent = 0, broken = 0;
    for (const auto& line : log.Lines()) {
        // For the broken file only warnings are counted, since decoding damaged data also logs an
        // error that carries the clip's name.
        absent += line.text.find("Sounds/absent") != std::string::npos;
        broken +=
            line.level == LogLevel::Warning && line.text.find("Sounds/broken") != std::string::npos;
    }
    EXPECT_EQ(absent, 1);
    EXPECT_EQ(broken, 1);

    std::size_t before = Audio::Mixer().VoiceCount();
    Audio::Effects().PlayOneShot(Audio::Clip("Sounds/absent"));
    EXPECT_EQ(Audio::Mixer().VoiceCount(), before);
    // The cache outlives this test, so its clips are dropped along with the temporary folder they
    // came from.
    Audio::ForgetClips();
    Resources::SetContentRoot("");
}

}  // namespace
}  // namespace engine
