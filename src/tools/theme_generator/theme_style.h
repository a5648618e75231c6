#pragma once
// The look of one theme as read from content/themes/styles.json: colours, fonts and the kinds of
// background and card-back pattern. Everything the painters vary per theme is here.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/theme_generator/colour.h"

namespace Morvik::Spider::Tools::Themes {

struct BackgroundStyle {
    std::string kind;             // one of BackgroundPainter::Kinds()
    std::vector<Colour> colours;  // at least two; the meaning of each depends on the kind
};

struct BackStyle {
    std::string kind;             // one of CardPainter::BackKinds()
    std::vector<Colour> colours;  // base, shade, accent
};

struct CardStyle {
    Colour paper;
    Colour paperShade;  // the bottom of the face's gentle vertical gradient
    Colour border;
    double borderWidth = 2;
    std::array<Colour, 4> suits;  // inks by suit number (spades, hearts, clubs, diamonds)
    Colour ornament;              // frames and corner marks of the court cards
    std::string rankFont;         // file under the font folder
    std::string courtFont;
    double indexHeight = 34;  // height of the corner rank in atlas pixels
};

struct ThemeStyle {
    std::string name;
    std::uint32_t seed = 1;  // varies the noise of textures between themes
    BackgroundStyle background;
    CardStyle card;
    std::vector<BackStyle> backs;  // the first is sprite 52; with more, they are 55 onward
    Colour pileBase;
};

}  // namespace Morvik::Spider::Tools::Themes
