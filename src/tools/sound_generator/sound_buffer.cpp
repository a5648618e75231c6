/*
 * Builds a clip by adding voices into one float buffer, then shaping the whole of it. Tone and
 * Noise turn their times into sample positions through Index, scale each sample by the envelope
 * and add it to what is there, so voices may overlap in any order; Bell is a stack of Tones.
 * Soften, WrapTo, FadeOut and Normalise rewrite the samples in place, so they affect only what was
 * mixed in before them. Sums may pass 1.0 until Normalise scales them, which is why it belongs
 * just before ToPcm16.
 */
#include "tools/sound_generator/sound_buffer.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace Morvik::Spider::Tools::Sounds {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

double EnvelopeAt(const Envelope& envelope, double t, double length) {
    if (t < 0 || t >= length)
        return 0;
    // An attack of 0 starts at full level instead of dividing by zero.
    const double rise = envelope.attack > 0 ? std::min(1.0, t / envelope.attack) : 1.0;
    const double fall = std::exp(-std::max(0.0, t - envelope.attack) / envelope.decay);
    // The last 5 ms ramp down to zero, whatever the decay has left.
    const double tail = std::min(1.0, (length - t) / 0.005);
    return rise * fall * tail;
}

double WaveAt(Wave wave, double phase) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(phase);
        case Wave::Triangle:
            // asin(sin(phase)) is a triangle between -pi/2 and pi/2; the factor 2/pi brings it to
            // -1..1.
            return 2 / std::numbers::pi * std::asin(std::sin(phase));
        case Wave::SoftSquare:
            // A square with rounded edges: warm rather than buzzy.
            return std::tanh(3 * std::sin(phase)) / std::tanh(3.0);
    }
    return 0;
}

// xorshift32: a fixed noise sequence per seed on every machine.
struct Random {
    // Must not be 0: the shifts and xors would then yield 0 for ever.
    std::uint32_t state;
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 4294967295.0 * 2 - 1;
    }
};

}  // namespace

SoundBuffer::SoundBuffer(double seconds)
    : samples_(static_cast<std::size_t>(std::ceil(seconds * kSampleRate)), 0.0f) {
    assert(seconds > 0);
}

// Truncates to a sample position and clamps it to the clip, so 0.5 s gives 22050 and a time past
// the end gives the sample count. Voices that run over the end are therefore cut off there rather
// than writing outside the buffer.
std::size_t SoundBuffer::Index(double seconds) const {
    return std::min(samples_.size(),
                    static_cast<std::size_t>(std::max(0.0, seconds) * kSampleRate));
}

void SoundBuffer::Tone(double start, double length, double fromHz, double toHz, Wave wave,
                       double gain, const Envelope& envelope) {
    double phase = 0;
    const std::size_t first = Index(start);
    const std::size_t last = Index(start + length);
    for (std::size_t i = first; i < last; ++i) {
        const double t = static_cast<double>(i - first) / kSampleRate;
        // Exponential glide: equal musical steps per unit of time.
        const double hz = fromHz * std::pow(toHz / fromHz, t / length);
        samples_[i] +=
            static_cast<float>(gain * EnvelopeAt(envelope, t, length) * WaveAt(wave, phase));
        // The phase is summed sample by sample because the pitch moves; working it out from t and
        // the current hz alone would bend the glide. The fmod keeps it within one turn.
        phase = std::fmod(phase + kTwoPi * hz / kSampleRate, kTwoPi);
    }
}

void SoundBuffer::Bell(double start, double length, double hz, double gain, double decay) {
    // Partials of a small struck bar: the upper ones fade faster, which gives the chime its
    // bright start and pure tail.
    struct Partial {
        double ratio, level, decayScale;
    };
    static constexpr Partial kPartials[] = {
        {1.0, 1.0, 1.0}, {2.0, 0.35, 0.6}, {2.76, 0.22, 0.4}, {5.4, 0.08, 0.25}};
    for (const Partial& partial : kPartials) {
        // With hz 1046.5 and decay 0.25 the partials lie at 1046.5, 2093, 2888 and 5651 Hz and
        // decay over 0.25, 0.15, 0.1 and 0.0625 s.
        Tone(start, length, hz * partial.ratio, hz * partial.ratio, Wave::Sine,
             gain * partial.level, {0.002, decay * partial.decayScale});
    }
}

