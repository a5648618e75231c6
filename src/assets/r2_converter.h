#pragma once
// R2_Converter: turns loaded bytes, or an asset inside a bundle, into the object a request
// asked for. Pictures become textures in the engine's TextureStore; an atlas is its table plus
// the picture of the same name.
#include <cstdint>
#include <string>
#include <typeindex>
#include <vector>

#include "assets/bundle_file.h"
#include "assets/r2_types.h"

namespace Morvik::Spider::Assets {

class R2_Converter {
  public:
    // `label` names the source in errors; a sprite made from a whole file takes `name`. An
    // empty object and `error` set when the bytes do not make that type.
    [[nodiscard]] static R2_Object FromBytes(std::vector<std::uint8_t> bytes, std::type_index type,
                                             const std::string& name, const std::string& label,
                                             std::string& error);
    // The object of the wanted type named `assetName` in the bundle (the first of its kind when
    // the name is empty).
    [[nodiscard]] static R2_Object FromBundle(const std::shared_ptr<const BundleFile>& bundle,
                                              std::type_index type, const std::string& assetName,
                                              const std::string& label, std::string& error);
    // A sprite covering a whole picture, its texture registered.
    [[nodiscard]] static std::optional<engine::Sprite> WholeSprite(engine::ImageData image,
                                                                   const std::string& name);
};

}  // namespace Morvik::Spider::Assets
