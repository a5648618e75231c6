/*
 * Sums playing voices into 16-bit stereo, resampling each clip to the device rate. Play appends a
 * voice, and Mix advances its position and drops it once a clip that does not loop has run out.
 * Channels hold volume and mute apart from the voices, so a change reaches sounds already playing
 * at the next Mix. Public methods that touch this state take the same mutex, which is not
 * recursive, so they must not call one another while holding it.
 */
#include "engine/audio_mixer.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

AudioMixer::AudioMixer(int sampleRate) : sampleRate_(sampleRate) {
    assert(sampleRate > 0);
}

int AudioMixer::SampleRate() const {
    std::lock_guard lock(mutex_);
    return sampleRate_;
}

void AudioMixer::SetSampleRate(int sampleRate) {
    assert(sampleRate > 0);
    std::lock_guard lock(mutex_);
    sampleRate_ = sampleRate;
}

int AudioMixer::AddChannel() {
    std::lock_guard lock(mutex_);
    channels_.emplace_back();
    // Channels are never removed, so an index stays valid for the mixer's life.
    return static_cast<int>(channels_.size()) - 1;
}

void AudioMixer::SetChannelVolume(int channel, float volume) {
    std::lock_guard lock(mutex_);
    assert(channel >= 0 && channel < static_cast<int>(channels_.size()));
    channels_[channel].volume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioMixer::SetChannelMuted(int channel, bool muted) {
    std::lock_guard lock(mutex_);
    assert(channel >= 0 && channel < static_cast<int>(channels_.size()));
    channels_[channel].muted = muted;
}

AudioMixer::VoiceId AudioMixer::Play(int channel, std::shared_ptr<const AudioClip> clip,
                                     float volume, bool loop) {
    std::lock_guard lock(mutex_);
    assert(channel >= 0 && channel < static_cast<int>(channels_.size()));
    // An empty clip must not become a voice: if looped, Mix would take a remainder by zero frames
    // and lose its position.
    if (!clip || clip->Frames() == 0)
        return 0;
    Voice voice;
    // Ids only count up, so stopping a voice that has already finished does not hit a newer one.
    voice.id = nextVoice_++;
    voice.channel = channel;
    voice.clip = std::move(clip);
    // Has no upper limit here; a gain above 1 is caught by the clamp at the end of Mix.
    voice.volume = std::max(0.0f, volume);
    voice.loop = loop;
    voices_.push_back(std::move(voice));
    return voices_.back().id;
}

void AudioMixer::Stop(VoiceId voice) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [&](const Voice& v) { return v.id == voice; });
}

void AudioMixer::StopChannel(int channel) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [&](const Voice& v) { return v.channel == channel; });
}

void AudioMixer::StopAll() {
    std::lock_guard lock(mutex_);
    voices_.clear();
}

bool AudioMixer::IsPlaying(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.id == voice; });
}

bool AudioMixer::IsChannelPlaying(int channel) const {
    std::lock_guard lock(mutex_);
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.channel == channel; });
}

std::size_t AudioMixer::VoiceCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

void AudioMixer::Mix(std::int16_t* out, std::size_t frames) {
    std::lock_guard lock(mutex_);
    // Zeroes the sums, and reuses the memory while the buffer size does not grow.
    accumulator_.assign(frames * 2, 0.0f);
    for (Voice& voice : voices_) {
        const std::vector<float>& samples = voice.clip->Samples();
        const std::size_t clipFrames = voice.clip->Frames();
        // Clip frames per output frame: a 44100 Hz clip on a 48000 Hz device moves 0.91875 at a
        // time. Worked out on each call, so a new device rate takes effect at once.
        const double step = static_cast<double>(voice.clip->SampleRate()) / sampleRate_;
        const Channel& channel = channels_[voice.channel];
        const float gain = channel.muted ? 0.0f : voice.volume * channel.volume;
        for (std::size_t i = 0; i < frames; ++i) {
            if (voice.position >= static_cast<double>(clipFrames)) {
                if (!voice.loop)
                    break;
                // Keeps the fraction past the end, so a loop does not drift: 100.4 in a 100-frame
                // clip becomes 0.4.
                voice.position = std::fmod(voice.position, static_cast<double>(clipFrames));
            }
            // Linear interpolation between neighbouring frames (the next one wraps when
            // looping and holds the last frame otherwise).
            const auto at = static_cast<std::size_t>(voice.position);
            // At position 2.25 this is 0.25, which mixes three quarters of frame 2 with one
            // quarter of frame 3.
            const float t = static_cast<float>(voice.position - static_cast<double>(at));
            std::size_t next = at + 1;
            if (next >= clipFrames)
                next = voice.loop ? 0 : at;
            for (int side = 0; side < 2; ++side) {
                const float a = samples[at * 2 + side];
                const float b = samples[next * 2 + side];
                accumulator_[i * 2 + side] += (a + (b - a) * t) * gain;
            }
            voice.position += step;
        }
    }
    // Erased after the loop, because removing voices inside it would upset the iteration.
    std::erase_if(voices_, [](const Voice& v) {
        return !v.loop && v.position >= static_cast<double>(v.clip->Frames());
    });
    for (std::size_t i = 0; i < frames * 2; ++i) {
        const float clamped = std::clamp(accumulator_[i], -1.0f, 1.0f);
        // Scaling by 32767 keeps both ends in range: 1 becomes 32767 and -1 becomes -32767.
        out[i] = static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
    }
}

}  // namespace engine
