/*
 * Turns a list of theme styles into picture files, with the reading done before any writing:
 * GenerateAll parses the style text, Create loads each theme's fonts, then WriteTheme and
 * WriteReview render and save. Both collect the sprites in one vector and pass it to the methods
 * that compose the atlas, the icons and the mockups. A sprite's place in that vector is its
 * number, and a face sits at rank * 4 + suit, so the order set in Sprites binds the atlas, its
 * JSON and the composed pictures. Failures come back as false or an empty optional, and the run
 * stops at the first.
 */
#include "tools/theme_generator/theme_generator.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/log.h"
#include "tools/theme_generator/background_painter.h"
#include "tools/theme_generator/glyph_font.h"
#include "tools/theme_generator/png_file.h"
#include "tools/theme_generator/theme_style_reader.h"

namespace Morvik::Spider::Tools::Themes {
namespace {

// A cell is the card with a gutter on both sides, so neighbouring sprites lie 2 * kGutter = 4
// pixels apart.
constexpr int kCellWidth = CardPainter::kCardWidth + 2 * ThemeGenerator::kGutter;
constexpr int kCellHeight = CardPainter::kCardHeight + 2 * ThemeGenerator::kGutter;

// Left edge of the sprite itself, past its gutter: sprite 52 is in column 52 % 10 = 2, so x is 2 *
// kCellWidth + 2. AtlasImage and AtlasJson both take their positions from here, which keeps the
// picture and its description in step.
int SpriteX(std::size_t index) {
    return static_cast<int>(index % ThemeGenerator::kAtlasColumns) * kCellWidth +
           ThemeGenerator::kGutter;
}

// Top edge by the same rule: sprite 52 is in row 52 / 10 = 5, giving 5 * kCellHeight + 2.
int SpriteY(std::size_t index) {
    return static_cast<int>(index / ThemeGenerator::kAtlasColumns) * kCellHeight +
           ThemeGenerator::kGutter;
}

// The middle of the background at 1:1, as a phone held upright shows it.
Canvas TableCrop(const Canvas& background, int width, int height) {
    // The clamp holds the corner at 0 when the background is smaller than the crop. For the 532 by
    // 461 pile mockup on a 1920 px background the corner is (694, 729).
    const int x = std::max(0, (background.Width() - width) / 2);
    const int y = std::max(0, (background.Height() - height) / 2);
    return background.Cropped(x, y, width, height);
}

Canvas PhoneCard(const Canvas& sprite) {
    return sprite.Resampled(ThemeGenerator::kPhoneCardWidth, ThemeGenerator::kPhoneCardHeight);
}

// Writes a ".tmp" file beside the target and renames it over the target, so when the temporary
// file cannot be opened the old file stays untouched.
bool WriteText(const std::string& file, const std::string& text) {
    const std::string temporary = file + ".tmp";
    {
        // Binary mode keeps the line ends as they are in the text on every platform. The inner
        // scope closes the stream before the rename below.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) {
            engine::Log::Error("theme generator: cannot write " + temporary);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) {
        engine::Log::Error("theme generator: cannot replace " + file + ": " + error.message());
        return false;
    }
    return true;
}

// A folder that exists already is no error, so a theme can be generated again into the same place.
bool MakeFolder(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        engine::Log::Error("theme generator: cannot create folder " + folder + ": " +
                           error.message());
        return false;
    }
    return true;
}

}  // namespace

ThemeGenerator::ThemeGenerator(ThemeStyle style, GeneratorOptions options, CardPainter painter)
    : style_(std::move(style)), options_(std::move(options)), painter_(std::move(painter)) {}

// The constructor is private, so outside code gets its generators here, with both fonts already
// loaded.
std::optional<ThemeGenerator> ThemeGenerator::Create(const ThemeStyle& style,
                                                     const GeneratorOptions& options) {
    auto rankFont = GlyphFont::Load(options.fontFolder + "/" + style.card.rankFont);
    auto courtFont = GlyphFont::Load(options.fontFolder + "/" + style.card.courtFont);
    if (!rankFont || !courtFont) {
        engine::Log::Error("theme generator: theme \"" + style.name + "\" needs its fonts");
        return std::nullopt;
    }
    return ThemeGenerator(style, options,
                          CardPainter(style.card, std::move(*rankFont), std::move(*courtFont)));
}

// The order of the pushes is the numbering: 52 faces take 0 to 51, then the back, the foundation
// place and the pile base must follow as 52, 53 and 54 to match the constants in the header. The
// style needs at least one back, which ThemeStyleReader ensures.
std::vector<Canvas> ThemeGenerator::Sprites() const {
    std::vector<Canvas> sprites;
    for (int id = 0; id < 52; ++id)
        sprites.push_back(painter_.Face(id));
    sprites.push_back(painter_.Back(style_.backs[0]));
    sprites.push_back(painter_.FoundationSlot(style_.pileBase));
    sprites.push_back(painter_.PileBase(style_.pileBase));
    // With three backs, 55, 56 and 57 are backs 0, 1 and 2. Back 0 is then at both 52 and 55, so
    // back k is at 55 + k for the whole list.
    if (style_.backs.size() > 1) {
        for (const BackStyle& back : style_.backs)
            sprites.push_back(painter_.Back(back));
    }
    return sprites;
}

