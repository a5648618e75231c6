// The theme generator: what the game and the players rely on in its output. Every atlas holds
// the numbered sprites inside its picture; every face can be told from its top sliver alone (all
// a covered card shows); the output is byte-for-byte repeatable; and a broken theme list or a
// missing font writes nothing.
#include "test_support/content_dir.h"
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/log.h"
#include "test_support/temp_folder.h"
#include "tools/theme_generator/card_painter.h"
#include "tools/theme_generator/png_file.h"
#include "tools/theme_generator/theme_generator.h"
#include "tools/theme_generator/theme_style_reader.h"

namespace Morvik::Spider::Tools::Themes {
namespace {

namespace fs = std::filesystem;

// A set environment variable takes precedence, even when its value is empty; the null that
// std::getenv returns for an unset one selects the test support folder.
std::string ContentDir() {
    const char* dir = std::getenv("SPIDER_CONTENT_DIR");
    return dir != nullptr ? std::string(dir) : test_support::ContentDir();
}

// An unreadable file yields an empty string, not an error, so a comparison against non-empty text
// is what exposes a missing file.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The parent folders are made first because std::ofstream does not create them. The temporary
// stream is flushed and closed at the end of its statement, so the file can be read back at once.
void WriteFile(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The list is read on the first call and shared by the tests afterwards. A failed read becomes an
// empty list, which the size check in the first theme test catches.
const std::vector<ThemeStyle>& Styles() {
    static const std::vector<ThemeStyle> styles = [] {
        auto read = ThemeStyleReader::Read(ReadFile(ContentDir() + "/themes/styles.json"));
        return read ? *read : std::vector<ThemeStyle>{};
    }();
    return styles;
}

// Sprites of every theme, painted once for the whole test program.
const std::vector<std::vector<Canvas>>& AllSprites() {
    static const std::vector<std::vector<Canvas>> sprites = [] {
        std::vector<std::vector<Canvas>> all;
        for (const ThemeStyle& style : Styles()) {
            auto generator = ThemeGenerator::Create(style, {});
            // A theme whose generator cannot be created still adds an empty entry, so that index i
            // here remains theme i in Styles(). The sprite count checks then fail for that theme.
            all.push_back(generator ? generator->Sprites() : std::vector<Canvas>{});
        }
        return all;
    }();
    return sprites;
}

// Changes the background size alone; the other options keep their defaults.
GeneratorOptions SmallBackground() {
    GeneratorOptions options;
    options.backgroundSize = 96;
    return options;
}

// Duplicate names collapse in the set, so equal sizes mean that the names are distinct. Background
// kinds may repeat, as long as five different ones occur.
TEST(ThemeListTest, TheShippedListHasSixDistinctThemesAndThemeZeroHasSeveralBacks) {
    ASSERT_GE(Styles().size(), 6u);
    std::set<std::string> names;
    std::set<std::string> backgrounds;
    for (const ThemeStyle& style : Styles()) {
        names.insert(style.name);
        backgrounds.insert(style.background.kind);
    }
    EXPECT_EQ(names.size(), Styles().size());
    EXPECT_GE(backgrounds.size(), 5u) << "themes should look clearly different";
    EXPECT_GT(Styles()[0].backs.size(), 1u);
}

// The WCAG contrast ratio: sRGB channels from 0 to 1 are made linear, weighted into a luminance,
// and compared with 0.05 added to each. The order of the arguments does not matter. Black on white
// gives 1.05 / 0.05 = 21; the grey #777777 on white gives about 4.48, enough for 3.0 but not for
// 4.5.
double ContrastRatio(const Colour& a, const Colour& b) {
    auto linear = [](float c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    auto luminance = [&](const Colour& c) {
        return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
    };
    const double la = luminance(a) + 0.05, lb = luminance(b) + 0.05;
    return std::max(la, lb) / std::min(la, lb);
}

TEST(ThemeListTest, EverySuitInkIsReadableOnItsPaper) {
    for (const ThemeStyle& style : Styles()) {
        // Large-text contrast (3:1) everywhere; the high-contrast theme meets the body-text
        // level (4.5:1) for every suit.
        const double needed = style.name == "High Contrast" ? 4.5 : 3.0;
        for (int suit = 0; suit < 4; ++suit) {
            EXPECT_GE(ContrastRatio(style.card.suits[suit], style.card.paper), needed)
                << style.name << " suit " << suit;
            // The ink must also stand out against the shade colour, since contrast with the plain
            // paper says nothing about contrast with the second tone.
            EXPECT_GE(ContrastRatio(style.card.suits[suit], style.card.paperShade), needed)
                << style.name << " suit " << suit;
        }
    }
}

// One faulty theme list: the name labels the test, the text goes to the reader, and the last field
// is a fragment that the logged error must contain.
struct BrokenList {
    std::string name;
    std::string json;
    std::string logged;
};

// Keeps GoogleTest's output to the case name; the default would print the struct's raw bytes.
void PrintTo(const BrokenList& c, std::ostream* os) {
    *os << c.name;
}

class ThemeStyleReaderTest : public testing::TestWithParam<BrokenList> {};

// A valid one-theme list with `field` of the first theme replaced by `value` (raw JSON).
std::string ListWith(const std::string& path, const nlohmann::json& value) {
    // Starting from the shipped list leaves the replaced field as the one intended fault, so the
    // message under test is not masked by another.
    nlohmann::json list = nlohmann::json::parse(ReadFile(ContentDir() + "/themes/styles.json"));
    nlohmann::json theme = list["themes"][0];
    // The path is a JSON pointer, where a number selects an array element: "/backs/0/kind" is the
    // kind of the first back. A path that does not exist would be created, not reported, so it
    // must match the shipped layout.
    theme[nlohmann::json::json_pointer(path)] = value;
    // The inner braces build a one-element array, which is why the expected messages speak of
    // theme 0.
    return nlohmann::json{{"themes", {theme}}}.dump();
}

TEST_P(ThemeStyleReaderTest, RefusesTheListAndNamesTheFault) {
    engine::LogCapture log;
    EXPECT_FALSE(ThemeStyleReader::Read(GetParam().json).has_value());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, GetParam().logged)) << GetParam().name;
}

// A missing list and an empty one are separate cases with separate messages. The field cases
// expect the full path of the field in the message, so renaming a field or rewording an error
// means changing the fragment here. An index height of 60 exceeds the 42 rows that ReadSliver
// looks at.
INSTANTIATE_TEST_SUITE_P(
    Faults, ThemeStyleReaderTest,
    testing::Values(
        BrokenList{"NotJson", "{\"themes\": [", "not valid JSON"},
        BrokenList{"NoThemes", "{}", "themes is missing"},
        BrokenList{"EmptyThemes", "{\"themes\": []}", "at least one theme"},
        BrokenList{"ThreeSuitColours", ListWith("/card/suits", {"#000000", "#ff0000", "#00ff00"}),
                   "theme 0.card.suits must list at least 4"},
        BrokenList{"BadColour", ListWith("/card/paper", "#12345g"),
                   "theme 0.card.paper is not a colour"},
        BrokenList{"UnknownBackground", ListWith("/background/kind", "marble"),
                   "theme 0.background.kind \"marble\""},
        BrokenList{"UnknownBack", ListWith("/backs/0/kind", "plaid"), "theme 0.backs[0].kind"},
        BrokenList{"IndexTooTallForTheSliver", ListWith("/card/index_height", 60),
                   "theme 0.card.index_height"},
        BrokenList{"NoBacks", ListWith("/backs", nlohmann::json::array()),
                   "theme 0.backs must list"},
        BrokenList{"NameNotText", ListWith("/name", 7), "theme 0.name must be"}),
    [](const testing::TestParamInfo<BrokenList>& info) { return info.param.name; });

TEST(ThemeAtlasTest, EveryAtlasNumbersItsSpritesConsecutivelyInsideThePicture) {
    ASSERT_EQ(AllSprites().size(), Styles().size());
    for (std::size_t theme = 0; theme < Styles().size(); ++theme) {
        const auto& sprites = AllSprites()[theme];
        // With several backs, all of them are counted again from 55, not just those after the
        // first: one back gives 55 sprites, two give 57.
        const std::size_t backs = Styles()[theme].backs.size();
        // Faces, back, foundation place and pile base; extra backs from 55 when there are more.
        ASSERT_EQ(sprites.size(), backs > 1 ? 55 + backs : 55u) << "theme " << theme;
        // Picture and description are produced separately from the same sprites, so the two
        // layouts have to agree.
        const Canvas atlas = ThemeGenerator::AtlasImage(sprites);
        const auto json = nlohmann::json::parse(ThemeGenerator::AtlasJson(sprites));
        ASSERT_EQ(json["sprites"].size(), sprites.size());
        std::vector<std::array<int, 4>> rects;
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            const auto& sprite = json["sprites"][i];
            EXPECT_EQ(sprite["name"], std::to_string(i));
            const int x = sprite["x"], y = sprite["y"], w = sprite["w"], h = sprite["h"];
            EXPECT_EQ(w, CardPainter::kCardWidth);
            EXPECT_EQ(h, CardPainter::kCardHeight);
            // Right and bottom edges are exclusive, so a sprite may end exactly at the atlas
            // border.
            EXPECT_TRUE(x >= 0 && y >= 0 && x + w <= atlas.Width() && y + h <= atlas.Height())
                << "sprite " << i << " of theme " << theme << " leaves the atlas";
            EXPECT_EQ(sprite["border"], nlohmann::json({0, 0, 0, 0}));
            // Two rectangles are apart when one ends at or before the start of the other on either
            // axis. Sprites 200 wide at x = 0 and x = 200 touch without overlapping.
            for (const auto& r : rects) {
                const bool apart =
                    x + w <= r[0] || r[0] + r[2] <= x || y + h <= r[1] || r[1] + r[3] <= y;
                EXPECT_TRUE(apart) << "sprite " << i << " overlaps another";
            }
            // Added after the comparison, so a sprite is not tested against itself and each pair
            // is tested once.
            rects.push_back({x, y, w, h});
        }
    }
}

TEST(ThemeAtlasTest, CardsHaveTransparentCornersAndOpaqueMiddles) {
    for (const auto& sprites : AllSprites()) {
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            // These two sprites mark empty places rather than cards, so the rule about corners and
            // middles does not apply to them.
            if (i == ThemeGenerator::kPileSprite || i == ThemeGenerator::kFoundationSprite)
                continue;
            // The comparisons are exact: edge smoothing must not reach the corner pixel, and the
            // middle must be fully opaque. The points used are two opposite corners and the centre
            // of a 200 by 280 card.
            EXPECT_EQ(sprites[i].At(0, 0).a, 0.0f) << "sprite " << i;
            EXPECT_EQ(sprites[i].At(199, 279).a, 0.0f) << "sprite " << i;
            EXPECT_EQ(sprites[i].At(100, 140).a, 1.0f) << "sprite " << i;
        }
    }
}

