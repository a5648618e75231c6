#pragma once
// The small value types of the resource loader.
//
//   R2_AssetLocation   where a request is loaded from (bit flags)
//   R2_ProcessStatus   the life of one load
//   R2_GlobalId        the result of checking a request's global id
//   R2_Object          a loaded object of any supported type, shared and typed at run time
//   NamedSpriteAtlas   a sprite atlas with the name it had inside its bundle
//   R2_TypeName        the name of a loadable type, for log lines and errors
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>

#include "engine/texture_store.h"

namespace Morvik::Spider::Assets {

enum class R2_AssetLocation : int {
    Unknown = 0,
    Resources = 1,
    StreamingAssets = 2,
    Web = 4,
    AssetBundle = 8,
    Local = 32,
    WebCache = 36,
    Updatable_Resources = 37,
    Updatable_StreamingAsset = 38,
};
[[nodiscard]] std::string LocationName(R2_AssetLocation location);
[[nodiscard]] inline bool HasLocation(R2_AssetLocation value, R2_AssetLocation flag) {
    return (static_cast<int>(value) & static_cast<int>(flag)) != 0;
}

enum class R2_ProcessStatus {
    Idle = 0,
    Validate = 1,
    Start = 2,
    Download = 3,
    Dependency = 4,
    Wait4Retry = 5,
    Error = 6,
    Cancel = 7,
    Complete = 8
};
[[nodiscard]] const char* StatusName(R2_ProcessStatus status);

enum class R2_GlobalId { None = 0, NotFound = 1, Invalid = 2, Valid = 3 };

struct NamedSpriteAtlas {
    std::string name;
    engine::SpriteAtlas atlas;
};

// The loadable types: std::string (text), std::vector<std::uint8_t> (bytes), engine::ImageData
// (texture), engine::Sprite, NamedSpriteAtlas, engine::AudioClip and BundleFile (a bundle).
[[nodiscard]] std::string R2_TypeName(std::type_index type);

struct R2_Object {
    std::type_index type = typeid(void);
    std::shared_ptr<const void> value;

    template <typename T>
    [[nodiscard]] static R2_Object Make(T object) {
        return {typeid(T), std::make_shared<const T>(std::move(object))};
    }
    template <typename T>
    [[nodiscard]] static R2_Object Share(std::shared_ptr<const T> object) {
        return {typeid(T), std::move(object)};
    }
    // Null unless the object is exactly of type T.
    template <typename T>
    [[nodiscard]] std::shared_ptr<const T> As() const {
        if (type != typeid(T) || !value)
            return nullptr;
        return std::static_pointer_cast<const T>(value);
    }
    [[nodiscard]] explicit operator bool() const { return value != nullptr; }
};

}  // namespace Morvik::Spider::Assets
