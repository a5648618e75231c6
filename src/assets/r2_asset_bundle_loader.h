#pragma once
// R2_AssetBundleLoader ("AssetBundle"): one object from inside a bundle. The asset id is
// "[group:]bundle[|asset[|subAsset]]": the manifest of the group is loaded (once), then the
// bundle's dependencies and the bundle, and the object of the wanted type is taken out of it.
#include <vector>

#include "assets/r2_asset_bundle.h"
#include "assets/r2_asset_bundle_manifest.h"
#include "assets/r2_loader.h"

namespace Morvik::Spider::Assets {

class R2_AssetBundleLoader : public R2_Loader {
  public:
    explicit R2_AssetBundleLoader(std::shared_ptr<R2_Asset> request);

    std::string bundleGroup;
    std::string bundleName;
    std::string assetName;
    std::string subAssetName;

  protected:
    void Load() override;
    void OnUpdate() override;

  private:
    std::shared_ptr<R2_AssetBundleManifest> manifest_;
    std::vector<std::shared_ptr<R2_AssetBundle>> waiting_;
    std::shared_ptr<R2_AssetBundle> bundle_;
};

}  // namespace Morvik::Spider::Assets