// What the top 15% of a face shows: which pixels carry ink, split into the rank (left half)
// and the suit mark (right half), and the average ink colour.
struct Sliver {
    // One entry per pixel of the half, row by row, inked or not, so the same index means the same
    // place on any two faces.
    std::vector<bool> rankInk;
    std::vector<bool> suitInk;
    int rankCount = 0;
    int suitCount = 0;
    Colour ink{0, 0, 0, 0};
};

Sliver ReadSliver(const Canvas& face, const Colour& paper) {
    // Multiplying before dividing matters in integer arithmetic: 280 * 15 / 100 is 42 rows, while
    // 15 / 100 on its own would be 0.
    constexpr int kSliver = CardPainter::kCardHeight * 15 / 100;
    Sliver sliver;
    double r = 0, g = 0, b = 0;
    for (int y = 0; y < kSliver; ++y) {
        for (int x = 0; x < CardPainter::kCardWidth; ++x) {
            const Colour c = face.At(x, y);
            // The largest difference in a single channel, so an ink that departs from the paper in
            // just one of red, green or blue still registers.
            const float distance = std::max(
                {std::abs(c.r - paper.r), std::abs(c.g - paper.g), std::abs(c.b - paper.b)});
            // The alpha test keeps the transparent corners from counting as ink, whatever colour
            // they hold.
            const bool ink = c.a > 0.99f && distance > 0.3f;
            const bool left = x < CardPainter::kCardWidth / 2;
            (left ? sliver.rankInk : sliver.suitInk).push_back(ink);
            // The skip comes after the pixel has been recorded, otherwise the masks of two faces
            // would lose their common indexing.
            if (!ink)
                continue;
            (left ? sliver.rankCount : sliver.suitCount)++;
            r += c.r;
            g += c.g;
            b += c.b;
        }
    }
    // At least 1, so a sliver without ink averages to black instead of dividing by zero; the ink
    // counts checked by the caller then fail.
    const int count = std::max(1, sliver.rankCount + sliver.suitCount);
    sliver.ink = {float(r / count), float(g / count), float(b / count), 1};
    return sliver;
}

