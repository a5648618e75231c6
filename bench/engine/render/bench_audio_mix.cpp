// One audio device buffer (1024 stereo frames at 48 kHz, about 21 ms of sound) mixed from many
// overlapping effect voices, some at another sample rate so the resampling path is measured.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/audio_mixer.h"

namespace {

std::shared_ptr<const engine::AudioClip> Tone(int rate) {
    std::vector<float> samples(static_cast<std::size_t>(rate) * 2 * 2);  // two seconds
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = 0.2f * std::sin(static_cast<float>(i) * 0.01f);
    }
    return engine::AudioClip::FromSamples("tone", rate, std::move(samples));
}

void BM_MixOneDeviceBuffer(benchmark::State& state) {
    engine::AudioMixer mixer(48000);
    const int channel = mixer.AddChannel();
    const auto native = Tone(48000);
    const auto other = Tone(44100);
    const int voices = static_cast<int>(state.range(0));
    for (int i = 0; i < voices; ++i) {
        (void)mixer.Play(channel, i % 2 == 0 ? native : other, 0.5f, /*loop=*/true);
    }
    std::vector<std::int16_t> out(1024 * 2);
    for (auto _ : state) {
        mixer.Mix(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MixOneDeviceBuffer)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace
