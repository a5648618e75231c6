#pragma once
// The four suit symbols as outlines in the unit square (x and y from 0 to 1, y down), each
// centred and as large as the square allows. Suit numbers follow the cards: NumberID mod 4,
// 0 spades, 1 hearts, 2 clubs, 3 diamonds.
#include <vector>

#include "tools/theme_generator/canvas.h"
#include "tools/theme_generator/path.h"

namespace Morvik::Spider::Tools::Themes {

class SuitShapes {
  public:
    static constexpr int kSpades = 0;
    static constexpr int kHearts = 1;
    static constexpr int kClubs = 2;
    static constexpr int kDiamonds = 3;

    // Pieces to be filled one after another: the club is three lobes and a stem that overlap,
    // and filling them separately keeps the overlaps solid.
    [[nodiscard]] static std::vector<Path> Pieces(int suit);
    // Paints the suit into the box (x, y, size, size).
    static void Draw(Canvas& canvas, int suit, double x, double y, double size,
                     const Colour& colour, const Affine& extra = {});
};

}  // namespace Morvik::Spider::Tools::Themes
