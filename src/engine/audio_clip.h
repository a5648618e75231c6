#pragma once
// A decoded sound: stereo float samples at the rate the file was recorded at. The mixer
// resamples to the device rate as it plays, so a clip decoded before the device opened (or
// played on a device of another rate) still sounds at the right pitch.
//
//   AudioClip::FromWav    RIFF WAVE bytes: PCM 8, 16, 24 or 32 bit, or 32-bit float, mono or
//                         stereo, any rate; nothing (with a log line) for anything else
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
  public:
    [[nodiscard]] static std::shared_ptr<const AudioClip> FromWav(
        std::span<const std::uint8_t> bytes, const std::string& name);
    // A clip made from samples already decoded (stereo interleaved, -1..1); used by tests and
    // generated sounds.
    [[nodiscard]] static std::shared_ptr<const AudioClip> FromSamples(std::string name,
                                                                      int sampleRate,
                                                                      std::vector<float> stereo);

    [[nodiscard]] const std::string& Name() const { return name_; }
    [[nodiscard]] int SampleRate() const { return sampleRate_; }
    [[nodiscard]] std::size_t Frames() const { return samples_.size() / 2; }
    [[nodiscard]] double Seconds() const { return static_cast<double>(Frames()) / sampleRate_; }
    // Left and right samples of frame i, interleaved.
    [[nodiscard]] const std::vector<float>& Samples() const { return samples_; }

  private:
    AudioClip(std::string name, int sampleRate, std::vector<float> samples)
        : name_(std::move(name)), sampleRate_(sampleRate), samples_(std::move(samples)) {}

    std::string name_;
    int sampleRate_;
    std::vector<float> samples_;
};

}  // namespace engine
