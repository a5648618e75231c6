#pragma once
// IProfileLoader: how start-up's profile load reaches the profile store. The game installs the
// profile service's flows (GameModelProfileLoader); without one the controller works on what
// the model already holds.
namespace Morvik::Spider::MVC {

class IProfileLoader {
  public:
    virtual ~IProfileLoader() = default;
    // Reads the profile (and the daily-challenge record); true for a new player.
    virtual bool LoadProfileData() = 0;
    // A returning player: fills the model from the profile.
    virtual void ParseProfileDataToModel() = 0;
};

}  // namespace Morvik::Spider::MVC
