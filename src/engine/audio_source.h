#pragma once
// A place sounds come from: one mixer channel with its own volume, mute and loop settings, and
// the clip it played last. PlayOneShot layers a clip over whatever this source is playing;
// Play replaces it (and loops when the source loops).
#include <memory>
#include <string>

#include "engine/audio_clip.h"
#include "engine/audio_mixer.h"

namespace engine {

class AudioSource {
  public:
    explicit AudioSource(AudioMixer& mixer);

    // A missing clip (nullptr) plays nothing.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
    void Play(std::shared_ptr<const AudioClip> clip);
    void Stop();

    void SetVolume(float volume);  // 0..1
    [[nodiscard]] float Volume() const { return volume_; }
    void SetMute(bool muted);
    [[nodiscard]] bool IsMuted() const { return muted_; }
    void SetLoop(bool loop) { loop_ = loop; }
    [[nodiscard]] bool Loop() const { return loop_; }

    // True while any clip started on this source is still sounding (muted or not).
    [[nodiscard]] bool IsPlaying() const;
    // The clip started last, or nothing.
    [[nodiscard]] const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }

  private:
    AudioMixer& mixer_;
    int channel_;
    float volume_ = 1;
    bool muted_ = false;
    bool loop_ = false;
    std::shared_ptr<const AudioClip> clip_;
};

}  // namespace engine
