/*
 * Turns raw bytes or a parsed bundle into the object type a request asks for. FromBytes compares
 * the type with the supported ones and decodes; FromBundle picks a matching asset and passes its
 * bytes to FromBytes, except for a whole bundle and a sprite atlas, which it handles itself.
 * Failures give an empty object with the reason in error.
 */
#include "assets/r2_converter.h"

#include "engine/audio_clip.h"
#include "engine/image.h"
#include "engine/sprite_atlas.h"

namespace Morvik::Spider::Assets {

std::optional<engine::Sprite> R2_Converter::WholeSprite(engine::ImageData image,
                                                        const std::string& name) {
    if (image.width <= 0 || image.height <= 0)
        return std::nullopt;
    engine::Sprite sprite;
    // The rect spans the full picture and is read before the image is moved into the texture
    // store.
    sprite.rect = {0, 0, image.width, image.height};
    sprite.name = name;
    sprite.texture = engine::TextureStore::Create(std::move(image));
    return sprite;
}

R2_Object R2_Converter::FromBytes(std::vector<std::uint8_t> bytes, std::type_index type,
                                  const std::string& name, const std::string& label,
                                  std::string& error) {
    // bytes is a by-value parameter owned by this call, so the raw case can move it out without
    // another copy.
    if (type == typeid(std::vector<std::uint8_t>))
        return R2_Object::Make(std::move(bytes));
    if (type == typeid(std::string))
        return R2_Object::Make(std::string(bytes.begin(), bytes.end()));
    if (type == typeid(engine::ImageData) || type == typeid(engine::Sprite)) {
        auto image = engine::Image::Decode(bytes, label);
        if (!image) {
            error = "<" + label + "> is not a picture";
            return {};
        }
        if (type == typeid(engine::ImageData))
            return R2_Object::Make(std::move(*image));
        // WholeSprite refuses a picture without width or height, so an image that decodes can
        // still fail as a sprite although it passes as image data.
        auto sprite = WholeSprite(std::move(*image), name);
        if (!sprite) {
            error = "<" + label + "> is an empty picture";
            return {};
        }
        return R2_Object::Make(std::move(*sprite));
    }
    if (type == typeid(engine::AudioClip)) {
        auto clip = engine::AudioClip::FromWav(bytes, name);
        if (!clip) {
            error = "<" + label + "> is not a sound clip";
            return {};
        }
        return R2_Object::Share<engine::AudioClip>(clip);
    }
    if (type == typeid(BundleFile)) {
        std::string why;
        auto bundle = BundleFile::Parse(bytes, why);
        if (!bundle) {
            error = "File <" + label + "> exist but is not an AssetBundle!\n" + why;
            return {};
        }
        return R2_Object::Make(std::move(*bundle));
    }
    // A NamedSpriteAtlas request ends here too: it needs both a table and a picture, so FromBundle
    // builds it instead.
    error = "Unsupported load type <" + R2_TypeName(type) + "> \n" + label;
    return {};
}

R2_Object R2_Converter::FromBundle(const std::shared_ptr<const BundleFile>& bundle,
                                   std::type_index type, const std::string& assetName,
                                   const std::string& label, std::string& error) {
    if (type == typeid(BundleFile))
        return R2_Object::Share<BundleFile>(bundle);
    // An empty assetName takes the first asset of the kind, so a bundle's single picture can be
    // requested without knowing its name.
    auto pick = [&](BundleAssetKind kind) {
        return assetName.empty() ? bundle->First(kind) : bundle->Find(assetName, kind);
    };
    if (type == typeid(NamedSpriteAtlas)) {
        const BundleAsset* table = pick(BundleAssetKind::AtlasTable);
        // The picture is looked up under the table's own name, since assetName may be empty. A
        // table "icons" needs a picture asset that is also found as "icons".
        const BundleAsset* picture =
            table != nullptr ? bundle->Find(table->name, BundleAssetKind::Picture) : nullptr;
        if (table == nullptr || picture == nullptr) {
            error = "no sprite atlas <" + assetName + "> in bundle <" + label + ">";
            return {};
        }
        auto image = engine::Image::Decode(picture->data, label + "|" + picture->name);
        if (!image) {
            error = "atlas picture <" + picture->name + "> of <" + label + "> does not decode";
            return {};
        }
        auto atlas = engine::ParseSpriteAtlas(std::move(*image),
                                              std::string(table->data.begin(), table->data.end()),
                                              label + "|" + table->name);
        if (!atlas) {
            error = "atlas table <" + table->name + "> of <" + label + "> is malformed";
            return {};
        }
        return R2_Object::Make(NamedSpriteAtlas{table->name, std::move(*atlas)});
    }
    BundleAssetKind kind = BundleAssetKind::Bytes;
    if (type == typeid(engine::Sprite) || type == typeid(engine::ImageData)) {
        kind = BundleAssetKind::Picture;
    } else if (type == typeid(std::string)) {
        kind = BundleAssetKind::Text;
    }
    const BundleAsset* asset = pick(kind);
    // Types without a kind of their own, sound clips among them, look for a Bytes asset first and
    // then accept a Text one. Pictures and strings have no such fallback.
    if (asset == nullptr && kind == BundleAssetKind::Bytes)
        asset = pick(BundleAssetKind::Text);
    if (asset == nullptr) {
        error = "no asset <" + assetName + "> of type " + R2_TypeName(type) + " in bundle <" +
                label + ">";
        return {};
    }
    // The data is copied out of the const bundle, so decoding leaves the bundle's bytes unchanged.
    // The label becomes bundle|asset, so an error names both.
    return FromBytes(asset->data, type, asset->name, label + "|" + asset->name, error);
}

}  // namespace Morvik::Spider::Assets
