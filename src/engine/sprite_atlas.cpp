/*
 * Turns a picture and a JSON table into an atlas of named sprites that share one texture. Loading
 * goes from a resource name to two file paths, then to the table's text and the decoded image, and
 * ends in ParseSpriteAtlas, which checks the entries against the picture's size. A missing file or
 * unusable table fails the whole load, while a bad entry is only skipped with a warning.
 */
#include "engine/sprite_atlas.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/image.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace engine {
namespace {

using Json = nlohmann::json;

std::optional<std::string> ReadText(const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        return std::nullopt;
    std::ostringstream buffer;
    buffer << stream.rdbuf();
    return buffer.str();
}

// Leaves out untouched on failure. A number written as 12.0 counts as a float and is refused.
bool ReadInt(const Json& entry, const char* key, int& out) {
    auto found = entry.find(key);
    if (found == entry.end() || !found->is_number_integer())
        return false;
    out = found->get<int>();
    return true;
}

// One entry of the "sprites" list, or nothing (with a warning) when it cannot be used.
std::optional<Sprite> ReadSprite(const Json& entry, const ImageData& image,
                                 const std::string& label, std::size_t index) {
    // Logs the reason and yields nullopt, so a failed check can leave in one statement. The index
    // in the message counts from 0.
    auto skip = [&](const std::string& why) {
        Log::Warning("SpriteAtlas '" + label + "': sprite #" + std::to_string(index) +
                     " skipped: " + why);
        return std::nullopt;
    };
    if (!entry.is_object())
        return skip("not an object");
    auto name = entry.find("name");
    if (name == entry.end() || !name->is_string() || name->get<std::string>().empty()) {
        return skip("no name");
    }
    Sprite sprite;
    sprite.name = name->get<std::string>();
    ScreenRect& r = sprite.rect;
    if (!ReadInt(entry, "x", r.x) || !ReadInt(entry, "y", r.y) || !ReadInt(entry, "w", r.w) ||
        !ReadInt(entry, "h", r.h)) {
        return skip("'" + sprite.name + "' lacks an integer x, y, w or h");
    }
    // The right and bottom edges are exclusive: in a picture 256 wide, x 192 with w 64 ends at 256
    // and fits, while x 193 does not.
    if (r.x < 0 || r.y < 0 || r.w <= 0 || r.h <= 0 || r.x + r.w > image.width ||
        r.y + r.h > image.height) {
        return skip("'" + sprite.name + "' lies outside the " + std::to_string(image.width) + "x" +
                    std::to_string(image.height) + " picture");
    }
    // An entry may omit the border and keep what Sprite starts with, but a malformed border
    // discards the whole sprite.
    if (auto border = entry.find("border"); border != entry.end()) {
        if (!border->is_array() || border->size() != 4) {
            return skip("'" + sprite.name + "' has a border that is not four numbers");
        }
        for (int i = 0; i < 4; ++i) {
            const Json& value = (*border)[i];
            if (!value.is_number_integer() || value.get<int>() < 0) {
                return skip("'" + sprite.name + "' has a negative or non-integer border");
            }
            sprite.border[i] = value.get<int>();
        }
        // Borders 0 and 2 share the width, 1 and 3 the height. With w 20, borders of 12 and 8 just
        // meet and pass; 12 and 9 are refused.
        if (sprite.border[0] + sprite.border[2] > r.w ||
            sprite.border[1] + sprite.border[3] > r.h) {
            return skip("'" + sprite.name + "' has borders wider than the sprite");
        }
    }
    return sprite;
}

}  // namespace

std::optional<SpriteAtlas> ParseSpriteAtlas(ImageData image, const std::string& jsonText,
                                            const std::string& label) {
    Json table = Json::parse(jsonText, nullptr, /*allow_exceptions=*/false);
    if (table.is_discarded()) {
        Log::Error("SpriteAtlas '" + label + "': the table is not valid JSON");
        return std::nullopt;
    }
    // The key is tested with contains first, because operator[] on this non-const object would
    // insert a null entry for a missing one.
    if (!table.is_object() || !table.contains("sprites") || !table["sprites"].is_array()) {
        Log::Error("SpriteAtlas '" + label + "': the table has no \"sprites\" list");
        return std::nullopt;
    }
    SpriteAtlas atlas;
    const Json& list = table["sprites"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::optional<Sprite> sprite = ReadSprite(list[i], image, label, i);
        if (!sprite)
            continue;
        // The emplace below would keep the first sprite anyway; the check is here so that the
        // duplicate gets logged.
        if (atlas.sprites.count(sprite->name) != 0) {
            Log::Warning("SpriteAtlas '" + label + "': duplicate sprite '" + sprite->name +
                         "' skipped (the first one is kept)");
            continue;
        }
        atlas.sprites.emplace(sprite->name, *sprite);
    }
    // The image is moved away only now, as ReadSprite needs its width and height. The sprites
    // receive the texture in a second pass because it did not exist while they were read.
    atlas.texture = TextureStore::Create(std::move(image));
    for (auto& [name, sprite] : atlas.sprites)
        sprite.texture = atlas.texture;
    return atlas;
}

std::optional<SpriteAtlas> LoadSpriteAtlasFiles(const std::string& pngPath,
                                                const std::string& jsonPath) {
    // Read before the picture, so a missing table fails without decoding an image.
    std::optional<std::string> text = ReadText(jsonPath);
    if (!text) {
        Log::Error("SpriteAtlas: cannot read '" + jsonPath + "'");
        return std::nullopt;
    }
    std::optional<ImageData> image = Image::LoadFile(pngPath);
    if (!image)
        return std::nullopt;
    return ParseSpriteAtlas(std::move(*image), *text, jsonPath);
}

std::optional<SpriteAtlas> LoadSpriteAtlas(const std::string& resourceName) {
    std::optional<std::string> png = Resources::FindFile(resourceName + ".png");
    std::optional<std::string> json = Resources::FindFile(resourceName + ".json");
    if (!png || !json) {
        Log::Error("SpriteAtlas: no resource '" + resourceName + "' (.png and .json)");
        return std::nullopt;
    }
    return LoadSpriteAtlasFiles(*png, *json);
}

}  // namespace engine
