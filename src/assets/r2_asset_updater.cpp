/*
 * Turns a request's location into an ordered plan of concrete locations and works through it, one
 * loader at a time. The first Update starts the request; later calls wait out a pending retry,
 * poll the current loader, then complete the request, schedule a retry, step to the next plan
 * entry or fail. plan_, step_, loader_ and retryAt_ carry this state between frames.
 */
#include "assets/r2_asset_updater.h"

#include "assets/r2_asset_bundle_loader.h"
#include "assets/r2_file_io_loader.h"
#include "assets/r2_resources_loader.h"
#include "assets/r2_web_loader.h"
#include "assets/resources2.h"
#include "engine/time.h"

namespace Morvik::Spider::Assets {

R2_AssetUpdater::R2_AssetUpdater(std::shared_ptr<R2_Asset> request) : request_(std::move(request)) {
    using L = R2_AssetLocation;
    switch (request_->location) {
        case L::WebCache:
        case L::Updatable_Resources:
        case L::Updatable_StreamingAsset: {
            const L local =
                request_->location == L::Updatable_StreamingAsset ? L::StreamingAssets : L::Local;
            // With preferLocalContent an Updatable_Resources request gets Local, Web, Resources;
            // without it Web, Local, Resources. WebCache ends after the first two.
            plan_ = request_->preferLocalContent ? std::vector<L>{local, L::Web}
                                                 : std::vector<L>{L::Web, local};
        }
            if (request_->location == L::Updatable_Resources)
                plan_.push_back(L::Resources);
            break;
        default:
            plan_ = {request_->location};
    }
}

void R2_AssetUpdater::Start() {
    started_ = true;
    request_->MarkStarted(engine::Time::SinceStart());
    request_->BeginLoad();
    StartLoader();
}

void R2_AssetUpdater::StartLoader() {
    const R2_AssetLocation where = plan_[step_];
    auto* api = Resources2::Existing();
    R2_CustomURL* urls = request_->customURL
                             ? request_->customURL.get()
                             : (api != nullptr ? &api->Config().urlConfig : nullptr);
    // Rebuilt at every step because the base differs per location. With neither a custom URL nor
    // an existing Resources2 the base is empty and the url is the bare asset id.
    request_->basePath = urls != nullptr ? urls->GetBasePath(where) : std::string();
    request_->url = request_->basePath + request_->assetId;
    switch (where) {
        case R2_AssetLocation::Resources:
            loader_ = std::make_shared<R2_ResourcesLoader>(request_);
            break;
        case R2_AssetLocation::Web:
            loader_ = std::make_shared<R2_WebLoader>(request_);
            break;
        case R2_AssetLocation::AssetBundle:
            loader_ = std::make_shared<R2_AssetBundleLoader>(request_);
            break;
        case R2_AssetLocation::Local:
        case R2_AssetLocation::StreamingAssets:
            loader_ = std::make_shared<R2_FileIOLoader>(request_);
            break;
        default:
            request_->FailLoad("Unsupported location <" + LocationName(where) + ">");
            return;
    }
    loaderChanged_ = false;
    loader_->Start();
}

void R2_AssetUpdater::Update() {
    if (IsEnded())
        return;
    if (!started_) {
        Start();
        return;
    }
    // Tested before the loader, because the failed loader stays in place during the wait and
    // polling it would count the same failure again. A negative retryAt_ means no retry is
    // pending.
    if (retryAt_ >= 0) {
        if (engine::Time::SinceStart() < retryAt_)
            return;
        retryAt_ = -1;
        StartLoader();
        return;
    }
    if (!loader_ || !loader_->IsEnded())
        return;
    if (loader_->Succeeded()) {
        request_->CompleteLoad(loader_->dataT);
        return;
    }
    const std::string error = loader_->error;
    // Retries apply to the Web step alone, and a critical error skips both them and the rest of
    // the plan. With maxRetry 3 and retry at 0, the fourth failed download moves on to the next
    // step.
    if (!loader_->critical && plan_[step_] == R2_AssetLocation::Web &&
        request_->retry < request_->maxRetry) {
        ++request_->retry;
        request_->ReportProgress(0, 0);
        retryAt_ = engine::Time::SinceStart() +
                   (Resources2::Existing() ? Resources2::Existing()->Config().retryDelay : 1.0);
        return;
    }
    if (!loader_->critical && step_ + 1 < plan_.size()) {
        ++step_;
        loaderChanged_ = true;
        StartLoader();
        return;
    }
    request_->FailLoad(error);
}

}  // namespace Morvik::Spider::Assets
