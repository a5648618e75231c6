#pragma once
// Paints the pictures of a card atlas, each on its own kCardWidth x kCardHeight canvas with
// rounded corners and transparent outside them.
//
// Faces are laid out for phone screens, where a covered card shows only its top sliver: the
// rank (left) and the suit (right) sit in the top 15% of the card, large. Below them come the
// pips of the number cards, a single large pip for the ace, and a framed letter for the court.
#include <string>
#include <vector>

#include "tools/theme_generator/canvas.h"
#include "tools/theme_generator/glyph_font.h"
#include "tools/theme_generator/theme_style.h"

namespace Morvik::Spider::Tools::Themes {

class CardPainter {
  public:
    static constexpr int kCardWidth = 200;
    static constexpr int kCardHeight = 280;
    static constexpr double kCornerRadius = 14;
    // Top edge of the corner index; the index ends at kIndexTop + indexHeight.
    static constexpr double kIndexTop = 7;

    CardPainter(const CardStyle& style, GlyphFont rankFont, GlyphFont courtFont);

    // The face of the card with this NumberID (rank = id / 4, suit = id % 4).
    [[nodiscard]] Canvas Face(int numberId) const;
    [[nodiscard]] Canvas Back(const BackStyle& back) const;
    // The picture of an empty pile.
    [[nodiscard]] Canvas PileBase(const Colour& colour) const;
    // An empty foundation place (kept in the atlas so sprite numbers stay consecutive).
    [[nodiscard]] Canvas FoundationSlot(const Colour& colour) const;

    [[nodiscard]] static const std::vector<std::string>& BackKinds();
    // "A", "2" ... "10", "J", "Q", "K" for ranks 0 to 12.
    [[nodiscard]] static std::string RankLabel(int rank);

  private:
    void PaintBody(Canvas& canvas) const;
    void PaintIndex(Canvas& canvas, int rank, int suit) const;
    void PaintPips(Canvas& canvas, int rank, int suit) const;
    void PaintCourt(Canvas& canvas, int rank, int suit) const;
    // The outline of `text` scaled so capital letters are `capHeight` tall, with its top left
    // at the origin, and no wider than `maxWidth` (narrowed when needed).
    [[nodiscard]] Path FittedText(const GlyphFont& font, const std::string& text, double capHeight,
                                  double maxWidth, double* width) const;

    CardStyle style_;
    GlyphFont rankFont_;
    GlyphFont courtFont_;
};

}  // namespace Morvik::Spider::Tools::Themes
