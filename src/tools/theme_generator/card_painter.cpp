/*
 * Draws card faces, backs and empty places, each on a new canvas, by layering filled paths from
 * the bottom up. A face is its paper and border, then the corner indices, then either pips or a
 * framed court letter; the card number alone decides which. A back is a repeating pattern,
 * smoothed by supersampling, under a frame, a medallion and a border. Later fills cover earlier
 * ones, so the order of the calls is part of the design. Positions are in card pixels with y
 * pointing down, and ranks count from 0 for the ace.
 */
#include "tools/theme_generator/card_painter.h"

#include <cassert>
#include <cmath>
#include <functional>
#include <numbers>

#include "tools/theme_generator/suit_shapes.h"

namespace Morvik::Spider::Tools::Themes {
namespace {

constexpr double kW = CardPainter::kCardWidth;
constexpr double kH = CardPainter::kCardHeight;
constexpr double kIndexLeft = 12;
constexpr double kIndexRight = 11;
// Centres of the pip columns and the top and bottom pip rows of the number cards.
constexpr double kPipColumns[3] = {58, 100, 142};
// Row 0.5 falls at 150, midway between these two, which is also where the ace's large pip is
// centred.
constexpr double kPipTop = 76;
constexpr double kPipBottom = 224;
constexpr double kPipSize = 34;

// A place given as fractions of the pip area; PaintPips turns it into card pixels.
struct Pip {
    double column;  // 0 left, 0.5 middle, 1 right
    double row;     // 0 top ... 1 bottom
};

// The classic arrangements of pips for the ranks 2 to 10.
const std::vector<Pip>& PipLayout(int rank) {
    static const std::vector<std::vector<Pip>> layouts = {
        {{0.5, 0}, {0.5, 1}},
        {{0.5, 0}, {0.5, 0.5}, {0.5, 1}},
        {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
        {{0, 0}, {1, 0}, {0.5, 0.5}, {0, 1}, {1, 1}},
        {{0, 0}, {1, 0}, {0, 0.5}, {1, 0.5}, {0, 1}, {1, 1}},
        {{0, 0}, {1, 0}, {0.5, 0.25}, {0, 0.5}, {1, 0.5}, {0, 1}, {1, 1}},
        {{0, 0}, {1, 0}, {0.5, 0.25}, {0, 0.5}, {1, 0.5}, {0.5, 0.75}, {0, 1}, {1, 1}},
        {{0, 0},
         {1, 0},
         {0, 1.0 / 3},
         {1, 1.0 / 3},
         {0.5, 0.5},
         {0, 2.0 / 3},
         {1, 2.0 / 3},
         {0, 1},
         {1, 1}},
        {{0, 0},
         {1, 0},
         {0.5, 1.0 / 6},
         {0, 1.0 / 3},
         {1, 1.0 / 3},
         {0, 2.0 / 3},
         {1, 2.0 / 3},
         {0.5, 5.0 / 6},
         {0, 1},
         {1, 1}},
    };
    // The ace has no layout, so callers must deal with rank 0 first. Rank 6, labelled "7", takes
    // layouts[5], which has seven pips.
    assert(rank >= 1 && rank <= 9);
    return layouts[rank - 1];
}

// Averages a pattern over 3 x 3 points of each pixel, which smooths its edges at any angle.
PaintFunction Supersampled(std::function<Colour(double, double)> pattern) {
    // The pattern is moved into the returned function, which therefore stays valid after this call
    // ends.
    return [pattern = std::move(pattern)](double x, double y) {
        float r = 0, g = 0, b = 0, a = 0;
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                const Colour c = pattern(x + (i - 1) / 3.0, y + (j - 1) / 3.0);
                // Samples are weighted by their alpha, so a transparent sample adds no tint. The
                // colour sums are then divided by the total alpha, and the alpha by the nine
                // samples.
                r += c.r * c.a;
                g += c.g * c.a;
                b += c.b * c.a;
                a += c.a;
            }
        }
        if (a <= 0)
            return Colour{0, 0, 0, 0};
        return Colour{r / a, g / a, b / a, a / 9};
    };
}

// Rounds towards minus infinity: -5 over 23 gives -1. A plain cast would give 0 and make the cell
// around zero twice as wide.
int FloorDiv(double value, double step) {
    return static_cast<int>(std::floor(value / step));
}

bool Odd(int value) {
    return (value & 1) != 0;
}

// Pattern of a card back's central panel, in card pixels; colours are base, shade, accent.
std::function<Colour(double, double)> BackPattern(const BackStyle& back) {
    const Colour base = back.colours[0];
    const Colour shade = back.colours[1];
    const Colour accent = back.colours[2];
    const std::string& kind = back.kind;
    if (kind == "lattice") {
        return [=](double x, double y) {
            constexpr double step = 17;
            // p and q are the coordinates along the two diagonals, so the grid stands at 45
            // degrees. dp and dq are the distances to the nearest grid line: p = 16 is 1 away from
            // the line at 17, below 1.1, so it is drawn as line.
            const double p = (x + y) / std::numbers::sqrt2;
            const double q = (x - y) / std::numbers::sqrt2 + 1000;
            const double dp = std::abs(p - step * std::round(p / step));
            const double dq = std::abs(q - step * std::round(q / step));
            if (std::min(dp, dq) < 1.1)
                return accent.Mix(base, 0.25f);
            return Odd(FloorDiv(p, step) + FloorDiv(q, step)) ? shade : base;
        };
    }
    if (kind == "checker") {
        return [=](double x, double y) {
            constexpr double step = 23;
            // Cells are counted from the card's centre, so four squares meet there and the pattern
            // is cut off evenly at opposite edges.
            return Odd(FloorDiv(x - kW / 2, step) + FloorDiv(y - kH / 2, step)) ? shade : base;
        };
    }
    if (kind == "waves") {
        return [=](double x, double y) {
            // Bending y by a sine makes flat bands of 11 pixels wavy. At x = 0, y = 23 the value
            // is 23, band 2, and 1 pixel into it, which is within the 1.6 pixel line at the band's
            // start.
            const double t = y + 5 * std::sin(x * 2 * std::numbers::pi / 46);
            const int band = FloorDiv(t, 11);
            const double inBand = t - band * 11.0;
            if (inBand < 1.6)
                return accent.Mix(base, 0.45f);
            return Odd(band) ? shade : base;
        };
    }
    if (kind == "rays") {
        return [=](double x, double y) {
            // Adding pi moves the angle into 0 to 2 pi, which 10 degree steps split into 36 rays.
            // An even number lets the two colours alternate without a break where the circle
            // closes.
            const double angle = std::atan2(y - kH / 2, x - kW / 2) + std::numbers::pi;
            const int ray = FloorDiv(angle, std::numbers::pi / 18);
            const double radius = std::hypot(x - kW / 2, y - kH / 2);
            // Rings are 2 pixels wide and repeat every 30: radius 61 leaves 1, so it lies on a
            // ring.
            const Colour ring = (static_cast<int>(radius) % 30) < 2 ? accent.Mix(base, 0.6f)
                                                                    : (Odd(ray) ? shade : base);
            return ring;
        };
    }
    if (kind == "dots") {
        return [=](double x, double y) {
            constexpr double step = 16;
            const int row = FloorDiv(y, step);
            // Odd rows move half a step, which staggers the dots. At x = 20 in row 1 the shift is
            // 8, the cell is 0 and the dot's centre is at x = 16, y = 24.
            const double shift = Odd(row) ? step / 2 : 0;
            const double cx = (FloorDiv(x - shift, step) + 0.5) * step + shift;
            const double cy = (row + 0.5) * step;
            if (std::hypot(x - cx, y - cy) < 3.6)
                return accent;
            return Odd(FloorDiv(x + y, 2 * step)) ? base : base.Mix(shade, 0.5f);
        };
    }
    // stripes
    return [=](double x, double y) {
        // Stripes run diagonally; 12 units of x + y make a stripe about 8.5 pixels wide across its
        // direction.
        const int stripe = FloorDiv(x + y, 12);
        return Odd(stripe) ? shade : base;
    };
}

}  // namespace

