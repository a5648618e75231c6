/*
 * Turns JSON text into checked theme styles. Read parses the text and calls ReadTheme for each
 * entry, which fills a style through small helpers that each check one kind of value. The helpers
 * pass along `where`, the path walked so far, and throw StyleError with it at the first value that
 * does not fit. Read catches that error, logs it and returns nothing, so a caller gets the
 * complete list or none of it.
 */
#include "tools/theme_generator/theme_style_reader.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/log.h"
#include "tools/theme_generator/background_painter.h"
#include "tools/theme_generator/card_painter.h"

namespace Morvik::Spider::Tools::Themes {
namespace {

using nlohmann::json;

// Thrown inside the reader only, carrying the path of the faulty field.
struct StyleError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Returns a reference into the parsed document, so it is valid only while that document lives. A
// parent that is not an object is reported as a missing field, for example "theme 2.card.paper is
// missing". A null value counts as present and is left to the caller's type check.
const json& Field(const json& object, const std::string& key, const std::string& where) {
    if (!object.is_object() || !object.contains(key)) {
        throw StyleError(where + "." + key + " is missing");
    }
    return object.at(key);
}

std::string Text(const json& object, const std::string& key, const std::string& where) {
    const json& value = Field(object, key, where);
    if (!value.is_string() || value.get<std::string>().empty()) {
        throw StyleError(where + "." + key + " must be a non-empty text");
    }
    return value.get<std::string>();
}

// Both limits are allowed, and whole and fractional numbers are accepted alike. std::to_string
// prints six decimals, so the message reads "from 0.500000 to 8.000000".
double Number(const json& object, const std::string& key, const std::string& where, double low,
              double high) {
    const json& value = Field(object, key, where);
    if (!value.is_number() || value.get<double>() < low || value.get<double>() > high) {
        throw StyleError(where + "." + key + " must be a number from " + std::to_string(low) +
                         " to " + std::to_string(high));
    }
    return value.get<double>();
}

// Takes the value and its full path instead of a parent and a key, so list elements, which have no
// key, can use it too.
Colour ParseColour(const json& value, const std::string& where) {
    if (!value.is_string())
        throw StyleError(where + " must be a colour text \"#rrggbb[aa]\"");
    const auto colour = Colour::Parse(value.get<std::string>());
    if (!colour)
        throw StyleError(where + " is not a colour: " + value.get<std::string>());
    return *colour;
}

Colour ColourField(const json& object, const std::string& key, const std::string& where) {
    return ParseColour(Field(object, key, where), where + "." + key);
}

// Sets a lower limit only; longer lists are kept whole. The index goes into the path, so a bad
// third ink is reported as "theme 0.card.suits[2]".
std::vector<Colour> Colours(const json& object, const std::string& key, const std::string& where,
                            std::size_t fewest) {
    const json& list = Field(object, key, where);
    if (!list.is_array() || list.size() < fewest) {
        throw StyleError(where + "." + key + " must list at least " + std::to_string(fewest) +
                         " colours");
    }
    std::vector<Colour> colours;
    for (std::size_t i = 0; i < list.size(); ++i) {
        colours.push_back(ParseColour(list[i], where + "." + key + "[" + std::to_string(i) + "]"));
    }
    return colours;
}

// The known names come from the painter that draws them, so a new kind is accepted here once the
// painter lists it. The match is exact, including case.
std::string Kind(const json& object, const std::string& where,
                 const std::vector<std::string>& known) {
    std::string kind = Text(object, "kind", where);
    if (std::find(known.begin(), known.end(), kind) == known.end()) {
        throw StyleError(where + ".kind \"" + kind + "\" is not a known kind");
    }
    return kind;
}

// Fields are checked in the order written here, and the first that fails is the one reported. Keys
// that are not asked for are ignored.
ThemeStyle ReadTheme(const json& item, const std::string& where) {
    ThemeStyle style;
    style.name = Text(item, "name", where);
    // The upper limit of 1e9 fits in 32 bits, so the cast cannot overflow. A fraction is cut off:
    // 7.9 becomes 7.
    style.seed = static_cast<std::uint32_t>(Number(item, "seed", where, 0, 1e9));

    const json& background = Field(item, "background", where);
    style.background.kind = Kind(background, where + ".background", BackgroundPainter::Kinds());
    style.background.colours = Colours(background, "colours", where + ".background", 3);

    const std::string cardWhere = where + ".card";
    const json& card = Field(item, "card", where);
    style.card.paper = ColourField(card, "paper", cardWhere);
    style.card.paperShade = ColourField(card, "paper_shade", cardWhere);
    style.card.border = ColourField(card, "border", cardWhere);
    style.card.borderWidth = Number(card, "border_width", cardWhere, 0.5, 8);
    const auto suits = Colours(card, "suits", cardWhere, 4);
    // Colours has ensured at least four; this refuses more, because the copy below writes into an
    // array of exactly four.
    if (suits.size() != 4)
        throw StyleError(cardWhere + ".suits must list exactly four colours");
    std::copy(suits.begin(), suits.end(), style.card.suits.begin());
    style.card.ornament = ColourField(card, "ornament", cardWhere);
    style.card.rankFont = Text(card, "rank_font", cardWhere);
    style.card.courtFont = Text(card, "court_font", cardWhere);
    // Beyond 40 px the corner index no longer fits the top sliver a covered card shows.
    style.card.indexHeight = Number(card, "index_height", cardWhere, 20, 40);

    // An empty list must be refused, as ThemeGenerator::Sprites takes the first back without a
    // check. The order in the list decides the sprite numbers.
    const json& backs = Field(item, "backs", where);
    if (!backs.is_array() || backs.empty()) {
        throw StyleError(where + ".backs must list at least one card back");
    }
    for (std::size_t i = 0; i < backs.size(); ++i) {
        const std::string backWhere = where + ".backs[" + std::to_string(i) + "]";
        BackStyle back;
        back.kind = Kind(backs[i], backWhere, CardPainter::BackKinds());
        back.colours = Colours(backs[i], "colours", backWhere, 3);
        style.backs.push_back(back);
    }
    style.pileBase = ColourField(item, "pile_base", where);
    return style;
}

}  // namespace

std::optional<std::vector<ThemeStyle>> ThemeStyleReader::Read(const std::string& text) {
    // The last argument turns off parse exceptions, so bad JSON comes back as a discarded value
    // and needs no second catch.
    const json document = json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        engine::Log::Error("theme generator: the theme list is not valid JSON");
        return std::nullopt;
    }
    try {
        const json& themes = Field(document, "themes", "theme list");
        if (!themes.is_array() || themes.empty()) {
            throw StyleError("theme list.themes must list at least one theme");
        }
        // Local to the try block, so the themes read before an error are dropped with it.
        std::vector<ThemeStyle> styles;
        for (std::size_t i = 0; i < themes.size(); ++i) {
            styles.push_back(ReadTheme(themes[i], "theme " + std::to_string(i)));
        }
        return styles;
    } catch (const StyleError& error) {
        engine::Log::Error(std::string("theme generator: ") + error.what());
        return std::nullopt;
    }
}

}  // namespace Morvik::Spider::Tools::Themes
