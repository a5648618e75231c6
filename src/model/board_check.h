#pragma once
// CheckBoard: whether a board read from outside (a saved game) is one the game can play: ten
// piles with Ids 0..9, eight foundations holding nothing or one run each, the 104 IDs each once,
// face values forming a one-, two- or four-suit deal, and every card's status and location
// agreeing with the list that holds it.
#include <optional>
#include <string>

#include "model/deck_data.h"

namespace Morvik::Spider::Data {

// Nothing for a playable board, otherwise the first fault found.
[[nodiscard]] std::optional<std::string> CheckBoard(const DeckData& deck);

}  // namespace Morvik::Spider::Data