CardPainter::CardPainter(const CardStyle& style, GlyphFont rankFont, GlyphFont courtFont)
    : style_(style), rankFont_(std::move(rankFont)), courtFont_(std::move(courtFont)) {}

// Each name but "stripes" has to match a comparison in BackPattern, because an unmatched name is
// painted as stripes without any error.
const std::vector<std::string>& CardPainter::BackKinds() {
    static const std::vector<std::string> kinds = {"lattice", "checker", "waves",
                                                   "rays",    "dots",    "stripes"};
    return kinds;
}

std::string CardPainter::RankLabel(int rank) {
    static const char* const labels[] = {"A", "2", "3",  "4", "5", "6", "7",
                                         "8", "9", "10", "J", "Q", "K"};
    assert(rank >= 0 && rank < 13);
    return labels[rank];
}

Path CardPainter::FittedText(const GlyphFont& font, const std::string& text, double capHeight,
                             double maxWidth, double* width) const {
    constexpr double em = 100;
    const double capAtEm = font.TextPath("H", em).BoundsUnder().Height();
    const double scale = capHeight / capAtEm;
    const Path outline = font.TextPath(text, em);
    const Bounds bounds = outline.BoundsUnder();
    double scaleX = scale;
    if (bounds.Width() * scaleX > maxWidth)
        scaleX = maxWidth / bounds.Width();
    if (width != nullptr)
        *width = bounds.Width() * scaleX;
    // Baseline at capHeight below the top; the ink starts at x = 0.
    Path fitted;
    fitted.Add(outline, {scaleX, 0, 0, scale, -bounds.left * scaleX, capHeight});
    return fitted;
}