void SoundBuffer::Noise(double start, double length, double fromHz, double toHz, double q,
                        double gain, const Envelope& envelope, std::uint32_t seed) {
    Random random{seed == 0 ? 0x9E3779B9u : seed};
    // State-variable band-pass filter, retuned every sample as its centre glides.
    double low = 0, band = 0;
    const std::size_t first = Index(start);
    const std::size_t last = Index(start + length);
    for (std::size_t i = first; i < last; ++i) {
        const double t = static_cast<double>(i - first) / kSampleRate;
        const double hz = fromHz * std::pow(toHz / fromHz, t / length);
        // The centre is held to 8820 Hz, which keeps f below about 1.18; this filter form becomes
        // unstable as f nears 2.
        const double f =
            2 * std::sin(std::numbers::pi * std::min(hz, 0.2 * kSampleRate) / kSampleRate);
        const double input = random.Next();
        const double high = input - low - band / q;
        // The order matters: `high` uses the previous low and band, while `low` takes the band
        // just updated.
        band += f * high;
        low += f * band;
        samples_[i] += static_cast<float>(gain * EnvelopeAt(envelope, t, length) * band);
    }
}

void SoundBuffer::Soften(double cutoffHz) {
    // A cutoff of 5000 Hz gives alpha of about 0.51, so each output moves roughly half the way to
    // its input.
    const double alpha = 1 - std::exp(-kTwoPi * cutoffHz / kSampleRate);
    double state = 0;
    for (float& sample : samples_) {
        state += alpha * (sample - state);
        sample = static_cast<float>(state);
    }
}

void SoundBuffer::WrapTo(double seconds) {
    const std::size_t length = Index(seconds);
    // An empty loop would make the modulo below divide by zero.
    if (length == 0)
        return;
    // For an 11 s clip cut to 8 s, sample 352800 is added to sample 0, 352801 to sample 1, and so
    // on. A length at or past the end changes nothing.
    for (std::size_t i = length; i < samples_.size(); ++i)
        samples_[i % length] += samples_[i];
    samples_.resize(length);
}

void SoundBuffer::FadeOut(double seconds) {
    const std::size_t count = std::min(samples_.size(), Index(seconds));
    for (std::size_t i = 0; i < count; ++i) {
        // Counts back from the end: the last sample is multiplied by 0, and a fade of four samples
        // plays as 0.75, 0.5, 0.25, 0.
        samples_[samples_.size() - 1 - i] *= static_cast<float>(static_cast<double>(i) / count);
    }
}

void SoundBuffer::Normalise(double peakDbfs) {
    float peak = 0;
    for (const float sample : samples_)
        peak = std::max(peak, std::abs(sample));
    // A silent clip has no peak to scale by and stays as it is.
    if (peak <= 0)
        return;
    // -1 dBFS gives a target of about 0.891, which ToPcm16 turns into a peak of 29204.
    const double target = std::pow(10.0, peakDbfs / 20);
    const auto scale = static_cast<float>(target / peak);
    for (float& sample : samples_)
        sample *= scale;
}

std::vector<std::int16_t> SoundBuffer::ToPcm16() const {
    std::vector<std::int16_t> pcm(samples_.size());
    for (std::size_t i = 0; i < samples_.size(); ++i) {
        // Scaling by 32767 on both sides keeps the range symmetric, so -32768 is not produced.
        const double value = std::clamp(static_cast<double>(samples_[i]), -1.0, 1.0) * 32767.0;
        pcm[i] = static_cast<std::int16_t>(std::lround(value));
    }
    return pcm;
}

}  // namespace Morvik::Spider::Tools::Sounds
