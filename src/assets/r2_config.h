#pragma once
// The loader's configuration records.
//
//   R2_CustomURL   base paths per location for one request (or for all)
//   R2_URLConfig   the shared base paths, normalised once on first use
//   R2_Config      limits and times of the loader
#include <string>

#include "assets/r2_types.h"

namespace Morvik::Spider::Assets {

class R2_CustomURL {
  public:
    virtual ~R2_CustomURL() = default;
    std::string localPath;
    std::string webPath;
    std::string assetBundlePath;
    bool useCacheManifestAssetBundle = false;
    std::string streamingAssetPath;

    // The base path a request at this location starts from.
    [[nodiscard]] virtual std::string GetBasePath(R2_AssetLocation location);
};

class R2_URLConfig : public R2_CustomURL {
  public:
    bool validated = false;
    // Logged once per process: an empty web path.
    static inline bool loggedDefaultWebPath = false;

    [[nodiscard]] std::string GetBasePath(R2_AssetLocation location) override;
    // Backslashes become "/", blanks are trimmed and a trailing "/" is added.
    [[nodiscard]] static std::string Normalise(std::string path);

  private:
    void Validate();
};

struct R2_Config {
    int maxLoaders = 5;
    int maxRetry = 3;
    float retryDelay = 1;
    float timeOut = 30;
    float manifestTimeOut = 3;
    bool clearEditorCache = false;
    bool showGUI = false;
    R2_URLConfig urlConfig;
};

}  // namespace Morvik::Spider::Assets