void CardPainter::PaintBody(Canvas& canvas) const {
    const Colour top = style_.paper;
    const Colour bottom = style_.paperShade;
    canvas.Fill(Path::RoundedRect(0, 0, kW, kH, kCornerRadius),
                [top, bottom](double, double y) { return top.Mix(bottom, float(y / kH)); });
    canvas.Fill(Path::RoundedFrame(0, 0, kW, kH, kCornerRadius, style_.borderWidth), style_.border);
}

void CardPainter::PaintIndex(Canvas& canvas, int rank, int suit) const {
    const Colour ink = style_.suits[suit];
    const double height = style_.indexHeight;
    const Path label = FittedText(rankFont_, RankLabel(rank), height, 92, nullptr);
    canvas.Fill(label, ink, Affine::Translate(kIndexLeft, kIndexTop));
    // The suit mark is a little larger than the rank: its shapes do not fill their square.
    const double suitSize = height * 1.08;
    // Centres the larger mark on the rank's height: for a height of 40 the mark is 43.2 and starts
    // 1.6 above kIndexTop.
    const double suitTop = kIndexTop + (height - suitSize) / 2;
    SuitShapes::Draw(canvas, suit, kW - kIndexRight - suitSize, suitTop, suitSize, ink);

    // A smaller index upside down in the opposite corner, as on printed cards.
    const double small = 0.6;
    const Affine turn = Affine::HalfTurn(kW / 2, kH / 2);
    // The label is first shrunk and placed at the top left as if upright, then turned about the
    // card's centre, so its origin (12, 7) ends at (188, 273).
    canvas.Fill(label, ink, turn.After(Affine{small, 0, 0, small, kIndexLeft, kIndexTop}));
    double labelWidth = 0;
    (void)FittedText(rankFont_, RankLabel(rank), height, 92, &labelWidth);
    // The suit follows the shrunken rank with a gap of 4: a label 50 wide puts it at 12 + 30 + 4 =
    // 46 before the turn.
    const double smallSuit = height * small;
    SuitShapes::Draw(canvas, suit, kIndexLeft + labelWidth * small + 4, kIndexTop, smallSuit, ink,
                     turn);
}

void CardPainter::PaintPips(Canvas& canvas, int rank, int suit) const {
    const Colour ink = style_.suits[suit];
    if (rank == 0) {
        constexpr double size = 92;
        if (suit == SuitShapes::kSpades) {
            // The ace of spades carries the traditional flourish: a ring around its pip.
            canvas.Fill(Path::Circle(kW / 2, 150, 64).Add(Path::Circle(kW / 2, 150, 61, true)),
                        style_.ornament);
        }
        SuitShapes::Draw(canvas, suit, kW / 2 - size / 2, 150 - size / 2, size, ink);
        return;
    }
    for (const Pip& pip : PipLayout(rank)) {
        // Fractions become pixels: column 0.5 gives 58 + 42 = 100, and row 0.25 gives 76 + 37 =
        // 113.
        const double cx = kPipColumns[0] + pip.column * (kPipColumns[2] - kPipColumns[0]);
        const double cy = kPipTop + pip.row * (kPipBottom - kPipTop);
        // Pips in the lower half stand upside down, as on printed cards.
        const Affine turn = pip.row > 0.5 ? Affine::HalfTurn(cx, cy) : Affine{};
        SuitShapes::Draw(canvas, suit, cx - kPipSize / 2, cy - kPipSize / 2, kPipSize, ink, turn);
    }
}

