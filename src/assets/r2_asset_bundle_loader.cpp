/*
 * Takes one object out of a bundle by splitting the asset id, then waiting in turn for the group's
 * manifest, the bundle's dependencies and the bundle. Load only gets the manifest going; OnUpdate
 * polls the rest and ends in Succeed or Fail. Manifest and bundles are shared with other requests
 * through R2_AssetBundleManifest.
 */
#include "assets/r2_asset_bundle_loader.h"

#include <algorithm>

#include "assets/r2_converter.h"
#include "engine/log.h"

namespace Morvik::Spider::Assets {

namespace {
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}
}  // namespace

R2_AssetBundleLoader::R2_AssetBundleLoader(std::shared_ptr<R2_Asset> request)
    : R2_Loader("AssetBundle", std::move(request)) {
    std::string rest = request_->assetId;
    // " main:Card/3|face|7" gives group "main", bundle "card/3", asset "face" and sub-asset "7".
    // Group and bundle are trimmed and the bundle is lowered to match the manifest's keys; the
    // asset names are kept as written.
    if (const auto colon = rest.find(':'); colon != std::string::npos) {
        bundleGroup = Trim(rest.substr(0, colon));
        rest = rest.substr(colon + 1);
    }
    if (const auto bar = rest.find('|'); bar != std::string::npos) {
        assetName = rest.substr(bar + 1);
        rest = rest.substr(0, bar);
        if (const auto bar2 = assetName.find('|'); bar2 != std::string::npos) {
            subAssetName = assetName.substr(bar2 + 1);
            assetName = assetName.substr(0, bar2);
        }
    }
    bundleName = R2_AssetBundleManifest::LowerCase(Trim(rest));
}

void R2_AssetBundleLoader::Load() {
    request_->url = R2_AssetBundle::BundleAddress(request_->basePath, bundleName);
    // Null comes back only when there is no Resources2, since autoNew is set. A manifest that
    // exists already is returned as it is, ended or not.
    manifest_ = R2_AssetBundleManifest::Get(request_->basePath, bundleGroup, true);
    if (!manifest_)
        Fail("no resource loader to load the manifest of <" + bundleName + ">", false);
}

void R2_AssetBundleLoader::OnUpdate() {
    if (!manifest_->IsEnded())
        return;
    // bundle_ also marks that the loads were asked for, so this block does its work once, on the
    // first update after the manifest has ended.
    if (!bundle_) {
        if (!manifest_->HasData()) {
            Fail("Manifest error, can not load <" + bundleName + ">", false);
            return;
        }
        waiting_ = manifest_->LoadDependencies(bundleName);
        bundle_ = manifest_->LoadBundle(bundleName);
        if (!bundle_) {
            Fail("Manifest error, can not load <" + bundleName + ">", false);
            return;
        }
        // The bundle goes in last, so when several loads fail the loop below reports a dependency
        // before the bundle that needs it.
        waiting_.push_back(bundle_);
    }
    const bool allEnded =
        std::all_of(waiting_.begin(), waiting_.end(), [](const auto& b) { return b->IsEnded(); });
    if (!allEnded)
        return;
    // One failed dependency fails the request even if the bundle itself arrived.
    for (const auto& bundle : waiting_) {
        if (bundle->Failed()) {
            const std::string message =
                "Bundle error:: " + bundle->bundleName + ":" + bundle->error;
            engine::Log::Error(message);
            Fail(message, false);
            return;
        }
    }
    // A theme's object is named after the bundle's last part ("card/3" holds "3", "bg/bg3"
    // holds "bg3"); with no name in the id, the first object of the wanted kind is taken.
    std::string error;
    auto object = R2_Converter::FromBundle(bundle_->Data(), request_->typeT,
                                           subAssetName.empty() ? assetName : subAssetName,
                                           bundleName, error);
    if (!object) {
        Fail(error, true);
        return;
    }
    Succeed(std::move(object));
}

}  // namespace Morvik::Spider::Assets
