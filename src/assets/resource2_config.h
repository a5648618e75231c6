#pragma once
// Resource2Config: a scene object's way of configuring the loader. Its Config is handed to
// Resources2::SetConfig (shared base paths included) when the object is created, so a scene
// can carry its own limits and base paths.
#include "assets/r2_config.h"
#include "engine/component.h"

namespace Morvik::Spider::Assets {

class Resource2Config : public engine::Component {
  public:
    R2_Config Config;

  protected:
    void OnCreated() override;
};

}  // namespace Morvik::Spider::Assets
