/*
 * Turns sound requests into playback on two audio sources and keeps the effects source's mute
 * state in step with the sound setting. Creation publishes the manager, makes sure there are
 * clips, then subscribes to setting changes and applies the current one; destruction takes back
 * the subscription and the published handle. Both play paths look their clip up with FindClip, so
 * a missing clip ends in a log entry or silence.
 */
#include "ui/sound_manager.h"

#include "controller/game_controller.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "model/game_model.h"

namespace Morvik::Spider::Sound {

namespace {
// The manager becomes Instance when it is created; a handle so a destroyed one reads empty.
engine::Ref<SoundManager>& Current() {
    static engine::Ref<SoundManager> current;
    return current;
}
constexpr float kMusicVolume = 0.75f;
}  // namespace

SoundManager* SoundManager::Instance() {
    return Current().Get();
}

SoundManager::SoundManager() : SoundManager(engine::Audio::Effects(), engine::Audio::Music()) {}

SoundManager::SoundManager(engine::AudioSource& effects, engine::AudioSource& music)
    : bgSource(&music), soundSource(&effects) {}

void SoundManager::OnCreated() {
    Current() = Handle<SoundManager>();
    // A list handed in through SetClips before creation is kept instead of being loaded over.
    if (ListSoundCip.empty())
        LoadClips();
    // The handler captures this, so OnDestroyed has to unsubscribe it before the manager goes
    // away.
    soundToken_ = MVC::GameController::Instance().OnSoundChange.Subscribe(
        [this](bool isOn) { OnUpdateSoundSetting(isOn); });
    subscribed_ = true;
    // Applies the setting as it stands now, without waiting for the next change.
    OnUpdateSoundSetting(MVC::GameModel::Instance().IsSoundOn());
}

void SoundManager::OnDestroyed() {
    if (subscribed_)
        MVC::GameController::Instance().OnSoundChange.Unsubscribe(soundToken_);
    subscribed_ = false;
    // A later manager may have taken the handle over; then it must stay.
    if (Current().Is(this))
        Current().Reset();
}

void SoundManager::LoadClips() {
    // Relies on the enumeration running from 0 to kTypeSoundCount - 1 without gaps.
    for (int i = 0; i < kTypeSoundCount; ++i) {
        const auto type = static_cast<TypeSound>(i);
        // Nothing plays "unlock"; its clip is still loaded so the developer tools can.
        auto clip = engine::Audio::Clip("sounds/" + std::string(TypeSoundName(type)));
        if (clip)
            ListSoundCip.push_back({type, std::move(clip)});
    }
}

// The pointer leads into ListSoundCip, so it must not be kept across SetClips.
const SoundClip* SoundManager::FindClip(TypeSound type) const {
    for (const SoundClip& clip : ListSoundCip) {
        if (clip.Type == type)
            return &clip;
    }
    return nullptr;
}

void SoundManager::SetVolumeMusic(float volume) {
    _volumeMusic = volume;
    bgSource->SetVolume(volume);
}

void SoundManager::SetVolumeSound(float volume) {
    _volumeSound = volume;
    soundSource->SetVolume(volume);
}

void SoundManager::PlaySoundFx(TypeSound type) {
    // Each request puts the effects volume back to 1, so a volume set earlier lasts only until the
    // next effect.
    SetVolumeSound(1);
    // Recorded before the lookup, so requests without a clip are listed too.
    requested_.push_back(type);
    const SoundClip* clip = FindClip(type);
    if (clip == nullptr || !clip->Clip) {
        const auto index = static_cast<std::size_t>(type);
        // The bound check covers values outside the enumeration, which are skipped without a log
        // entry.
        if (index < missingLogged_.size() && !missingLogged_[index]) {
            missingLogged_[index] = true;
            engine::Log::Warning("SoundManager: no clip for " + std::string(TypeSoundName(type)));
        }
        return;
    }
    soundSource->PlayOneShot(clip->Clip);
}

void SoundManager::PlaySoundFx(const std::string& typeName) {
    if (auto type = ParseTypeSound(typeName)) {
        PlaySoundFx(*type);
        return;
    }
    engine::Log::Warning("SoundManager: unknown sound \"" + typeName + "\"");
}

void SoundManager::PlayMusicBg() {
    SetVolumeMusic(kMusicVolume);
    const SoundClip* clip = FindClip(TypeSound::bgm_ingame);
    if (clip == nullptr || !clip->Clip) {
        engine::Log::Warning("SoundManager: no clip for bgm_ingame");
        return;
    }
    bgSource->Play(clip->Clip);
}

void SoundManager::OnUpdateSoundSetting(bool isOn) {
    soundSource->SetMute(!isOn);
}

void SoundManager::OnUpdateMusicSetting(bool isOn) {
    bgSource->SetMute(!isOn);
}

bool SoundManager::IsSoundPlaying(TypeSound type) const {
    if (!soundSource->IsPlaying() || !soundSource->Clip())
        return false;
    // Clips are named by their resource path, "sounds/<name>".
    const std::string& name = soundSource->Clip()->Name();
    const std::string_view wanted = TypeSoundName(type);
    // The name must end in the wanted one as a whole path part: in "sounds/tap" the character
    // before "tap", at 10 - 3 - 1 = 6, is the slash.
    return name.size() >= wanted.size() &&
           name.compare(name.size() - wanted.size(), wanted.size(), wanted) == 0 &&
           (name.size() == wanted.size() || name[name.size() - wanted.size() - 1] == '/');
}

}  // namespace Morvik::Spider::Sound