// Counts the positions where two masks disagree. The second must be at least as long as the first;
// masks from ReadSliver for the same half have equal length.
int Differences(const std::vector<bool>& a, const std::vector<bool>& b) {
    int count = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        count += a[i] != b[i] ? 1 : 0;
    return count;
}

// Face ids run through the four suits within each rank: id / 4 is the rank and id % 4 the suit.
// Faces 4 and 6 share a rank and are compared by suit mark and ink; faces 4 and 8 share a suit and
// are compared by rank glyph; faces 0 and 5 differ in both and must pass both comparisons.
TEST(ThemeFaceTest, EveryFaceCanBeToldFromItsTopSliver) {
    for (std::size_t theme = 0; theme < Styles().size(); ++theme) {
        const auto& sprites = AllSprites()[theme];
        ASSERT_GE(sprites.size(), 52u);
        std::vector<Sliver> slivers;
        for (int id = 0; id < 52; ++id) {
            slivers.push_back(ReadSliver(sprites[id], Styles()[theme].card.paper));
            // Guards against a blank half: 150 pixels is about 3.6% of the 4200 in each half.
            EXPECT_GT(slivers.back().rankCount, 150) << "theme " << theme << " face " << id;
            EXPECT_GT(slivers.back().suitCount, 150) << "theme " << theme << " face " << id;
        }
        for (int a = 0; a < 52; ++a) {
            for (int b = a + 1; b < 52; ++b) {
                const std::string what = "theme " + std::to_string(theme) + " faces " +
                                         std::to_string(a) + ", " + std::to_string(b);
                if (a / 4 != b / 4) {
                    // Different ranks: the rank glyphs differ clearly.
                    EXPECT_GT(Differences(slivers[a].rankInk, slivers[b].rankInk), 60) << what;
                }
                if (a % 4 != b % 4) {
                    // Different suits: the suit marks differ in shape and the inks in colour.
                    EXPECT_GT(Differences(slivers[a].suitInk, slivers[b].suitInk), 60) << what;
                    const Colour x = slivers[a].ink, y = slivers[b].ink;
                    // Straight-line distance between the average inks, with channels from 0 to 1;
                    // pure black and pure red are 1 apart. Alpha is left out.
                    const double colourDistance =
                        std::sqrt((x.r - y.r) * (x.r - y.r) + (x.g - y.g) * (x.g - y.g) +
                                  (x.b - y.b) * (x.b - y.b));
                    EXPECT_GT(colourDistance, 0.2) << what;
                }
            }
        }
    }
}

