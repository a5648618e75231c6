#pragma once
// The sound card: an SDL audio device whose callback pulls 16-bit stereo from a mixer. The
// device's actual rate (SDL may not grant the one asked for) becomes the mixer's rate.
#include <memory>

#include <SDL.h>

#include "engine/audio_mixer.h"

namespace engine::backend {

class SdlAudioDevice {
  public:
    // Nothing (with a warning; the game then runs silent) when no device can be opened.
    [[nodiscard]] static std::unique_ptr<SdlAudioDevice> Open(AudioMixer& mixer);
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Stops pulling while the application is in the background.
    void SetPaused(bool paused);

  private:
    explicit SdlAudioDevice(AudioMixer& mixer) : mixer_(mixer) {}
    static void Callback(void* self, Uint8* stream, int length);

    AudioMixer& mixer_;
    SDL_AudioDeviceID device_ = 0;
};

}  // namespace engine::backend
