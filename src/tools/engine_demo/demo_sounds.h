#pragma once
// The demo's sounds, generated at start so it needs no sound files.
#include <memory>

#include "engine/audio_clip.h"

namespace demo {

struct DemoSounds {
    std::shared_ptr<const engine::AudioClip> pick, drop, swish, tap;
};

[[nodiscard]] DemoSounds MakeDemoSounds();

}  // namespace demo