TEST(ThemeOutputTest, TwoRunsWriteIdenticalBytes) {
    test_support::TempFolder first, second;
    const std::string styles = ContentDir() + "/themes/styles.json";
    // The review folder lies inside the output folder so that the recursive walk below covers it
    // too. The final 0 restricts the run to theme 0, which the file count at the end relies on.
    ASSERT_TRUE(ThemeGenerator::GenerateAll(styles, first.Path(), first.Path() + "/review",
                                            SmallBackground(), 0));
    ASSERT_TRUE(ThemeGenerator::GenerateAll(styles, second.Path(), second.Path() + "/review",
                                            SmallBackground(), 0));
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(first.Path())) {
        if (!entry.is_regular_file())
            continue;
        // The relative path finds the counterpart in the second folder. A file missing there reads
        // as empty and fails against any file with content.
        const fs::path relative = fs::relative(entry.path(), first.Path());
        EXPECT_EQ(ReadFile(entry.path()), ReadFile(fs::path(second.Path()) / relative)) << relative;
        ++files;
    }
    // cards.png, cards.json, background.png, a preview per back, and the two review pictures.
    EXPECT_EQ(files, 3 + static_cast<int>(Styles()[0].backs.size()) + 2);
}

TEST(ThemeOutputTest, WrittenAtlasMatchesItsDescription) {
    test_support::TempFolder out;
    ASSERT_TRUE(ThemeGenerator::GenerateAll(ContentDir() + "/themes/styles.json", out.Path(), "",
                                            SmallBackground(), 0));
    const auto png = PngFile::Read(out.Path() + "/0/cards.png");
    ASSERT_TRUE(png.has_value());
    const auto json = nlohmann::json::parse(ReadFile(out.Path() + "/0/cards.json"));
    for (const auto& sprite : json["sprites"]) {
        const int x = sprite["x"], y = sprite["y"], w = sprite["w"], h = sprite["h"];
        // These bounds are asserted first because the pixel lookups below index the byte array
        // without checks.
        ASSERT_LE(x + w, png->width);
        ASSERT_LE(y + h, png->height);
        // The middle of each sprite is painted; the gutter pixel just outside it is clear.
        EXPECT_GT(png->rgba[((y + h / 2) * png->width + x + w / 2) * 4 + 3], 0);
        // Each pixel has four bytes with alpha last, at (row * width + column) * 4 + 3. In a
        // picture 1000 wide, row 142 and column 102 give byte 568411. Column x - 1 requires a
        // gutter on the left of the first sprite as well; at x = 0 it would land on the previous
        // row.
        EXPECT_EQ(png->rgba[((y + h / 2) * png->width + x - 1) * 4 + 3], 0);
    }
}

