#pragma once
// A mono clip being synthesised: float samples at 44100 Hz, mixed into by the voices below.
//
//   Tone      a pitched voice (sine, triangle or soft square) with a pitch glide
//   Bell      a struck tone with inharmonic partials, for chimes
//   Noise     band-limited noise (card slides, clicks), its band gliding over time
//   Normalise scales the clip so its peak sits at a given level in dBFS
//   ToPcm16   the 16-bit samples for a WAV file
#include <cstdint>
#include <vector>

namespace Morvik::Spider::Tools::Sounds {

enum class Wave { Sine, Triangle, SoftSquare };

// Attack, then exponential decay with `decay` seconds per 1/e, cut to silence at the end.
struct Envelope {
    double attack = 0.005;
    double decay = 0.1;
};

class SoundBuffer {
  public:
    static constexpr int kSampleRate = 44100;

    explicit SoundBuffer(double seconds);

    [[nodiscard]] double Seconds() const {
        return static_cast<double>(samples_.size()) / kSampleRate;
    }
    [[nodiscard]] const std::vector<float>& Samples() const { return samples_; }

    // Frequencies in Hz, times in seconds, gain linear.
    void Tone(double start, double length, double fromHz, double toHz, Wave wave, double gain,
              const Envelope& envelope);
    void Bell(double start, double length, double hz, double gain, double decay);
    // Noise through a band-pass filter whose centre glides from `fromHz` to `toHz`.
    void Noise(double start, double length, double fromHz, double toHz, double q, double gain,
               const Envelope& envelope, std::uint32_t seed);
    // A one-pole low-pass over the whole clip, to take the edge off bright voices.
    void Soften(double cutoffHz);
    // Folds everything after `seconds` back onto the start and cuts the clip there, so the
    // tails of the last notes sound over the first ones when the clip loops.
    void WrapTo(double seconds);
    // Fades the last `seconds` to zero, so the clip never ends on a click.
    void FadeOut(double seconds);
    void Normalise(double peakDbfs);
    [[nodiscard]] std::vector<std::int16_t> ToPcm16() const;

  private:
    [[nodiscard]] std::size_t Index(double seconds) const;
    std::vector<float> samples_;
};

}  // namespace Morvik::Spider::Tools::Sounds
