/*
 * Converts between 16-bit samples and the bytes of a WAV file. Encode lays out a fixed header and
 * the samples through the Put helpers, and Write stores that under a temporary name before
 * renaming it. In the other direction Read loads a whole file and Decode walks its chunks with the
 * Get helpers, which do no bounds checks and rely on Decode having tested the sizes first. Bytes
 * are assembled by shifts, so the result does not depend on the machine's byte order.
 */
#include "tools/sound_generator/wav_file.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/log.h"

namespace Morvik::Spider::Tools::Sounds {
namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// Low half first: 44100 is 0xAC44 and comes out as 44 AC 00 00.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(tag[i]));
}

// The caller must have made sure that four bytes exist from `at`. The top byte is widened to
// unsigned before its shift, since a value of 0x80 or more would reach the sign bit of an int.
std::uint32_t Get32(const std::vector<std::uint8_t>& in, std::size_t at) {
    return in[at] | (in[at + 1] << 8) | (in[at + 2] << 16) |
           (static_cast<std::uint32_t>(in[at + 3]) << 24);
}

std::uint16_t Get16(const std::vector<std::uint8_t>& in, std::size_t at) {
    return static_cast<std::uint16_t>(in[at] | (in[at + 1] << 8));
}

bool TagAt(const std::vector<std::uint8_t>& in, std::size_t at, const char* tag) {
    return std::equal(tag, tag + 4, in.begin() + static_cast<std::ptrdiff_t>(at));
}

// Returning nullopt_t lets Decode log and give back an empty optional in one return statement.
std::nullopt_t Refuse(const std::string& why) {
    engine::Log::Error("sound generator: not a 16-bit PCM WAV file: " + why);
    return std::nullopt;
}

}  // namespace

std::vector<std::uint8_t> WavFile::Encode(const std::vector<std::int16_t>& samples,
                                          int sampleRate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own 8 leading bytes. Three samples make 6 data bytes, a RIFF
    // size of 42 and a file of 50 bytes.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    // Size of the format chunk's body: the six fields that follow.
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, static_cast<std::uint32_t>(sampleRate));
    Put32(out, static_cast<std::uint32_t>(sampleRate) * 2);  // bytes per second
    Put16(out, 2);                                           // bytes per frame
    Put16(out, 16);
    PutTag(out, "data");
    // Two bytes per sample make this even, so no padding byte is needed after the data.
    Put32(out, dataBytes);
    for (const std::int16_t sample : samples)
        Put16(out, static_cast<std::uint16_t>(sample));
    return out;
}

bool WavFile::Write(const std::string& file, const std::vector<std::int16_t>& samples,
                    int sampleRate) {
    const std::vector<std::uint8_t> bytes = Encode(samples, sampleRate);
    const std::string temporary = file + ".tmp";
    {
        // The inner block closes the stream before the rename below.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Also covers a file that could not be opened, since writing to a failed stream leaves it
        // failed.
        if (!out) {
            engine::Log::Error("sound generator: cannot write " + temporary);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) {
        engine::Log::Error("sound generator: cannot replace " + file + ": " + error.message());
        // Reuses `error`, so the rename's message has to be logged first.
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

std::optional<WavClip> WavFile::Decode(const std::vector<std::uint8_t>& in) {
    // The length test comes first because the tag checks, and the size read after them, need these
    // 12 bytes.
    if (in.size() < 12 || !TagAt(in, 0, "RIFF") || !TagAt(in, 8, "WAVE")) {
        return Refuse("no RIFF/WAVE header");
    }
    if (Get32(in, 4) != in.size() - 8)
        return Refuse("RIFF size does not match the file size");
    WavClip clip;
    bool haveFormat = false;
    std::size_t at = 12;
    // Each pass needs a full 8-byte chunk header: a four-letter tag and the body size.
    while (at + 8 <= in.size()) {
        const std::uint32_t size = Get32(in, at + 4);
        // Subtracting from the file size cannot go below zero here, as the loop condition ensures
        // at + 8 fits. Past this test the whole body may be read.
        if (size > in.size() - at - 8)
            return Refuse("a chunk runs past the end of the file");
        if (TagAt(in, at, "fmt ")) {
            // The fields read below end 16 bytes into the body.
            if (size < 16)
                return Refuse("format chunk too short");
            if (Get16(in, at + 8) != 1)
                return Refuse("not PCM");
            clip.channels = Get16(in, at + 10);
            clip.sampleRate = static_cast<int>(Get32(in, at + 12));
            clip.bitsPerSample = Get16(in, at + 22);
            if (clip.bitsPerSample != 16)
                return Refuse("not 16 bits per sample");
            haveFormat = true;
        } else if (TagAt(in, at, "data")) {
            if (!haveFormat)
                return Refuse("data before format");
            if (size % 2 != 0)
                return Refuse("odd data size");
            // Samples keep their file order, so a clip with two channels comes out interleaved.
            for (std::size_t i = 0; i < size; i += 2) {
                clip.samples.push_back(static_cast<std::int16_t>(Get16(in, at + 8 + i)));
            }
            // The first data chunk ends the search; chunks after it are not looked at.
            return clip;
        }
        // Chunks start on even offsets: an odd body of 5 bytes is followed by a pad byte, so the
        // step is 14. Unknown chunks are skipped this way too.
        at += 8 + size + (size & 1);
    }
    return Refuse("no data chunk");
}

std::optional<WavClip> WavFile::Read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        engine::Log::Error("sound generator: cannot read " + file);
        return std::nullopt;
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    return Decode(bytes);
}

}  // namespace Morvik::Spider::Tools::Sounds
