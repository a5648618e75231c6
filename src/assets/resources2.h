#pragma once
// Resources2: the general loader of typed assets, one scene object "~Resources2" made on first
// use.
//
//   Api / Existing         the loader (made in the current scene) / the loader if there is one
//   SetConfig              limits, times and the shared base paths
//   Load<T>(id, location)  a request: a handle that a timed sequence can co_await
//   Load_AssetBundle<T> ... shorthands per location
//   GetAsset / GetLoadedData   what a global id was loaded as
//   Crypt / Compress / DeCompress   the bundle transport routines (bundle_codec.h); at most one
//                          decompression starts per frame
//   Update                 one frame of the queue (called by the scene object every frame)
//
// The life of a request: pending (until its start time and validator allow) -> queue (sorted by
// effective priority, highest first; equal priorities first come, first served) -> loading (at
// most maxLoaders at once) -> complete or error, exactly once. Requests with the same global id
// share one load: later ones wait on it and end with its result, its data or its error.
// Completed objects also go into an MRU cache ("R2.Cache", 100 entries), so asking again for
// an object still in memory costs no load.
#include <algorithm>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <typeindex>
#include <vector>

#include "assets/r2_asset_t.h"
#include "assets/r2_cache.h"
#include "assets/r2_config.h"
#include "engine/component.h"
#include "engine/log.h"

namespace Morvik::Spider::Assets {

class R2_AssetUpdater;
class R2_AssetBundleManifest;
class R2_Routine;
class R2_WebTransfer;

enum class R2_DecompressResult { Busy, Done, Failed };

class Resources2 : public engine::Component {
  public:
    static inline bool LOG_ENABLE = false;
    static constexpr const char* kObjectName = "~Resources2";

    Resources2();
    ~Resources2() override;

    // The loader, made in the current scene on first use; null when no scene runs.
    [[nodiscard]] static Resources2* Api();
    [[nodiscard]] static Resources2* Existing();

    void SetConfig(const R2_Config& config, bool applyAssetUpdater = true);
    [[nodiscard]] R2_Config& Config() { return config_; }

    template <typename T>
    R2_Request<T> Load(std::string assetId, R2_AssetLocation location) {
        std::replace(assetId.begin(), assetId.end(), '\\', '/');
        if (assetId.empty()) {
            engine::Log::Warning("id to load should not be null or empty !");
            return {};
        }
        auto request = std::make_shared<R2_AssetT<T>>(std::move(assetId), location);
        Enqueue(request);
        return R2_Request<T>(request);
    }
    template <typename T>
    R2_Request<T> Load(std::string assetId, R2_AssetLocation location,
                       std::function<void(const std::shared_ptr<const T>&)> onComplete,
                       std::function<void(const std::string&)> onError) {
        auto request = Load<T>(std::move(assetId), location);
        if (request) {
            if (onComplete)
                request->Set_OnCompleteT(std::move(onComplete));
            if (onError)
                request->Set_OnError(std::move(onError));
        }
        return request;
    }
    template <typename T>
    R2_Request<T> Load_AssetBundle(std::string id) {
        return Load<T>(std::move(id), R2_AssetLocation::AssetBundle);
    }
    template <typename T>
    R2_Request<T> Load_Resources(std::string id) {
        return Load<T>(std::move(id), R2_AssetLocation::Resources);
    }
    template <typename T>
    R2_Request<T> Load_StreamingAssets(std::string id) {
        return Load<T>(std::move(id), R2_AssetLocation::StreamingAssets);
    }
    template <typename T>
    R2_Request<T> Load_Web(std::string id) {
        return Load<T>(std::move(id), R2_AssetLocation::Web);
    }
    template <typename T>
    R2_Request<T> Load_Local(std::string id) {
        return Load<T>(std::move(id), R2_AssetLocation::Local);
    }
    template <typename T>
    R2_Request<T> Load_WebCache(std::string id) {
        return Load<T>(std::move(id), R2_AssetLocation::WebCache);
    }
    template <typename T>
    R2_Request<T> Load_UpdatableResources(std::string id) {
        return Load<T>(std::move(id), R2_AssetLocation::Updatable_Resources);
    }
    template <typename T>
    R2_Request<T> Load_UpdatableStreamingAssets(std::string id) {
        return Load<T>(std::move(id), R2_AssetLocation::Updatable_StreamingAsset);
    }

