#pragma once
// 16-bit PCM mono WAV files: the 44-byte RIFF header and the samples, little-endian.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Morvik::Spider::Tools::Sounds {

struct WavClip {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    std::vector<std::int16_t> samples;
};

class WavFile {
  public:
    [[nodiscard]] static std::vector<std::uint8_t> Encode(const std::vector<std::int16_t>& samples,
                                                          int sampleRate);
    // Written through a temporary file and a rename; false, with an error line, on failure.
    [[nodiscard]] static bool Write(const std::string& file,
                                    const std::vector<std::int16_t>& samples, int sampleRate);
    // Nothing, with an error line, for anything but a well-formed 16-bit PCM file.
    [[nodiscard]] static std::optional<WavClip> Decode(const std::vector<std::uint8_t>& bytes);
    [[nodiscard]] static std::optional<WavClip> Read(const std::string& file);
};

}  // namespace Morvik::Spider::Tools::Sounds
