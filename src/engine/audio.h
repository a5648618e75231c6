#pragma once
// The game's sound: one mixer for the process, an effects source and a music source on it, and
// clips loaded from the built-in resources.
//
//   Audio::Mixer     the mixer the audio device pulls from (SDL device or headless recorder)
//   Audio::Effects   one-shot effects that overlap
//   Audio::Music     background music, looping
//   Audio::Clip      "Sounds/tap" -> content/Sounds/tap.wav, decoded once and kept; a missing
//                    or damaged clip is logged the first time it is asked for and gives nothing
//                    (which the sources play as silence)
//
// Everything here is for the main thread, apart from the mixer's Mix.
#include <memory>
#include <string>

#include "engine/audio_clip.h"
#include "engine/audio_mixer.h"
#include "engine/audio_source.h"

namespace engine {

class Audio {
  public:
    [[nodiscard]] static AudioMixer& Mixer();
    [[nodiscard]] static AudioSource& Effects();
    [[nodiscard]] static AudioSource& Music();

    [[nodiscard]] static std::shared_ptr<const AudioClip> Clip(const std::string& resourcePath);
    // Drops the decoded clips and the record of missing ones (tests, content reloads).
    static void ForgetClips();
};

}  // namespace engine
