/*
 * Owns the process-wide mixer and its two sources, and keeps decoded clips by resource path. Each
 * object is built on first use. Clip looks in the map first and calls LoadClip on a miss, which
 * finds the file, reads it whole and leaves the decoding to AudioClip.
 */
#include "engine/audio.h"

#include <fstream>
#include <iterator>
#include <map>

#include "engine/log.h"
#include "engine/resources.h"

namespace engine {
namespace {

// Clips by resource path; a path that failed maps to nullptr so it is reported only once.
std::map<std::string, std::shared_ptr<const AudioClip>>& Clips() {
    static std::map<std::string, std::shared_ptr<const AudioClip>> clips;
    return clips;
}

std::shared_ptr<const AudioClip> LoadClip(const std::string& resourcePath) {
    std::optional<std::string> file = Resources::FindFile(resourcePath + ".wav");
    if (!file) {
        Log::Warning("Audio: no clip '" + resourcePath + "' (.wav); it plays as silence");
        return nullptr;
    }
    std::ifstream stream(*file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(stream)),
                                    std::istreambuf_iterator<char>());
    // A file that could not be opened gives no bytes, which FromWav rejects as too short.
    std::shared_ptr<const AudioClip> clip = AudioClip::FromWav(bytes, resourcePath);
    if (!clip)
        Log::Warning("Audio: clip '" + resourcePath + "' is unusable; it plays as silence");
    return clip;
}

}  // namespace

AudioMixer& Audio::Mixer() {
    static AudioMixer mixer;
    return mixer;
}

AudioSource& Audio::Effects() {
    // Asking for the mixer here builds it before the source, so at exit it is destroyed after it.
    static AudioSource effects(Mixer());
    return effects;
}

AudioSource& Audio::Music() {
    static AudioSource music = [] {
        AudioSource source(Mixer());
        source.SetLoop(true);
        return source;
    }();
    return music;
}

std::shared_ptr<const AudioClip> Audio::Clip(const std::string& resourcePath) {
    auto& clips = Clips();
    auto found = clips.find(resourcePath);
    if (found != clips.end())
        return found->second;
    // A null result is stored as well, so the next request neither searches nor logs again.
    return clips.emplace(resourcePath, LoadClip(resourcePath)).first->second;
}

void Audio::ForgetClips() {
    Clips().clear();
}

}  // namespace engine
