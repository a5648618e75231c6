/*
 * Turns per-source settings into calls on the one mixer channel claimed at construction; volume
 * and mute act on that channel at once, while the loop flag is read when Play starts a clip.
 */
#include "engine/audio_source.h"

#include <algorithm>

namespace engine {

AudioSource::AudioSource(AudioMixer& mixer) : mixer_(mixer), channel_(mixer.AddChannel()) {}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip)
        return;
    clip_ = clip;
    (void)mixer_.Play(channel_, std::move(clip), volumeScale, /*loop=*/false);
}

void AudioSource::Play(std::shared_ptr<const AudioClip> clip) {
    mixer_.StopChannel(channel_);
    // Set before the null check, so Play(nullptr) stops the channel and also clears Clip().
    clip_ = clip;
    if (!clip)
        return;
    (void)mixer_.Play(channel_, std::move(clip), 1.0f, loop_);
}

void AudioSource::Stop() {
    mixer_.StopChannel(channel_);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    mixer_.SetChannelVolume(channel_, volume_);
}

void AudioSource::SetMute(bool muted) {
    muted_ = muted;
    mixer_.SetChannelMuted(channel_, muted);
}

bool AudioSource::IsPlaying() const {
    return mixer_.IsChannelPlaying(channel_);
}

}  // namespace engine
