/*
 * Gives readable names to locations, statuses and loadable types. Each function compares its
 * argument with the values it knows and has its own fallback: the number for a location, "?" for a
 * status, the compiler's name for a type.
 */
#include "assets/r2_types.h"

#include <cstdint>
#include <vector>

#include "assets/bundle_file.h"
#include "engine/audio_clip.h"

namespace Morvik::Spider::Assets {

std::string LocationName(R2_AssetLocation location) {
    // The whole value is matched, not its bits. Web with Local is 4 + 32 = 36 and so reads
    // "WebCache", while Resources with StreamingAssets is 3, has no case and comes out as "3".
    switch (location) {
        case R2_AssetLocation::Unknown:
            return "Unknown";
        case R2_AssetLocation::Resources:
            return "Resources";
        case R2_AssetLocation::StreamingAssets:
            return "StreamingAssets";
        case R2_AssetLocation::Web:
            return "Web";
        case R2_AssetLocation::AssetBundle:
            return "AssetBundle";
        case R2_AssetLocation::Local:
            return "Local";
        case R2_AssetLocation::WebCache:
            return "WebCache";
        case R2_AssetLocation::Updatable_Resources:
            return "Updatable_Resources";
        case R2_AssetLocation::Updatable_StreamingAsset:
            return "Updatable_StreamingAsset";
    }
    return std::to_string(static_cast<int>(location));
}

const char* StatusName(R2_ProcessStatus status) {
    switch (status) {
        case R2_ProcessStatus::Idle:
            return "Idle";
        case R2_ProcessStatus::Validate:
            return "Validate";
        case R2_ProcessStatus::Start:
            return "Start";
        case R2_ProcessStatus::Download:
            return "Download";
        case R2_ProcessStatus::Dependency:
            return "Dependency";
        case R2_ProcessStatus::Wait4Retry:
            return "Wait4Retry";
        case R2_ProcessStatus::Error:
            return "Error";
        case R2_ProcessStatus::Cancel:
            return "Cancel";
        case R2_ProcessStatus::Complete:
            return "Complete";
    }
    // Reached only by a value outside the enum, since each status has a case above.
    return "?";
}

std::string R2_TypeName(std::type_index type) {
    if (type == typeid(std::string))
        return "Text";
    if (type == typeid(std::vector<std::uint8_t>))
        return "Bytes";
    if (type == typeid(engine::ImageData))
        return "Texture";
    if (type == typeid(engine::Sprite))
        return "Sprite";
    if (type == typeid(NamedSpriteAtlas))
        return "SpriteAtlas";
    if (type == typeid(engine::AudioClip))
        return "AudioClip";
    if (type == typeid(BundleFile))
        return "AssetBundle";
    // An R2_Object that was never filled has type void, so an empty result reads "null".
    if (type == typeid(void))
        return "null";
    // This text differs between compilers, so it is fit for messages but not for comparing or
    // storing.
    return type.name();
}

}  // namespace Morvik::Spider::Assets
