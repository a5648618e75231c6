#pragma once
// R2_Asset: one request to the loader. It is configured (priority, hash, custom base paths,
// cache, target texture, callbacks) while it waits in the queue; once it leaves the queue it is
// `validated` and its configuration is frozen. R2_AssetT<T> (r2_asset_t.h) adds the typed
// result.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

#include "assets/content_hash.h"
#include "assets/r2_config.h"
#include "assets/r2_process.h"

namespace Morvik::Spider::Assets {

class R2_Asset : public R2_Process, public std::enable_shared_from_this<R2_Asset> {
  public:
    static inline int INSTANCE_COUNT = 0;

    R2_Asset(std::string assetId, R2_AssetLocation location, std::type_index typeT);

    bool validated = false;
    std::string globalId;
    std::string localId;
    bool preferLocalContent = true;
    std::function<bool()> _validator;  // must answer yes before the request may start
    int retry = 0;
    int maxRetry = 0;
    float timeOut = 0;
    double stLoadTime = 0;  // game time before which it may not start
    double createTime = 0;
    R2_AssetLocation location;
    std::type_index typeT;
    std::string assetId;
    std::shared_ptr<R2_CustomURL> customURL;
    std::optional<Hash128> hash128;
    std::string log;
    int instanceIndex;
    std::string basePath;
    std::string url;
    long long lastModification = 0;
    std::shared_ptr<engine::ImageData> tempTex;
    std::string loaderName;  // the loader that served it ("FileIO", "Web", ...)

    // Higher starts first; +1000 for an asset-bundle request whose bundle is in the cache.
    [[nodiscard]] int EffectivePriority() const;
    [[nodiscard]] int Priority() const { return _priority; }
    [[nodiscard]] bool IsCached() const;

    R2_Asset& Set_Priority(int priority);
    R2_Asset& PreferWebContent();
    R2_Asset& Set_Hash128(const Hash128& hash);
    R2_Asset& Set_CustomURL(std::shared_ptr<R2_CustomURL> custom);
    R2_Asset& Set_GlobalId(std::string id);
    R2_Asset& Set_Validator(std::function<bool()> validator);
    R2_Asset& Set_StartTime(double gameTime);
    R2_Asset& Set_TargetTexture(std::shared_ptr<engine::ImageData> texture);
    R2_Asset& Set_OnError(std::function<void(const std::string&)> callback);
    R2_Asset& Set_OnComplete(std::function<void(const R2_Object&)> callback);
    R2_Asset& Set_OnProgress(std::function<void(float)> callback);

    // The log entry's text form.
    [[nodiscard]] std::string ToLogString() const;

    // Loader side: the same result as `other`, copied across (a shared global id).
    void BridgeFrom(const R2_Asset& other);
    [[nodiscard]] double startTime() const { return startTime_; }
    [[nodiscard]] double finishTime() const { return finishTime_; }
    void MarkStarted(double now) { startTime_ = now; }

  protected:
    // False (with the warning) when the configuration is already frozen.
    [[nodiscard]] bool CanConfigure() const;
    void OnFailed(const std::string& message) override;
    bool AcceptData(const R2_Object& data, std::string& why) override;

    int _priority = 0;
    double startTime_ = 0;
    double finishTime_ = 0;
};

}  // namespace Morvik::Spider::Assets
