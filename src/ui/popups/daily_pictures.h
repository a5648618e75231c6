#pragma once
// Pictures the daily challenge calendar draws with, made once from geometry (the game ships no
// artwork for the calendar): the crown of a day in its solved and unsolved colours, the ring
// around the selected day, and the round arrow buttons of the month pager.
#include "engine/texture_store.h"

namespace Morvik::Spider::Popup::DailyPictures {

// A gold crown (solved) or a pale grey one (not solved yet), on a transparent square.
[[nodiscard]] engine::Sprite Crown(bool solved);
// A white rounded outline, nine-sliced; tinted by the image colour.
[[nodiscard]] engine::Sprite SelectionRing();
// A blue disc with a white chevron pointing left or right.
[[nodiscard]] engine::Sprite Arrow(bool pointsRight);

}  // namespace Morvik::Spider::Popup::DailyPictures
