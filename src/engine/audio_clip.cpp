/*
 * Turns WAVE bytes into interleaved stereo floats. FromWav walks the chunks, remembering the
 * format and the place of the sample data, and decodes only after the walk, so the two chunks may
 * come in either order. CheckFormat stands between the walk and the decoding: ReadSample and the
 * frame arithmetic rely on the bit depths and channel counts it lets through. A failure is logged
 * and gives a null clip.
 */
#include "engine/audio_clip.h"

#include <cassert>
#include <cstring>
#include <optional>

#include "engine/log.h"

namespace engine {
namespace {

// Built byte by byte, so host byte order and alignment do not matter: 44 AC 00 00 in hex gives
// 44100. The top byte is widened to unsigned first, because shifting it as an int could reach the
// sign bit.
std::uint32_t ReadU32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t ReadU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

struct WavFormat {
    int encoding = 0;  // 1 integer PCM, 3 IEEE float
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
};

constexpr int kPcm = 1;
constexpr int kFloat = 3;
constexpr int kExtensible = 0xFFFE;

// One sample of the given encoding as -1..1.
float ReadSample(const std::uint8_t* p, const WavFormat& format) {
    switch (format.bits) {
        case 8:
            return (static_cast<int>(p[0]) - 128) / 128.0f;  // 8-bit WAVE is unsigned
        case 16:
            // Dividing by the size of the lowest value maps -32768 to exactly -1, while 32767 ends
            // just below 1.
            return static_cast<std::int16_t>(ReadU16(p)) / 32768.0f;
        case 24: {
            std::int32_t v = p[0] | (p[1] << 8) | (p[2] << 16);
            // Extends the sign of bit 23: the bytes FF FF FF read as 16777215, and taking off
            // 16777216 gives -1.
            if (v & 0x800000)
                v -= 0x1000000;
            return v / 8388608.0f;
        }
        case 32:
            if (format.encoding == kFloat) {
                float f;
                std::uint32_t bits = ReadU32(p);
                std::memcpy(&f, &bits, sizeof f);
                return f != f ? 0.0f : (f > 1 ? 1 : (f < -1 ? -1 : f));  // NaN and overshoot
            }
            return static_cast<float>(static_cast<std::int32_t>(ReadU32(p)) / 2147483648.0);
        default:
            assert(false && "bits are checked before decoding");
            return 0;
    }
}

std::optional<std::string> CheckFormat(const WavFormat& f) {
    if (f.encoding != kPcm && f.encoding != kFloat) {
        return "encoding " + std::to_string(f.encoding) + " is not PCM or float";
    }
    if (f.channels != 1 && f.channels != 2) {
        return std::to_string(f.channels) + " channels (mono or stereo only)";
    }
    // The lower bound also catches a stored rate too large for an int, which has turned negative
    // by now.
    if (f.sampleRate < 1000 || f.sampleRate > 384000) {
        return "sample rate " + std::to_string(f.sampleRate);
    }
    bool pcmBits = f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32;
    if ((f.encoding == kPcm && !pcmBits) || (f.encoding == kFloat && f.bits != 32)) {
        return std::to_string(f.bits) + "-bit samples";
    }
    return std::nullopt;
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, int sampleRate,
                                                        std::vector<float> stereo) {
    assert(sampleRate > 0 && stereo.size() % 2 == 0);
    // The constructor is private, so make_shared could not reach it.
    return std::shared_ptr<const AudioClip>(
        new AudioClip(std::move(name), sampleRate, std::move(stereo)));
}

std::shared_ptr<const AudioClip> AudioClip::FromWav(std::span<const std::uint8_t> bytes,
                                                    const std::string& name) {
    auto fail = [&](const std::string& why) {
        Log::Error("AudioClip '" + name + "': " + why);
        return std::shared_ptr<const AudioClip>();
    };
    // The length is tested first, so that both comparisons stay inside the buffer.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return fail("not a RIFF WAVE file");
    }
    std::optional<WavFormat> format;
    std::span<const std::uint8_t> data;
    bool haveData = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + at;
        const std::size_t size = ReadU32(chunk + 4);
        // Cannot wrap below zero, because the loop condition guarantees the 8 header bytes.
        const std::size_t available = bytes.size() - at - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || size > available)
                return fail("damaged format chunk");
            WavFormat f;
            f.encoding = ReadU16(chunk + 8);
            f.channels = ReadU16(chunk + 10);
            f.sampleRate = static_cast<int>(ReadU32(chunk + 12));
            f.bits = ReadU16(chunk + 22);
            // The extensible form keeps the real encoding in the first two bytes of its sub-format
            // field, 24 bytes into the chunk body. A chunk too short to hold that field keeps
            // 0xFFFE, which CheckFormat then refuses.
            if (f.encoding == kExtensible && size >= 40)
                f.encoding = ReadU16(chunk + 8 + 24);
            format = f;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // A data chunk cut short (a truncated download) keeps what is there.
            data = bytes.subspan(at + 8, std::min(size, available));
            haveData = true;
        }
        // A chunk that claims more than the buffer holds is the last one that can be read.
        if (size > available)
            break;
        at += 8 + size + (size & 1);  // chunks are padded to an even length
    }
    if (!format)
        return fail("no format chunk");
    if (!haveData)
        return fail("no data chunk");
    if (auto problem = CheckFormat(*format))
        return fail(*problem);

    const std::size_t bytesPerFrame = static_cast<std::size_t>(format->bits / 8) * format->channels;
    // Rounds down, so a partial last frame is dropped: 10 bytes of 16-bit stereo, at 4 bytes a
    // frame, give 2 frames.
    const std::size_t frames = data.size() / bytesPerFrame;
    std::vector<float> stereo;
    stereo.reserve(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        const std::uint8_t* frame = data.data() + i * bytesPerFrame;
        float left = ReadSample(frame, *format);
        // Mono is copied to both sides, so the mixer has a single layout to handle.
        float right = format->channels == 2 ? ReadSample(frame + format->bits / 8, *format) : left;
        stereo.push_back(left);
        stereo.push_back(right);
    }
    return FromSamples(name, format->sampleRate, std::move(stereo));
}

}  // namespace engine
