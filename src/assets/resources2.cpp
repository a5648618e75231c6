/*
 * Moves load requests through a chain of lists, one step per frame. A new request waits in
 * pending_; RefreshQueue then moves it to queue_, ends it from the cache or map_, or parks it
 * behind a running load of the same global id. StartNewLoads gives each queued request an updater
 * in loadingList_, and UpdateLoadingList later records the result and passes it to the parked
 * requests. The lists have no lock, so everything here has to be called from one thread.
 */
#include "assets/resources2.h"

#include <algorithm>
#include <chrono>

#include "assets/bundle_codec.h"
#include "assets/r2_asset_bundle_manifest.h"
#include "assets/r2_asset_updater.h"
#include "assets/r2_fetch.h"
#include "assets/r2_routine.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/time.h"

namespace Morvik::Spider::Assets {

Resources2::Resources2() = default;

Resources2::~Resources2() {
    // Only the registered loader clears the pointer, so destroying a second instance leaves the
    // first one reachable.
    if (_api == this)
        _api = nullptr;
    // Routines and transfers go first: a transfer's worker is joined as it is released.
    routines_.clear();
    // Members are destroyed in reverse order of declaration, so without these explicit clears
    // webTransfers_ and loaderCounts_ would be gone before the routines are released.
    manifests_.clear();
}

Resources2* Resources2::Existing() {
    return _api;
}

Resources2* Resources2::Api() {
    if (_api != nullptr)
        return _api;
    engine::Scene* scene = engine::Scene::Current();
    if (scene == nullptr)
        return nullptr;
    // A loader already placed in the scene under this name is adopted, so its queues and cache are
    // kept instead of starting a second one.
    if (auto* found = scene->FindObject(kObjectName)) {
        if (auto* existing = found->GetComponent<Resources2>()) {
            _api = existing;
            return _api;
        }
    }
    auto& object = scene->CreateObject(kObjectName);
    _api = &object.AddComponent<Resources2>();
    return _api;
}

// Limits apply from the next frame, but maxRetry and timeOut are copied into a request by Enqueue,
// so requests already made keep their old values.
void Resources2::SetConfig(const R2_Config& config, bool applyAssetUpdater) {
    const R2_URLConfig urls = config_.urlConfig;
    config_ = config;
    if (!applyAssetUpdater)
        config_.urlConfig = urls;  // keep the shared base paths
}

void Resources2::Crypt(std::span<std::uint8_t> data, const std::string& key) {
    BundleCodec::Crypt(data, key);
}

bool Resources2::Compress(const std::string& source, const std::string& output,
                          std::string& error) {
    return BundleCodec::Compress(source, output, error);
}

// The frame gate is static, so it covers every caller in the process. Busy leaves error and the
// output untouched.
R2_DecompressResult Resources2::DeCompress(const std::string& source, const std::string& output,
                                           std::string& error, std::uint64_t maxOutput) {
    const long long frame = engine::Time::Frame();
    if (decompressFrame_ == frame)
        return R2_DecompressResult::Busy;
    // The frame is claimed before the work starts, so a failed attempt uses it up as well.
    decompressFrame_ = frame;
    const auto started = std::chrono::steady_clock::now();
    const bool ok = BundleCodec::DeCompress(source, output, error, maxOutput);
    if (LOG_ENABLE) {
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - started;
        engine::Log::Info(std::to_string(took.count()) + " Decompress : " + source);
    }
    return ok ? R2_DecompressResult::Done : R2_DecompressResult::Failed;
}

// Nothing is started here: the request waits for the next Update, which lets Load attach the
// completion and error handlers after this returns.
void Resources2::Enqueue(std::shared_ptr<R2_Asset> request) {
    request->maxRetry = config_.maxRetry;
    request->timeOut = config_.timeOut;
    if (LOG_ENABLE)
        logs_.push_back(request->ToLogString());
    pending_.push_back(std::move(request));
}

// Type and location are part of the key, so one asset id loaded as two types or from two places
// gets separate cache entries.
std::string Resources2::CacheKey(const R2_Asset& request) {
    return R2_TypeName(request.typeT) + "|" + LocationName(request.location) + "|" +
           request.assetId;
}

// None means the request has no global id and NotFound that the id is still free. Valid means it
// is registered for the same type and asset id, Invalid that it belongs to something else, which
// is logged.
R2_GlobalId Resources2::CheckGlobalId(const R2_Asset& request) const {
    if (request.globalId.empty())
        return R2_GlobalId::None;
    const auto it = map_.find(request.globalId);
    if (it == map_.end())
        return R2_GlobalId::NotFound;
    const R2_Asset& known = *it->second;
    if (known.typeT == request.typeT && known.assetId == request.assetId)
        return R2_GlobalId::Valid;
    engine::Log::Warning("Duplicated globalId <" + request.globalId + "> found with \n" +
                         R2_TypeName(known.typeT) + " url=" + known.assetId +
                         R2_TypeName(request.typeT) + " url=" + request.assetId);
    return R2_GlobalId::Invalid;
}

// Finished loads are removed first so that their slots can be filled in the same frame. Routines
// come last, so one added while a load starts gets its first tick in this frame too.
void Resources2::Update() {
    ++frame_;
    UpdateLoadingList();
    StartNewLoads();
    WalkRoutines();
}

void Resources2::UpdateLoadingList() {
    // Both loops run backwards so that erasing index i does not shift the entries still to be
    // visited.
    for (std::size_t i = updateList_.size(); i-- > 0;) {
        if (updateList_[i]->IsEnded())
            updateList_.erase(updateList_.begin() + static_cast<long>(i));
    }
    for (std::size_t i = loadingList_.size(); i-- > 0;) {
        const auto updater = loadingList_[i];
        const auto& request = updater->Request();
        // A request can already be done before its updater's turn; it then skips the update but
        // still goes through the bookkeeping below.
        if (!request->isDone()) {
            updater->Update();
            if (!request->isDone())
                continue;
        }
        if (request->isComplete())
            loadedCache_.Add(CacheKey(*request), request->loadedData.value);
        if (!request->globalId.empty()) {
            const auto waiting = loadingGlobalIds_.find(request->globalId);
            if (waiting != loadingGlobalIds_.end()) {
                // The entry goes whether the load succeeded or failed. After a failure the id is
                // in neither map, so the next request for it starts a fresh load.
                auto list = std::move(waiting->second);
                loadingGlobalIds_.erase(waiting);
                for (const auto& other : list) {
                    if (other == request) {
                        engine::Log::Warning("Should not add self to loadingGlobalIds list!");
                        continue;
                    }
                    // Waiters end with the shared load's result: its data, or its error, so a
                    // failed shared load never leaves them waiting for ever.
                    other->BridgeFrom(*request);
                }
            }
            // The first completed request keeps the global id; a later one never replaces it.
            // Entries of map_ are not removed while the loader lives, so these objects stay in
            // memory.
            if (request->isComplete() && CheckGlobalId(*request) == R2_GlobalId::NotFound)
                map_[request->globalId] = request;
        }
        loadingList_.erase(loadingList_.begin() + static_cast<long>(i));
        // An updater can outlast its request. It is no longer updated from here, but it takes up a
        // loader slot until it reports its end.
        if (!updater->IsEnded())
            updateList_.push_back(updater);
    }
}

// Sorts out which pending requests may go on, orders the queue by priority, then ends queued
// requests whose global id has been registered. Requests held back by time or validator stay in
// pending_ and are tested again on the next call, so a validator may run many times.
void Resources2::RefreshQueue() {
    bool moved = false;
    const double now = engine::Time::SinceStart();
    // Walking backwards puts the newest request into queue_ first. With equal priorities A, B, C
    // pending in that order become C, B, A, and StartNewLoads takes A from the back first.
    for (std::size_t i = pending_.size(); i-- > 0;) {
        auto request = pending_[i];
        if (request->stLoadTime > now) {
            if (LOG_ENABLE)
                engine::Log::Warning("wait! " + std::to_string(request->stLoadTime) + " > " +
                                     std::to_string(now));
            continue;
        }
        if (request->_validator && !request->_validator())
            continue;
        pending_.erase(pending_.begin() + static_cast<long>(i));
        moved = true;
        if (request->globalId.empty()) {
            // An object still alive in the MRU cache is handed over without a load.
            if (auto live = loadedCache_.Get(CacheKey(*request))) {
                request->validated = true;
                request->loaderName = "R2.Cache";
                request->BeginLoad();
                // A cache hit goes through the usual begin and complete steps, so it takes no
                // loader slot and still ends like a loaded request.
                request->CompleteLoad(R2_Object{request->typeT, live});
                continue;
            }
            queue_.push_back(request);
        } else if (const auto known = map_.find(request->globalId); known != map_.end()) {
            request->validated = true;
            request->BridgeFrom(*known->second);
        } else if (const auto loading = loadingGlobalIds_.find(request->globalId);
                   loading != loadingGlobalIds_.end()) {
            request->validated = true;
            loading->second.push_back(request);
        } else {
            // The empty list marks the id as being loaded; requests found later with the same id
            // join it instead of being queued.
            loadingGlobalIds_[request->globalId] = {};
            queue_.push_back(request);
        }
    }
    if (moved) {
        // Each request's effective priority is taken once: the cached bonus looks at the disk.
        std::vector<std::pair<int, std::shared_ptr<R2_Asset>>> keyed;
        keyed.reserve(queue_.size());
        // EffectivePriority is read before the pointer is taken, because std::move is only a cast
        // and the move itself happens inside emplace_back.
        for (auto& request : queue_)
            keyed.emplace_back(request->EffectivePriority(), std::move(request));
        // Ascending order leaves the highest priority at the back, where pop_back takes it without
        // shifting the rest.
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 0; i < keyed.size(); ++i)
            queue_[i] = std::move(keyed[i].second);
    }
    for (std::size_t i = queue_.size(); i-- > 0;) {
        auto request = queue_[i];
        if (CheckGlobalId(*request) != R2_GlobalId::Valid)
            continue;
        queue_.erase(queue_.begin() + static_cast<long>(i));
        request->validated = true;
        // Valid guarantees an entry in map_, so at() cannot throw here.
        request->BridgeFrom(*map_.at(request->globalId));
    }
}