    template <typename T>
    [[nodiscard]] std::shared_ptr<R2_AssetT<T>> GetAsset(const std::string& globalId) const {
        const auto it = map_.find(globalId);
        if (it == map_.end())
            return nullptr;
        return std::dynamic_pointer_cast<R2_AssetT<T>>(it->second);
    }
    template <typename T>
    [[nodiscard]] std::shared_ptr<const T> GetLoadedData(const std::string& globalId) const {
        const auto it = map_.find(globalId);
        return it == map_.end() ? nullptr : it->second->loadedData.template As<T>();
    }

    static void Crypt(std::span<std::uint8_t> data, const std::string& key);
    [[nodiscard]] static bool Compress(const std::string& source, const std::string& output,
                                       std::string& error);
    // Busy when a decompression already ran this frame (try again next frame).
    [[nodiscard]] static R2_DecompressResult DeCompress(const std::string& source,
                                                        const std::string& output,
                                                        std::string& error,
                                                        std::uint64_t maxOutput);

    // One frame of the queue and of the running routines.
    void Update();

    // --- what the loader's parts share (process-wide while the loader lives) ---
    void AddRoutine(std::shared_ptr<R2_Routine> routine);
    void RemoveRoutine(const R2_Routine* routine);
    [[nodiscard]] std::map<std::string, std::shared_ptr<R2_AssetBundleManifest>>& Manifests() {
        return manifests_;
    }
    [[nodiscard]] std::map<std::type_index, int>& LoaderCounts() { return loaderCounts_; }
    [[nodiscard]] std::map<std::string, std::weak_ptr<R2_WebTransfer>>& WebTransfers() {
        return webTransfers_;
    }
    [[nodiscard]] R2_Cache& LoadedCache() { return loadedCache_; }

    // --- inspection (tests, the developer panel) ---
    [[nodiscard]] std::size_t PendingCount() const { return pending_.size(); }
    [[nodiscard]] std::size_t QueueCount() const { return queue_.size(); }
    [[nodiscard]] std::size_t LoadingCount() const { return loadingList_.size(); }
    [[nodiscard]] std::size_t RoutineCount() const { return routines_.size(); }
    [[nodiscard]] const std::vector<std::string>& Logs() const { return logs_; }

  protected:
    void OnFrame() override { Update(); }
    void OnQuit() override { logs_.clear(); }

  private:
    void Enqueue(std::shared_ptr<R2_Asset> request);
    void RefreshQueue();
    [[nodiscard]] R2_GlobalId CheckGlobalId(const R2_Asset& request) const;
    [[nodiscard]] static std::string CacheKey(const R2_Asset& request);
    void UpdateLoadingList();
    void StartNewLoads();
    void WalkRoutines();

    static inline Resources2* _api = nullptr;
    static inline long long decompressFrame_ = -1;

    R2_Config config_;
    std::vector<std::shared_ptr<R2_AssetUpdater>> loadingList_;
    std::vector<std::shared_ptr<R2_AssetUpdater>> updateList_;
    std::vector<std::string> logs_;
    std::map<std::string, std::shared_ptr<R2_Asset>> map_;
    std::map<std::string, std::vector<std::shared_ptr<R2_Asset>>> loadingGlobalIds_;
    R2_Cache loadedCache_{"R2.Cache", 100};
    std::vector<std::shared_ptr<R2_Asset>> pending_;
    std::vector<std::shared_ptr<R2_Asset>> queue_;
    std::vector<std::shared_ptr<R2_Routine>> routines_;
    std::map<std::string, std::shared_ptr<R2_AssetBundleManifest>> manifests_;
    std::map<std::type_index, int> loaderCounts_;
    std::map<std::string, std::weak_ptr<R2_WebTransfer>> webTransfers_;
    long long frame_ = 0;
};

}  // namespace Morvik::Spider::Assets
