#pragma once
// Pictures the cinematics draw in code (no artwork files): the spider, a glowing ring and a soft
// dot. Each is made once and kept in the texture store; a picture whose texture was dropped
// (a new texture store in tests) is made again.
#include "engine/texture_store.h"

namespace Morvik::Spider::Cinematic::Art {

// A black spider seen from above, legs spread, on a transparent 256x256 square.
[[nodiscard]] engine::Sprite Spider();
// A bright ring with a soft glow, 256x256.
[[nodiscard]] engine::Sprite Ring();
// A round dot fading to its edge, 64x64.
[[nodiscard]] engine::Sprite Dot();

}  // namespace Morvik::Spider::Cinematic::Art