void Resources2::StartNewLoads() {
    // With maxLoaders 4, one updater finishing and two loading, one new load may start. A limit of
    // 0 or less allows 10 starts per frame, whatever is already running. If the limit was lowered
    // below the number in use, the result is negative and nothing starts.
    int allowance =
        config_.maxLoaders <= 0
            ? 10
            : config_.maxLoaders - static_cast<int>(updateList_.size() + loadingList_.size());
    RefreshQueue();
    while (allowance > 0 && !queue_.empty()) {
        auto request = queue_.back();
        queue_.pop_back();
        request->validated = true;
        auto updater = std::make_shared<R2_AssetUpdater>(request);
        // The updater is listed before Start runs, so it is already counted as loading while it
        // starts; its first Update comes in the next frame.
        loadingList_.push_back(updater);
        updater->Start();
        --allowance;
    }
}

void Resources2::AddRoutine(std::shared_ptr<R2_Routine> routine) {
    routines_.push_back(std::move(routine));
}

void Resources2::RemoveRoutine(const R2_Routine* routine) {
    const auto it = std::find_if(routines_.begin(), routines_.end(),
                                 [routine](const auto& r) { return r.get() == routine; });
    if (it != routines_.end())
        routines_.erase(it);
}

void Resources2::WalkRoutines() {
    // Tick may add or remove routines, which would invalidate an iterator over routines_. The copy
    // also keeps each routine alive during its own tick; routines added meanwhile wait until the
    // next frame.
    const auto copy = routines_;
    for (const auto& routine : copy) {
        if (routine->IsEnded()) {
            // An ended routine is expected to have left the list by now. One removed earlier in
            // this walk is skipped quietly, while one still listed is logged and removed.
            const bool contains =
                std::find(routines_.begin(), routines_.end(), routine) != routines_.end();
            if (contains) {
                engine::Log::Warning(std::to_string(frame_) + " Something wrong ! routine" +
                                     ": contains=" + (contains ? "True" : "False"));
                RemoveRoutine(routine.get());
            }
            continue;
        }
        routine->Tick();
    }
}

}  // namespace Morvik::Spider::Assets
