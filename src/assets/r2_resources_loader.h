#pragma once
// R2_ResourcesLoader ("Resources"): a request's object from the built-in resources of the
// content folder. The url without its last extension names the resource.
#include "assets/r2_loader.h"

namespace Morvik::Spider::Assets {

class R2_ResourcesLoader : public R2_Loader {
  public:
    explicit R2_ResourcesLoader(std::shared_ptr<R2_Asset> request)
        : R2_Loader("Resources", std::move(request)) {}

  protected:
    void Load() override;
};

}  // namespace Morvik::Spider::Assets