// The frame spans x 38 to 162 and y 56 to 246. The tint goes down first, so that the frames,
// corner marks, letter and pips stay on top of it.
void CardPainter::PaintCourt(Canvas& canvas, int rank, int suit) const {
    const Colour ink = style_.suits[suit];
    const double left = 38, top = 56, width = kW - 2 * left, height = 190;
    canvas.Fill(Path::RoundedRect(left, top, width, height, 10), ink.WithAlpha(0.09f));
    canvas.Fill(Path::RoundedFrame(left, top, width, height, 10, 2.5), style_.ornament);
    canvas.Fill(Path::RoundedFrame(left + 6, top + 6, width - 12, height - 12, 6, 1),
                ink.WithAlpha(0.55f));
    for (const auto& corner :
         {Point{left + 13, top + 13}, Point{left + width - 13, top + 13},
          Point{left + 13, top + height - 13}, Point{left + width - 13, top + height - 13}}) {
        SuitShapes::Draw(canvas, SuitShapes::kDiamonds, corner.x - 6, corner.y - 6, 12,
                         style_.ornament);
    }
    double letterWidth = 0;
    const std::string letter = RankLabel(rank);
    constexpr double capHeight = 72;
    const Path glyph = FittedText(courtFont_, letter, capHeight, width - 30, &letterWidth);
    const double cy = top + height / 2;
    // The measured width centres the letter across the card. The extra 6 lifts it above the
    // frame's middle at 151, so it runs from 109 to 181.
    canvas.Fill(glyph, ink, Affine::Translate(kW / 2 - letterWidth / 2, cy - capHeight / 2 - 6));
    constexpr double pip = 26;
    SuitShapes::Draw(canvas, suit, kW / 2 - pip / 2, top + 12, pip, ink);
    // This pip fills y 208 to 234 and turns about its own centre at 221, so it stays in place but
    // stands upside down.
    SuitShapes::Draw(canvas, suit, kW / 2 - pip / 2, top + height - 12 - pip, pip, ink,
                     Affine::HalfTurn(kW / 2, top + height - 12 - pip / 2));
}

// Card 47 is rank 11 and suit 3, a queen. Ranks 10 to 12 get the court frame; the rest get pips.
Canvas CardPainter::Face(int numberId) const {
    assert(numberId >= 0 && numberId < 52);
    const int rank = numberId / 4;
    const int suit = numberId % 4;
    Canvas canvas(kCardWidth, kCardHeight);
    PaintBody(canvas);
    PaintIndex(canvas, rank, suit);
    if (rank >= 10) {
        PaintCourt(canvas, rank, suit);
    } else {
        PaintPips(canvas, rank, suit);
    }
    return canvas;
}

Canvas CardPainter::Back(const BackStyle& back) const {
    const Colour base = back.colours[0];
    const Colour accent = back.colours[2];
    Canvas canvas(kCardWidth, kCardHeight);
    // The whole card is filled with the accent first; the inset panel covers all but an 8 pixel
    // margin of it.
    canvas.Fill(Path::RoundedRect(0, 0, kW, kH, kCornerRadius), accent);
    constexpr double inset = 8;
    canvas.Fill(Path::RoundedRect(inset, inset, kW - 2 * inset, kH - 2 * inset, 8),
                Supersampled(BackPattern(back)));
    canvas.Fill(
        Path::RoundedFrame(inset + 6, inset + 6, kW - 2 * inset - 12, kH - 2 * inset - 12, 5, 2),
        accent);
    // A medallion in the middle: a ring with a spade, so every back reads as finished.
    canvas.Fill(Path::Circle(kW / 2, kH / 2, 34), back.colours[1]);
    // Both circles go into one path, and the second cancels the coverage of the first, which
    // leaves a ring 3.5 wide over the disc.
    canvas.Fill(Path::Circle(kW / 2, kH / 2, 34).Add(Path::Circle(kW / 2, kH / 2, 30.5, true)),
                accent);
    SuitShapes::Draw(canvas, SuitShapes::kSpades, kW / 2 - 19, kH / 2 - 20, 38, accent);
    canvas.Fill(Path::RoundedFrame(0, 0, kW, kH, kCornerRadius, style_.borderWidth * 0.75),
                style_.border.Mix(base, 0.5f));
    return canvas;
}

// The panel's alpha follows that of `colour`. With alpha 0.5 the panel gets 0.225, and the frame
// blended over it reaches 0.5 + 0.225 * 0.5 = 0.6125.
Canvas CardPainter::PileBase(const Colour& colour) const {
    Canvas canvas(kCardWidth, kCardHeight);
    canvas.Fill(Path::RoundedRect(0, 0, kW, kH, kCornerRadius), colour.WithAlpha(colour.a * 0.45f));
    canvas.Fill(Path::RoundedFrame(0, 0, kW, kH, kCornerRadius, 4), colour);
    // A ring in the middle marks the place as a pile that takes any card.
    canvas.Fill(Path::Circle(kW / 2, kH / 2, 36).Add(Path::Circle(kW / 2, kH / 2, 30, true)),
                colour);
    return canvas;
}

// Uses the same panel and frame as PileBase, so the two match in shape, with a centred spade in
// place of the ring.
Canvas CardPainter::FoundationSlot(const Colour& colour) const {
    Canvas canvas(kCardWidth, kCardHeight);
    canvas.Fill(Path::RoundedRect(0, 0, kW, kH, kCornerRadius), colour.WithAlpha(colour.a * 0.45f));
    canvas.Fill(Path::RoundedFrame(0, 0, kW, kH, kCornerRadius, 4), colour);
    SuitShapes::Draw(canvas, SuitShapes::kSpades, kW / 2 - 36, kH / 2 - 36, 72, colour);
    return canvas;
}

}  // namespace Morvik::Spider::Tools::Themes
