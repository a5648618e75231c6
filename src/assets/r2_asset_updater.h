#pragma once
// R2_AssetUpdater: drives one request from the moment it leaves the queue to its one end. It
// picks the loaders for the request's location, in order:
//   Resources         built-in resources
//   StreamingAssets   a file under the streaming-assets folder
//   Local             a file under the local persistent folder
//   Web               a download (retried maxRetry times, retryDelay apart)
//   AssetBundle       an object inside a bundle
//   WebCache, Updatable_*   the local file first (or the web first after PreferWebContent),
//                     then the other, then (Updatable) the built-in copy
// A loader that fails with a non-critical error hands over to the next one ("loader changed");
// the request fails with the last error when none is left.
#include <memory>
#include <vector>

#include "assets/r2_asset.h"
#include "assets/r2_loader.h"

namespace Morvik::Spider::Assets {

class R2_AssetUpdater {
  public:
    explicit R2_AssetUpdater(std::shared_ptr<R2_Asset> request);

    [[nodiscard]] const std::shared_ptr<R2_Asset>& Request() const { return request_; }
    [[nodiscard]] bool IsStarted() const { return started_; }
    [[nodiscard]] bool IsEnded() const { return request_->isDone(); }
    [[nodiscard]] bool LoaderChanged() const { return loaderChanged_; }

    void Start();
    // Once a frame while the request is loading.
    void Update();

  private:
    void StartLoader();

    std::shared_ptr<R2_Asset> request_;
    std::vector<R2_AssetLocation> plan_;
    std::size_t step_ = 0;
    std::shared_ptr<R2_Loader> loader_;
    bool started_ = false;
    bool loaderChanged_ = false;
    double retryAt_ = -1;
};

}  // namespace Morvik::Spider::Assets
