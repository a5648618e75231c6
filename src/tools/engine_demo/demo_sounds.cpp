/*
 * Synthesises four decaying sine tones in memory, writing each value twice per frame, and hands
 * each buffer to an AudioClip.
 */
#include "tools/engine_demo/demo_sounds.h"

#include <cmath>
#include <vector>

namespace demo {
namespace {

// A short tone sweeping from `hz` by `sweep` Hz, with a quick decay.
std::shared_ptr<const engine::AudioClip> Tone(const char* name, float hz, float seconds,
                                              float sweep) {
    constexpr int kRate = 48000;
    const int frames = static_cast<int>(seconds * kRate);
    std::vector<float> samples;
    samples.reserve(static_cast<std::size_t>(frames) * 2);
    double phase = 0;
    for (int i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        // Summing the phase step by step keeps the wave continuous while the pitch moves; "pick"
        // climbs from 660 to almost 860 Hz.
        phase += 2 * 3.14159265358979 * (hz + sweep * t) / kRate;
        // Fades to almost nothing by the last frame; halfway the peak is 0.3 * 0.25 = 0.075.
        const float value = 0.3f * static_cast<float>(std::sin(phase)) * (1 - t) * (1 - t);
        samples.push_back(value);
        samples.push_back(value);
    }
    return engine::AudioClip::FromSamples(name, kRate, std::move(samples));
}

}  // namespace

DemoSounds MakeDemoSounds() {
    return {Tone("pick", 660, 0.08f, 200), Tone("drop", 440, 0.15f, -180),
            Tone("swish", 300, 0.2f, 500), Tone("tap", 880, 0.05f, 0)};
}

}  // namespace demo
