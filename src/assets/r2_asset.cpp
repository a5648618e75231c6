/*
 * Builds a request, guards its settings and records how it ended. The setters that shape the load
 * first ask CanConfigure, return the request for chaining and leave it as it was when they are
 * refused. For ordering, the asset id is followed to the manifest's table and from there to the
 * cache folder. The end comes in through AcceptData or OnFailed, which both stamp the finish time,
 * or through BridgeFrom, which replays another request's end on this one.
 */
#include "assets/r2_asset.h"

#include "assets/r2_asset_bundle.h"
#include "assets/r2_asset_bundle_manifest.h"
#include "engine/log.h"
#include "engine/time.h"

namespace Morvik::Spider::Assets {

// The counter is read before it is raised, so the first request gets instanceIndex 0 and later
// ones count up in order of creation.
R2_Asset::R2_Asset(std::string id, R2_AssetLocation where, std::type_index type)
    : createTime(engine::Time::SinceStart()),
      location(where),
      typeT(type),
      assetId(std::move(id)),
      instanceIndex(INSTANCE_COUNT++) {}

// Answers from what is already known: Find never starts a manifest load, so a bundle counts as not
// cached until its group's manifest is in. Each call looks at the disk through HasCache.
bool R2_Asset::IsCached() const {
    if (location != R2_AssetLocation::AssetBundle)
        return false;
    // Splits "[group:]bundle[|asset]" far enough to name the bundle: " main :Card/3|face" gives
    // group "main" and, once lowered, bundle "card/3". Without a colon the group stays empty.
    const auto colon = assetId.find(':');
    std::string group = colon == std::string::npos ? std::string() : assetId.substr(0, colon);
    std::string rest = colon == std::string::npos ? assetId : assetId.substr(colon + 1);
    const auto trimFirst = group.find_first_not_of(' ');
    group = trimFirst == std::string::npos
                ? std::string()
                : group.substr(trimFirst, group.find_last_not_of(' ') - trimFirst + 1);
    rest = rest.substr(0, rest.find('|'));
    auto manifest = R2_AssetBundleManifest::Find(group);
    if (!manifest)
        return false;
    const auto hash = manifest->GetHash128(R2_AssetBundleManifest::LowerCase(rest));
    return hash && R2_AssetBundle::HasCache(*hash);
}

// Worked out anew on each call, since a manifest may arrive while the request waits. A cached
// bundle with priority 5 counts as 1005 and so goes before an uncached one with 900.
int R2_Asset::EffectivePriority() const {
    return _priority + (IsCached() ? 1000 : 0);
}

bool R2_Asset::CanConfigure() const {
    if (validated) {
        engine::Log::Warning("Loader already started, can not change configuration!");
        return false;
    }
    return true;
}

R2_Asset& R2_Asset::Set_Priority(int priority) {
    if (CanConfigure())
        _priority = priority;
    return *this;
}

R2_Asset& R2_Asset::PreferWebContent() {
    if (CanConfigure())
        preferLocalContent = false;
    return *this;
}

R2_Asset& R2_Asset::Set_Hash128(const Hash128& hash) {
    if (!CanConfigure())
        return *this;
    // The hash may be set once and only for a bundle request; a second hash is refused with a
    // warning and the first one stays.
    if (location != R2_AssetLocation::AssetBundle) {
        engine::Log::Warning(
            "Something wrong, Set_Hash128 only valid for loading AssetBundles from the web!");
        return *this;
    }
    if (hash128) {
        engine::Log::Warning("Something wrong, hash128 already set!");
        return *this;
    }
    hash128 = hash;
    log += " hash=" + hash.ToString();
    return *this;
}

R2_Asset& R2_Asset::Set_CustomURL(std::shared_ptr<R2_CustomURL> custom) {
    if (!CanConfigure())
        return *this;
    if (customURL) {
        engine::Log::Warning("customURL already set!");
        return *this;
    }
    customURL = std::move(custom);
    return *this;
}

R2_Asset& R2_Asset::Set_GlobalId(std::string id) {
    if (CanConfigure())
        globalId = std::move(id);
    return *this;
}

R2_Asset& R2_Asset::Set_Validator(std::function<bool()> validator) {
    if (CanConfigure())
        _validator = std::move(validator);
    return *this;
}

R2_Asset& R2_Asset::Set_StartTime(double gameTime) {
    if (CanConfigure())
        stLoadTime = gameTime;
    return *this;
}

R2_Asset& R2_Asset::Set_TargetTexture(std::shared_ptr<engine::ImageData> texture) {
    if (!CanConfigure())
        return *this;
    // The type asked for must be exactly ImageData, because the texture handed in is the one meant
    // to take the result.
    if (typeT != typeid(engine::ImageData)) {
        engine::Log::Warning(
            "Set_TargetTexture() is only valid when load Texture2D, currently loading <" +
            R2_TypeName(typeT) + ">");
        return *this;
    }
    if (tempTex) {
        engine::Log::Warning("Temp Texture has already created! Can not set!");
        return *this;
    }
    tempTex = std::move(texture);
    return *this;
}

// Callback setters are allowed after the start too: a caller may still want to hear the end.
R2_Asset& R2_Asset::Set_OnError(std::function<void(const std::string&)> callback) {
    AddOnError(std::move(callback));
    return *this;
}
R2_Asset& R2_Asset::Set_OnComplete(std::function<void(const R2_Object&)> callback) {
    AddOnComplete(std::move(callback));
    return *this;
}
R2_Asset& R2_Asset::Set_OnProgress(std::function<void(float)> callback) {
    AddOnProgress(std::move(callback));
    return *this;
}

// Checks the result before it counts as loaded. The types must be identical, so an object of a
// derived type is refused too. The finish time is stamped even when the data is refused, and `why`
// is filled only then.
bool R2_Asset::AcceptData(const R2_Object& data, std::string& why) {
    finishTime_ = engine::Time::SinceStart();
    if (!data) {
        why = "Loaded is null (might because type mismatched)! " + R2_TypeName(typeT);
        return false;
    }
    if (data.type != typeT) {
        why = "Type missmatch! " + R2_TypeName(data.type) + " is not of type " + R2_TypeName(typeT);
        return false;
    }
    return true;
}

void R2_Asset::OnFailed(const std::string& message) {
    finishTime_ = engine::Time::SinceStart();
    // Failures at the Resources location are not logged here; the message still reaches this
    // method.
    if (location != R2_AssetLocation::Resources)
        engine::Log::Warning("Error loading " + url + "\n" + message);
}

// `other` must have ended before this call: whatever is not complete is passed on as a failure.
// The byte counts and url are copied before the load begins, so they are in place when the end is
// reported.
void R2_Asset::BridgeFrom(const R2_Asset& other) {
    _wSelfLoaded = other._wSelfLoaded;
    _wSelfTotal = other._wSelfTotal;
    url = other.url;
    BeginLoad();
    if (other.isComplete()) {
        CompleteLoad(other.loadedData);
    } else {
        // An empty error would tell the listener nothing, so the shared global id is named
        // instead.
        FailLoad(other.error.empty() ? "shared load of <" + other.globalId + "> failed"
                                     : other.error);
    }
}

std::string R2_Asset::ToLogString() const {
    return "[updater=" + loaderName + " id=" + assetId + "] status=" + StatusName(_status) +
           " typeT=" + R2_TypeName(typeT) + "\n" + url +
           "\ncreateTime=" + std::to_string(createTime) +
           " startTime=" + std::to_string(startTime_) +
           " finishTime=" + std::to_string(finishTime_) + " \n" + error +
           "\npriority=" + std::to_string(_priority) +
           " hash=" + (hash128 ? hash128->ToString() : std::string()) + " loader=" + loaderName +
           " location=" + LocationName(location);
}

}  // namespace Morvik::Spider::Assets
