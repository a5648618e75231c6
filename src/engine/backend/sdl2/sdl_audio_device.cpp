/*
 * Opens an SDL playback device and feeds it from the mixer. Open sets the mixer's rate while the
 * device is still paused; once unpaused, SDL calls Callback on its own audio thread. The mixer is
 * held by reference and has to outlive the device.
 */
#include "engine/backend/sdl2/sdl_audio_device.h"

#include <string>

#include "engine/log.h"

namespace engine::backend {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(AudioMixer& mixer) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Audio: no audio subsystem, running silent: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(mixer));
    SDL_AudioSpec wanted{};
    wanted.freq = 48000;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;  // about 21 ms: low enough for taps to feel immediate
    wanted.callback = &SdlAudioDevice::Callback;
    // The object lives on the heap, so this address stays valid when the unique_ptr is returned.
    wanted.userdata = device.get();
    SDL_AudioSpec got{};
    // Just the frequency may differ from the request; SDL converts format and channels if needed,
    // so Callback can count on 16-bit stereo.
    device->device_ =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device->device_ == 0) {
        Log::Warning(std::string("Audio: no audio device, running silent: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    mixer.SetSampleRate(got.freq);
    SDL_PauseAudioDevice(device->device_, 0);
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (device_ != 0)
        SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::SetPaused(bool paused) {
    SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SdlAudioDevice::Callback(void* self, Uint8* stream, int length) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    // SDL gives the length in bytes: 4096 bytes are 1024 stereo frames of 4 bytes each.
    const auto frames = static_cast<std::size_t>(length) / (2 * sizeof(std::int16_t));
    device->mixer_.Mix(reinterpret_cast<std::int16_t*>(stream), frames);
}

}  // namespace engine::backend