// The descriptions must match the generator's current output exactly, while the pictures are
// checked for presence alone.
TEST(ThemeOutputTest, CommittedAtlasDescriptionsAreCurrent) {
    for (std::size_t theme = 0; theme < Styles().size(); ++theme) {
        const std::string folder = ContentDir() + "/themes/" + std::to_string(theme);
        EXPECT_EQ(ReadFile(folder + "/cards.json"), ThemeGenerator::AtlasJson(AllSprites()[theme]))
            << "run scripts/generate-assets.sh";
        for (const char* file : {"/cards.png", "/background.png", "/preview.png"}) {
            EXPECT_TRUE(fs::exists(folder + file)) << folder + file;
        }
    }
}

// Places a recognisable file where theme 0's atlas belongs, so that a refused run can be seen to
// leave earlier output as it was. GoogleTest builds a new fixture for each test, so each starts
// with its own folder.
class ThemeRefusalTest : public testing::Test {
  protected:
    void SetUp() override {
        WriteFile(out_.Path() + "/0/cards.png", "previous atlas");
        // The path is chosen here but no file is written; the test for a missing list depends on
        // that.
        styles_ = out_.Path() + "/styles.json";
    }
    // Checks both ways of writing: replacing the existing atlas and adding a description beside
    // it.
    void ExpectNothingWritten() {
        EXPECT_EQ(ReadFile(out_.Path() + "/0/cards.png"), "previous atlas");
        EXPECT_FALSE(fs::exists(out_.Path() + "/0/cards.json"));
    }
    test_support::TempFolder out_;
    std::string styles_;
};

TEST_F(ThemeRefusalTest, BrokenThemeListLeavesThePicturesAlone) {
    WriteFile(styles_, "{\"themes\": [{\"name\": \"Half\"");
    engine::LogCapture log;
    EXPECT_FALSE(ThemeGenerator::GenerateAll(styles_, out_.Path(), "", SmallBackground()));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "not valid JSON"));
    ExpectNothingWritten();
}

TEST_F(ThemeRefusalTest, MissingFontLeavesThePicturesAlone) {
    nlohmann::json list = nlohmann::json::parse(ReadFile(ContentDir() + "/themes/styles.json"));
    // The fault is in theme 1 while ExpectNothingWritten looks in theme 0's folder, so the test
    // passes only if the font is found missing before theme 0 is written.
    list["themes"][1]["card"]["court_font"] = "dejavu/NoSuchFont.ttf";
    WriteFile(styles_, list.dump());
    engine::LogCapture log;
    EXPECT_FALSE(ThemeGenerator::GenerateAll(styles_, out_.Path(), "", SmallBackground()));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "NoSuchFont.ttf"));
    ExpectNothingWritten();
}

TEST_F(ThemeRefusalTest, MissingThemeListIsReported) {
    engine::LogCapture log;
    EXPECT_FALSE(ThemeGenerator::GenerateAll(styles_, out_.Path(), "", SmallBackground()));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot read"));
    ExpectNothingWritten();
}

TEST(PngFileTest, DamagedPictureIsReportedNotRead) {
    test_support::TempFolder folder;
    // The eight signature bytes are intact and garbage follows where the first chunk should be, so
    // a check of the signature alone would accept it. The explicit length of 17 covers the 16
    // characters and the literal's closing zero byte.
    WriteFile(folder.Path() + "/bad.png", std::string("\x89PNG\r\n\x1a\n garbage", 17));
    engine::LogCapture log;
    EXPECT_FALSE(PngFile::Read(folder.Path() + "/bad.png").has_value());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "bad.png"));
}

}  // namespace
}  // namespace Morvik::Spider::Tools::Themes
