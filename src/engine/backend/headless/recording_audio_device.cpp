/*
 * Pulls sound from the mixer in step with simulated time, tracking the peak and optionally keeping
 * the samples.
 */
#include "engine/backend/headless/recording_audio_device.h"

#include <cmath>
#include <cstdlib>

namespace engine::backend {

RecordingAudioDevice::RecordingAudioDevice(AudioMixer& mixer, int sampleRate)
    : mixer_(mixer), sampleRate_(sampleRate) {
    mixer_.SetSampleRate(sampleRate);
}

void RecordingAudioDevice::Advance(double seconds) {
    // At 48000 Hz a step of 1/256 s is 187.5 frames: the first call pulls 187, and the carried
    // half makes the second pull 188.
    owedFrames_ += seconds * sampleRate_;
    const auto frames = static_cast<std::size_t>(std::floor(owedFrames_));
    owedFrames_ -= static_cast<double>(frames);
    if (frames == 0)
        return;
    buffer_.resize(frames * 2);
    mixer_.Mix(buffer_.data(), frames);
    // Samples are widened to int first, because the magnitude of -32768 does not fit 16 bits.
    for (std::int16_t sample : buffer_)
        peak_ = std::max(peak_, std::abs(static_cast<int>(sample)));
    if (recording_)
        recorded_.insert(recorded_.end(), buffer_.begin(), buffer_.end());
}

int RecordingAudioDevice::TakePeak() {
    int peak = peak_;
    peak_ = 0;
    return peak;
}

}  // namespace engine::backend