Canvas ThemeGenerator::Background() const {
    return BackgroundPainter::Paint(style_.background, style_.seed, options_.backgroundSize);
}

// Expects the vector from Sprites: the king at index 49 is read without a check.
Canvas ThemeGenerator::Preview(const std::vector<Canvas>& sprites, const Canvas& background,
                               std::size_t back) const {
    constexpr int kWidth = 240, kHeight = 320;
    // The portrait middle of the background, scaled down to the icon.
    const int cropHeight = background.Height();
    // Gives the crop the icon's 3:4 shape, so scaling does not distort it: a 1920 px background
    // yields 1440 by 1920. Multiplying first keeps the integer division from losing the ratio.
    const int cropWidth = cropHeight * kWidth / kHeight;
    Canvas icon = TableCrop(background, cropWidth, cropHeight).Resampled(kWidth, kHeight);
    // Back 0 is taken from 52 because 55 exists only when the theme has several backs; back 2 is
    // sprite 57. A number past the end falls to the last sprite below.
    const std::size_t backSprite = back == 0 ? kBackSprite : kFirstExtraBack + back;
    const Canvas backCard = sprites[std::min(backSprite, sprites.size() - 1)].Resampled(120, 168);
    const Canvas king = sprites[12 * 4 + 1].Resampled(120, 168);
    const Canvas ace = sprites[0].Resampled(120, 168);
    // Later cards cover earlier ones, so the ace ends on top. Its right and bottom edges are at
    // 226 and 300, inside the 240 by 320 icon.
    icon.Draw(backCard, 14, 40);
    icon.Draw(king, 62, 86);
    icon.Draw(ace, 106, 132);
    return icon;
}

// Draws four columns kStep = 128 px apart with a 20 px margin. Within a column the cards go from
// top to bottom, as each one must cover the lower part of the card before it.
Canvas ThemeGenerator::PileMockup(const std::vector<Canvas>& sprites, const Canvas& background) {
    constexpr int kStep = kPhoneCardWidth + 20;
    constexpr int kOpenSliver = 30;
    constexpr int kClosedSliver = 12;
    // Sized by the tallest column: the tenth card starts at 20 + 9 * 30 = 290 and ends at 441,
    // which leaves 20 px of the 461 below it.
    Canvas mockup = TableCrop(background, 20 + 4 * kStep, 40 + 9 * kOpenSliver + kPhoneCardHeight);
    auto face = [&](int rank, int suit) { return PhoneCard(sprites[rank * 4 + suit]); };
    // Ten face-up cards, all four suits, the courts and the two-digit rank among them.
    const int first[10][2] = {{12, 0}, {11, 1}, {10, 2}, {9, 3}, {8, 0},
                              {7, 1},  {6, 2},  {5, 3},  {4, 0}, {3, 1}};
    for (int i = 0; i < 10; ++i) {
        mockup.Draw(face(first[i][0], first[i][1]), 20, 20 + i * kOpenSliver);
    }
    const Canvas back = PhoneCard(sprites[kBackSprite]);
    // y runs on through both loops: six backs move it from 20 to 92, where the first face-up card
    // starts, and the last of the four ends at 182 + 151 = 333.
    int y = 20;
    for (int i = 0; i < 6; ++i, y += kClosedSliver)
        mockup.Draw(back, 20 + kStep, y);
    const int second[4][2] = {{2, 3}, {1, 2}, {0, 1}, {0, 3}};
    for (int i = 0; i < 4; ++i, y += kOpenSliver) {
        mockup.Draw(face(second[i][0], second[i][1]), 20 + kStep, y);
    }
    mockup.Draw(PhoneCard(sprites[kPileSprite]), 20 + 2 * kStep, 20);
    for (int i = 0; i < 5; ++i)
        mockup.Draw(back, 20 + 3 * kStep, 20 + i * kClosedSliver);
    return mockup;
}

// The gap comes before the first card and after each one, so the sheet is 6 + 13 * 114 = 1488 by 6
// + 4 * 157 = 634 px.
Canvas ThemeGenerator::FaceSheet(const std::vector<Canvas>& sprites, const Canvas& background) {
    constexpr int kGap = 6;
    Canvas sheet = TableCrop(background, kGap + 13 * (kPhoneCardWidth + kGap),
                             kGap + 4 * (kPhoneCardHeight + kGap));
    for (int suit = 0; suit < 4; ++suit) {
        for (int rank = 0; rank < 13; ++rank) {
            sheet.Draw(PhoneCard(sprites[rank * 4 + suit]), kGap + rank * (kPhoneCardWidth + kGap),
                       kGap + suit * (kPhoneCardHeight + kGap));
        }
    }
    return sheet;
}

