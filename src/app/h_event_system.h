#pragma once
// HEventSystem: the hub of the game's seven global events. Raising an event nobody listens to
// does nothing; listeners subscribe when created or enabled and unsubscribe when destroyed or
// disabled.
#include "app/scene_singleton.h"
#include "engine/component.h"
#include "engine/event.h"

namespace Morvik::Spider {

class HEventSystem final : public engine::Component, public Utils::SceneSingleton<HEventSystem> {
  public:
    engine::Event<float> BannerAdsButtonUp;  // the banner's height
    engine::Event<> BannerAdsButtonDown;
    engine::Event<> DoneLoading;
    engine::Event<> OnResolutionChange;
    engine::Event<> LoginSuccess;
    engine::Event<> LoadUserProfileSuccess;
    engine::Event<> ReloadCardPadding;

  protected:
    void OnCreated() override { Claim(*this); }
};

}  // namespace Morvik::Spider
