#pragma once
// Pictures in memory, shared by the scene (which names them in DrawQuads) and the backends
// (which upload them to the renderer on first use and again after a change).
//
//   ImageData                  decoded RGBA8 pixels
//   TextureStore::Create       registers pixels and gives back a TextureId
//   TextureStore::Get          the pixels and a version number that grows with every change
//   TextureStore::Edit         the pixels to change in place (glyph caches), version bumped
//   Sprite                     a rectangle of a texture, with nine-slice borders
//   SpriteAtlas                named sprites of one texture, read from "<name>.png" and
//                              "<name>.json" ({"sprites":[{"name","x","y","w","h",
//                              "border":[left,top,right,bottom]}]}, pixels, origin top left)
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/draw_list.h"

namespace engine {

struct ImageData {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom
};

class TextureStore {
public:
    [[nodiscard]] static TextureId Create(ImageData image);
    static void Update(TextureId id, ImageData image);
    static void Destroy(TextureId id);
    // Nothing for an unknown or destroyed id.
    [[nodiscard]] static const ImageData* Get(TextureId id);
    // The pixels to change in place, without copying them; the version grows at once, so the
    // backends upload the picture again at their next draw. The size must not change (use
    // Update for that). Nothing for an unknown id.
    [[nodiscard]] static ImageData* Edit(TextureId id);
    [[nodiscard]] static std::uint64_t Version(TextureId id);
};

struct Sprite {
    TextureId texture = kNoTexture;
    ScreenRect rect;               // pixels inside the texture
    int border[4] = {0, 0, 0, 0};  // nine-slice insets: left, top, right, bottom
    std::string name;
};

struct SpriteAtlas {
    TextureId texture = kNoTexture;
    std::map<std::string, Sprite> sprites;
    [[nodiscard]] std::optional<Sprite> Find(const std::string& name) const;
};

}  // namespace engine
