#pragma once
// MutilResolution: watches the screen and tells when it turns from portrait to landscape or
// back (one event per flip, however often the size changes within one orientation). Portrait
// means width strictly less than height; a square screen counts as landscape.
#include "engine/component.h"
#include "engine/event.h"

namespace Morvik::Spider::UI {

class MutilResolution final : public engine::Component {
  public:
    [[nodiscard]] static MutilResolution* Instance();

    engine::Event<> OnPortraitChange;
    engine::Event<> OnLandscapeChange;
    bool IsPortrait = false;

    // Applies the stored orientation choice (0 portrait, 1 landscape, 2 auto) to the screen and
    // reports the orientation the screen has now.
    void InitOri(int oriId);
    [[nodiscard]] bool IsPortraitView() const;
    void ChangePortrait() { OnPortraitChange.Raise(); }
    void ChangeLandScape() { OnLandscapeChange.Raise(); }

  protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void OnFrame() override;
};

}  // namespace Morvik::Spider::UI
