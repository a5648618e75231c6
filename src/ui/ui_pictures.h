#pragma once
// Pictures the shared controls draw with when a screen has no artwork of its own: a white
// rounded plate for nine-sliced panels and buttons (tinted by the image colour).
#include "engine/texture_store.h"

namespace Morvik::Spider::UI {

[[nodiscard]] engine::Sprite RoundedPlateSprite();

}  // namespace Morvik::Spider::UI
