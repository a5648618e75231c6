#pragma once
// Our own small mixer: voices (one playing clip each) grouped into channels (an AudioSource is
// one channel) with a volume and a mute switch, summed into 16-bit stereo.
//
// Mix is called from the audio device's thread, everything else from the game's; one mutex
// keeps them apart. Muting silences a channel but its voices keep playing (and finishing), so
// sounds started while muted are simply not heard. The sum is clamped before conversion, so
// several loud clips at once saturate instead of wrapping around into noise.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio_clip.h"

namespace engine {

class AudioMixer {
  public:
    explicit AudioMixer(int sampleRate = 48000);

    using VoiceId = std::uint64_t;  // 0 is never a voice

    [[nodiscard]] int SampleRate() const;
    // The device's rate; voices already playing continue at the right pitch.
    void SetSampleRate(int sampleRate);

    [[nodiscard]] int AddChannel();
    void SetChannelVolume(int channel, float volume);  // 0..1
    void SetChannelMuted(int channel, bool muted);

    VoiceId Play(int channel, std::shared_ptr<const AudioClip> clip, float volume, bool loop);
    void Stop(VoiceId voice);
    void StopChannel(int channel);
    void StopAll();
    [[nodiscard]] bool IsPlaying(VoiceId voice) const;
    [[nodiscard]] bool IsChannelPlaying(int channel) const;
    [[nodiscard]] std::size_t VoiceCount() const;

    // Writes `frames` interleaved stereo frames and advances every voice.
    void Mix(std::int16_t* out, std::size_t frames);

  private:
    struct Voice {
        VoiceId id = 0;
        int channel = 0;
        std::shared_ptr<const AudioClip> clip;
        float volume = 1;
        bool loop = false;
        double position = 0;  // in the clip's frames
    };
    struct Channel {
        float volume = 1;
        bool muted = false;
    };

    mutable std::mutex mutex_;
    int sampleRate_;
    std::vector<Channel> channels_;
    std::vector<Voice> voices_;
    VoiceId nextVoice_ = 1;
    std::vector<float> accumulator_;
};

}  // namespace engine
