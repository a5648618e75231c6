/*
 * Answers which base path a location starts from. R2_CustomURL hands its stored strings back
 * unchanged, while R2_URLConfig first runs Validate, which rewrites its paths once, and warns when
 * the web or bundle path is missing. The asset updater appends the asset id straight to the
 * result, so the trailing slash matters.
 */
#include "assets/r2_config.h"

#include <algorithm>

#include "engine/data_folder.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace Morvik::Spider::Assets {

std::string R2_CustomURL::GetBasePath(R2_AssetLocation location) {
    switch (location) {
        case R2_AssetLocation::Resources:
            return "";
        case R2_AssetLocation::StreamingAssets:
            return streamingAssetPath;
        case R2_AssetLocation::Web:
            return webPath;
        case R2_AssetLocation::AssetBundle:
            return assetBundlePath;
        case R2_AssetLocation::Local:
            return localPath;
        default:
            engine::Log::Warning("Getting BasePath at unsupported location : " +
                                 LocationName(location));
            return "";
    }
}

std::string R2_URLConfig::Normalise(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    const auto first = path.find_first_not_of(" \t\r\n");
    const auto last = path.find_last_not_of(" \t\r\n");
    path = first == std::string::npos ? std::string() : path.substr(first, last - first + 1);
    // Blank input is empty by now and becomes "/", while " a\b " ends as "a/b/".
    if (path.empty() || path.back() != '/')
        path.push_back('/');
    return path;
}

void R2_URLConfig::Validate() {
    // localPath is prefixed with the data folder below, so a second pass would prefix it twice.
    // Paths assigned after the first pass are used as given.
    if (validated)
        return;
    validated = true;
    localPath = Normalise(engine::DataFolder::Path() + "/" + localPath);
    // Empty paths are left alone because Normalise would turn them into "/", and the warnings in
    // GetBasePath depend on finding them empty.
    if (!assetBundlePath.empty())
        assetBundlePath = Normalise(assetBundlePath);
    if (!webPath.empty())
        webPath = Normalise(webPath);
    // Streaming assets on the desktop are the read-only content folder.
    if (streamingAssetPath.empty())
        streamingAssetPath = Normalise(engine::Resources::ContentRoot());
}

std::string R2_URLConfig::GetBasePath(R2_AssetLocation location) {
    Validate();
    switch (location) {
        case R2_AssetLocation::StreamingAssets:
            return streamingAssetPath;
        case R2_AssetLocation::Web:
            // The flag is static, so one warning serves all instances; the bundle path warning
            // below repeats on every call that finds the path empty.
            if (webPath.empty() && !loggedDefaultWebPath) {
                loggedDefaultWebPath = true;
                engine::Log::Warning(
                    "Default Web path not configured, you wont' be able to load resources from "
                    "the web using relative links");
            }
            return webPath;
        case R2_AssetLocation::AssetBundle:
            if (assetBundlePath.empty()) {
                engine::Log::Warning(
                    "Default AssetBundle Path not configured, you wont' be able to load "
                    "AssetBundle from the web");
            }
            return assetBundlePath;
        case R2_AssetLocation::Resources:
            return "";
        case R2_AssetLocation::Local:
            return localPath;
        default:
            return R2_CustomURL::GetBasePath(location);
    }
}

}  // namespace Morvik::Spider::Assets
