/*
 * Passes the component's Config to the loader on creation, replacing the shared base paths too;
 * with no current scene and no loader, nothing happens.
 */
#include "assets/resource2_config.h"

#include "assets/resources2.h"

namespace Morvik::Spider::Assets {

void Resource2Config::OnCreated() {
    if (auto* loader = Resources2::Api())
        loader->SetConfig(Config, true);
}

}  // namespace Morvik::Spider::Assets
