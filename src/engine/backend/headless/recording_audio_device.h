#pragma once
// The headless stand-in for a sound card: it pulls from a mixer as fast as the simulated clock
// runs (so voices start and end on the same frames they would on a device) and can keep what
// it pulled, so a test can check what was heard.
#include <cstdint>
#include <vector>

#include "engine/audio_mixer.h"

namespace engine::backend {

class RecordingAudioDevice {
  public:
    explicit RecordingAudioDevice(AudioMixer& mixer, int sampleRate = 48000);

    // Pulls the frames that `seconds` of playback take.
    void Advance(double seconds);
    // Off by default: a long headless run would otherwise keep minutes of sound in memory.
    void SetRecording(bool on) { recording_ = on; }
    // Interleaved stereo, 16 bit, at SampleRate().
    [[nodiscard]] const std::vector<std::int16_t>& Recorded() const { return recorded_; }
    void ClearRecording() { recorded_.clear(); }
    [[nodiscard]] int SampleRate() const { return sampleRate_; }
    // The loudest sample pulled since the last call (recording or not).
    [[nodiscard]] int TakePeak();

  private:
    AudioMixer& mixer_;
    int sampleRate_;
    double owedFrames_ = 0;  // fractions of a frame carried to the next Advance
    bool recording_ = false;
    int peak_ = 0;
    std::vector<std::int16_t> buffer_;
    std::vector<std::int16_t> recorded_;
};

}  // namespace engine::backend
