#pragma once
// SoundManager: plays the game's short effects on one source and mutes that source while the
// player's sound setting is off; a second source carries the background music, which no flow
// of the game starts.
//
//   PlaySoundFx(type)       one-shot on the effects source (a new effect never cuts one still
//                           sounding); also by name, for the board's views
//   PlayMusicBg             the music clip on the music source
//   OnUpdateSoundSetting    mute or unmute the effects (follows the controller's OnSoundChange)
//   IsSoundPlaying(type)    the effects source is sounding and its last clip is that type's
//
// Muting never stops a request: effects started while muted play silently, so switching sound
// back on needs no restart. The clips are "sounds/<TypeSound name>" resources, loaded when the
// manager is created; a type without a clip is logged once and plays nothing.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio_clip.h"
#include "engine/audio_source.h"
#include "engine/component.h"
#include "engine/event.h"
#include "ui/type_sound.h"

namespace Morvik::Spider::Sound {

struct SoundClip {
    TypeSound Type = TypeSound::sfx_button_click;
    std::shared_ptr<const engine::AudioClip> Clip;
};

class SoundManager final : public engine::Component {
  public:
    // The manager of the gameplay scene, or null when none exists.
    [[nodiscard]] static SoundManager* Instance();

    // Uses the process's effect and music sources unless others are handed in (tests).
    SoundManager();
    SoundManager(engine::AudioSource& effects, engine::AudioSource& music);

    void PlaySoundFx(TypeSound type);
    // By the enumeration name; an unknown name is logged and ignored.
    void PlaySoundFx(const std::string& typeName);
    void PlayMusicBg();
    void OnUpdateSoundSetting(bool isOn);
    void OnUpdateMusicSetting(bool isOn);
    [[nodiscard]] bool IsSoundPlaying(TypeSound type) const;
    void InitSound() {}

    [[nodiscard]] float VolumeMusic() const { return _volumeMusic; }
    void SetVolumeMusic(float volume);
    [[nodiscard]] float VolumeSound() const { return _volumeSound; }
    void SetVolumeSound(float volume);
    [[nodiscard]] bool IsSoundMuted() const { return soundSource->IsMuted(); }

    // Replaces the clip list (tests hand in generated clips).
    void SetClips(std::vector<SoundClip> clips) { ListSoundCip = std::move(clips); }
    // Effects requested so far, muted or not (what the developer tools and tests read).
    [[nodiscard]] const std::vector<TypeSound>& Requested() const { return requested_; }

  protected:
    void OnCreated() override;
    void OnDestroyed() override;

  private:
    [[nodiscard]] const SoundClip* FindClip(TypeSound type) const;
    void LoadClips();

    engine::AudioSource* bgSource;
    engine::AudioSource* soundSource;
    std::vector<SoundClip> ListSoundCip;
    float _volumeMusic = 1;
    float _volumeSound = 1;
    std::vector<TypeSound> requested_;
    std::vector<bool> missingLogged_ = std::vector<bool>(kTypeSoundCount, false);
    engine::EventToken soundToken_ = 0;
    bool subscribed_ = false;
};

}  // namespace Morvik::Spider::Sound