Canvas ThemeGenerator::AtlasImage(const std::vector<Canvas>& sprites) {
    // Rounds up so a part-filled last row gets its full height: 55 sprites need (55 + 9) / 10 = 6
    // rows.
    const int rows = static_cast<int>((sprites.size() + kAtlasColumns - 1) / kAtlasColumns);
    Canvas atlas(kAtlasColumns * kCellWidth, rows * kCellHeight);
    for (std::size_t i = 0; i < sprites.size(); ++i)
        atlas.Draw(sprites[i], SpriteX(i), SpriteY(i));
    return atlas;
}

// Must be given the same vector as AtlasImage, since names and positions both follow from the
// index. The rectangles leave out the gutter.
std::string ThemeGenerator::AtlasJson(const std::vector<Canvas>& sprites) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        // The ordered type writes keys in the order they are set here, where plain nlohmann::json
        // would sort them by name.
        nlohmann::ordered_json sprite;
        sprite["name"] = std::to_string(i);
        sprite["x"] = SpriteX(i);
        sprite["y"] = SpriteY(i);
        sprite["w"] = sprites[i].Width();
        sprite["h"] = sprites[i].Height();
        sprite["border"] = {0, 0, 0, 0};
        list.push_back(sprite);
    }
    nlohmann::ordered_json document;
    document["sprites"] = list;
    return document.dump(1) + "\n";
}

// Renders the sprites and the background once and shares them among all the files. Files written
// before a failure stay in the folder.
bool ThemeGenerator::WriteTheme(const std::string& folder) const {
    if (!MakeFolder(folder))
        return false;
    const std::vector<Canvas> sprites = Sprites();
    const Canvas background = Background();
    if (!PngFile::Write(folder + "/cards.png", AtlasImage(sprites)))
        return false;
    if (!WriteText(folder + "/cards.json", AtlasJson(sprites)))
        return false;
    if (!PngFile::Write(folder + "/background.png", background, true))
        return false;
    for (std::size_t back = 0; back < style_.backs.size(); ++back) {
        const std::string name =
            back == 0 ? "/preview.png" : "/preview_" + std::to_string(back) + ".png";
        if (!PngFile::Write(folder + name, Preview(sprites, background, back), true))
            return false;
    }
    return true;
}

bool ThemeGenerator::WriteReview(const std::string& folder, const std::string& prefix) const {
    if (!MakeFolder(folder))
        return false;
    const std::vector<Canvas> sprites = Sprites();
    const Canvas background = Background();
    // The second picture is not made when the first cannot be written.
    return PngFile::Write(folder + "/" + prefix + "_pile.png", PileMockup(sprites, background),
                          true) &&
           PngFile::Write(folder + "/" + prefix + "_faces.png", FaceSheet(sprites, background),
                          true);
}

}  // namespace Morvik::Spider::Tools::Themes

namespace Morvik::Spider::Tools::Themes {

// Any negative `only` means all themes. A failure while writing ends the run but keeps the themes
// already finished.
bool ThemeGenerator::GenerateAll(const std::string& stylesFile, const std::string& outFolder,
                                 const std::string& reviewFolder, const GeneratorOptions& options,
                                 int only) {
    std::ifstream in(stylesFile, std::ios::binary);
    if (!in) {
        engine::Log::Error("theme generator: cannot read " + stylesFile);
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto styles = ThemeStyleReader::Read(text);
    if (!styles)
        return false;
    std::vector<ThemeGenerator> generators;
    // Every theme is prepared, even when `only` asks for one, so a missing font in any of them
    // stops the run. The generators keep the order of the styles, so index i means the same theme
    // in both.
    for (const ThemeStyle& style : *styles) {
        auto generator = Create(style, options);
        if (!generator)
            return false;
        generators.push_back(std::move(*generator));
    }
    // The list has to be read before the upper limit is known: with three themes, 2 is the last
    // number accepted.
    if (only >= static_cast<int>(generators.size())) {
        engine::Log::Error("theme generator: there is no theme " + std::to_string(only));
        return false;
    }
    for (std::size_t i = 0; i < generators.size(); ++i) {
        // The sign is tested first, as -1 cast to size_t would become a huge index and skip every
        // theme.
        if (only >= 0 && static_cast<std::size_t>(only) != i)
            continue;
        const std::string index = std::to_string(i);
        if (!generators[i].WriteTheme(outFolder + "/" + index))
            return false;
        if (!reviewFolder.empty() && !generators[i].WriteReview(reviewFolder, index))
            return false;
        engine::Log::Info("theme generator: wrote theme " + index + " (" + (*styles)[i].name + ")");
    }
    return true;
}

}  // namespace Morvik::Spider::Tools::Themes
