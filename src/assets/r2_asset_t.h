#pragma once
// R2_AssetT<T>: a typed request, and R2_Request<T>, the value handle the loader gives back.
//
//   auto bg = Resources2::Api()->Load_AssetBundle<engine::Sprite>("bg/bg3");
//   co_await bg;                      // in a timed sequence; done on completion or error
//   if (bg->isError()) Log(bg->error); else use(*bg->dataT);
#include <functional>
#include <map>
#include <memory>

#include "assets/r2_asset.h"
#include "engine/log.h"

namespace Morvik::Spider::Assets {

template <typename T>
class R2_AssetT : public R2_Asset {
  public:
    R2_AssetT(std::string id, R2_AssetLocation where) : R2_Asset(std::move(id), where, typeid(T)) {}

    std::shared_ptr<const T> dataT;
    // A caller-owned dictionary from local id to loaded object, filled on completion.
    std::map<std::string, std::shared_ptr<const T>>* cacheT = nullptr;

    R2_AssetT& Set_OnCompleteT(std::function<void(const std::shared_ptr<const T>&)> callback) {
        _onCompleteT.push_back(std::move(callback));
        return *this;
    }
    R2_AssetT& Set_Cache(std::map<std::string, std::shared_ptr<const T>>* cache, std::string id) {
        if (!CanConfigure())
            return *this;
        if (cacheT != nullptr) {
            engine::Log::Warning("CacheT already set!");
            return *this;
        }
        cacheT = cache;
        localId = std::move(id);
        return *this;
    }

  protected:
    void RaiseTypedComplete() override {
        dataT = loadedData.As<T>();
        if (cacheT != nullptr && !localId.empty() && cacheT->count(localId) == 0)
            (*cacheT)[localId] = dataT;
        for (const auto& callback : _onCompleteT)
            callback(dataT);
    }

  private:
    std::vector<std::function<void(const std::shared_ptr<const T>&)>> _onCompleteT;
};

template <typename T>
class R2_Request {
  public:
    R2_Request() = default;
    explicit R2_Request(std::shared_ptr<R2_AssetT<T>> asset) : asset_(std::move(asset)) {}

    // An empty handle (a refused request) counts as done.
    [[nodiscard]] bool IsDone() const { return !asset_ || asset_->isDone(); }
    [[nodiscard]] explicit operator bool() const { return asset_ != nullptr; }
    R2_AssetT<T>* operator->() const { return asset_.get(); }
    R2_AssetT<T>& operator*() const { return *asset_; }
    [[nodiscard]] const std::shared_ptr<R2_AssetT<T>>& Get() const { return asset_; }

  private:
    std::shared_ptr<R2_AssetT<T>> asset_;
};

}  // namespace Morvik::Spider::Assets
