#pragma once
// Reading sprite atlases: a picture "<name>.png" and a table "<name>.json" of named rectangles
// (format in texture_store.h). The picture becomes one texture in the TextureStore.
//
//   LoadSpriteAtlas        from the built-in resources ("Atlas/cards" -> Atlas/cards.png/.json)
//   LoadSpriteAtlasFiles   from two files on disk
//   ParseSpriteAtlas       from decoded pixels and the table's text
//
// A table that is not valid JSON, or has no "sprites" list, gives a log line and no atlas (the
// texture is not created). A single bad entry (missing field, rectangle outside the picture,
// duplicate name) is skipped with a warning naming it; the others load.
#include <optional>
#include <string>

#include "engine/texture_store.h"

namespace engine {

[[nodiscard]] std::optional<SpriteAtlas> LoadSpriteAtlas(const std::string& resourceName);
[[nodiscard]] std::optional<SpriteAtlas> LoadSpriteAtlasFiles(const std::string& pngPath,
                                                              const std::string& jsonPath);
// `label` names the atlas in log lines.
[[nodiscard]] std::optional<SpriteAtlas> ParseSpriteAtlas(ImageData image,
                                                          const std::string& jsonText,
                                                          const std::string& label);

}  // namespace engine
