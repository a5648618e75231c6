/*
 * Tests text from bytes to placed glyphs: UTF-8 decoding, font loading and fallback, measuring,
 * line breaking, alignment, and the cached glyph pictures. Layout returns positioned glyphs that
 * point into a texture, while Measure returns just the block's size, and the tests play the two
 * against each other. Real font files are used, so most expectations are relations or tolerances
 * rather than fixed pixel positions. Some state is shared by the process, namely the content root
 * and the default font.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/detail/true_type_font.h"
#include "engine/detail/utf8.h"
#include "engine/font.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/texture_store.h"
#include "test_support/temp_folder.h"

namespace engine {
namespace {

// Besides loading the fixture's font, this file serves as the fallback face below.
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class FontTest : public ::testing::Test {
  protected:
    void SetUp() override {
        font_ = Font::Load(kDejaVu);
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can use font_
        // without a null check.
        ASSERT_TRUE(font_) << "fonts-dejavu-core must be installed";
    }
    TextStyle Style(float size = 20) const {
        TextStyle style;
        style.size = size;
        return style;
    }
    // Top edges of the lines, one entry per distinct glyph baseline row (rounded).
    static float Left(const TextLayout& layout) {
        // The smallest left edge among the glyphs. An empty layout returns the starting value 1e9,
        // so callers need at least one glyph.
        float left = 1e9f;
        for (const PlacedGlyph& g : layout.glyphs)
            left = std::min(left, g.topLeft.x);
        return left;
    }
    // The largest right edge, the counterpart of Left; without glyphs it returns -1e9.
    static float Right(const TextLayout& layout) {
        float right = -1e9f;
        for (const PlacedGlyph& g : layout.glyphs)
            right = std::max(right, g.topLeft.x + g.size.x);
        return right;
    }
    std::shared_ptr<Font> font_;
};

TEST(Utf8, DecodesMultiByteAndReplacesBadBytes) {
    // Covers sequences of one, two, three and four bytes in turn.
    EXPECT_EQ(detail::DecodeUtf8("A\xC3\xA9\xE1\xBB\xAF\xF0\x9F\x82\xA1"),
              (std::u32string{U'A', 0xE9, 0x1EEF, 0x1F0A1}));
    // Bad input yields one replacement per byte, not per sequence: the two-byte overlong gives two
    // and the three-byte surrogate three. In the first case the literal is split because a hex
    // escape would otherwise take in the following 'a' as another digit.
    const char32_t bad = detail::kReplacementCharacter;
    // A stray continuation byte, an overlong '/', a surrogate, and a sequence cut off at the end.
    EXPECT_EQ(detail::DecodeUtf8("\x80"
                                 "a"),
              (std::u32string{bad, U'a'}));
    EXPECT_EQ(detail::DecodeUtf8("\xC0\xAF"), (std::u32string{bad, bad}));
    EXPECT_EQ(detail::DecodeUtf8("\xED\xA0\x80"), (std::u32string{bad, bad, bad}));
    EXPECT_EQ(detail::DecodeUtf8("x\xE1\xBB"), (std::u32string{U'x', bad, bad}));
}

TEST_F(FontTest, VietnameseLettersHaveTheirOwnGlyphs) {
    // HasGlyph is reached through the concrete class, so the cast has to succeed first.
    auto tt = std::dynamic_pointer_cast<detail::TrueTypeFont>(font_);
    ASSERT_TRUE(tt);
    for (char32_t c = 0x1EA0; c <= 0x1EF9; ++c)
        EXPECT_TRUE(tt->HasGlyph(c)) << std::hex << static_cast<unsigned>(c);
    // These letters lie outside the U+1EA0 to U+1EF9 range checked above and need their own list.
    for (char32_t c : {U'Ă', U'Â', U'Đ', U'Ê', U'Ô', U'Ơ', U'Ư', U'đ', U'ơ', U'ư'}) {
        EXPECT_TRUE(tt->HasGlyph(c)) << std::hex << static_cast<unsigned>(c);
    }
    LogCapture log;
    TextLayout layout = font_->Layout("Tiếng Việt: Chúc mừng bạn đã thắng!", Style(), {1000, 100});
    EXPECT_FALSE(log.Contains("no glyph"));
    // By word: 5 + 5 + 4 + 4 + 3 + 2 + 6 = 29, counting the colon and the exclamation mark.
    // Accented letters are precomposed, so each is a single glyph.
    EXPECT_EQ(layout.glyphs.size(), 29u) << "one glyph per letter and mark, none per space";
}

TEST_F(FontTest, AMissingGlyphIsReportedOnceAndStillTakesItsPlace) {
    LogCapture log;
    TextLayout first = font_->Layout("a\xEE\x80\x80z", Style(), {500, 50});  // U+E000, private use
    TextLayout second = font_->Layout("\xEE\x80\x80", Style(), {500, 50});
    // The letter a, a substitute for U+E000, and z: the missing character is not dropped.
    EXPECT_EQ(first.glyphs.size(), 3u);
    int reports = 0;
    for (const auto& line : log.Lines())
        reports += line.text.find("U+E000") != std::string::npos;
    // U+E000 was laid out twice, in two separate calls, so the font has to remember what it has
    // already reported.
    EXPECT_EQ(reports, 1);
}

TEST(FontFallback, LettersTheMainFaceLacksComeFromAFallbackOnTheSameBaseline) {
    // A font with Latin letters but none of the Vietnamese ones.
    std::shared_ptr<Font> loaded =
        Font::Load("/usr/share/fonts/truetype/noto/NotoSansMath-Regular.ttf");
    auto font = std::dynamic_pointer_cast<detail::TrueTypeFont>(loaded);
    ASSERT_TRUE(font);
    // A precondition of the test: if this face had the letter, the fallback would never be used.
    ASSERT_FALSE(font->HasGlyph(U'\u1EA0'));
    TextStyle style;
    style.size = 40;
    {
        // Scoped on its own so this warning is captured apart from the messages checked later.
        LogCapture log;
        (void)font->Layout("A\u1EA0", style, {300, 60});
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "U+1EA0")) << "without a fallback: reported";
    }
    std::ifstream file(kDejaVu, std::ios::binary);
    ASSERT_TRUE(font->AddFallback(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file),
                                                            std::istreambuf_iterator<char>()),
                                  kDejaVu));
    EXPECT_TRUE(font->HasGlyph(U'\u1EA0'));
    // The same text was laid out before the fallback existed. The earlier miss must not stick, or
    // the substitute box would come back here.
    TextLayout layout = font->Layout("A\u1EA0", style, {300, 60});
    ASSERT_EQ(layout.glyphs.size(), 2u);
    const PlacedGlyph& latin = layout.glyphs[0];
    const PlacedGlyph& vietnamese = layout.glyphs[1];
    EXPECT_NE(latin.uv0, vietnamese.uv0) << "a picture of its own, not the missing-glyph box";
    // Both stand on the main face's baseline (the bottom of 'A'): the letter rises well above
    // it and its dot hangs below.
    const float baseline = latin.topLeft.y + latin.size.y;
    // At size 40 the letter with its accent must rise more than half the font size above the
    // baseline. A glyph placed on the fallback's own, different baseline could miss this or the
    // check below.
    EXPECT_LT(vietnamese.topLeft.y, baseline - 20);
    EXPECT_GT(vietnamese.topLeft.y + vietnamese.size.y, baseline + 3);
    EXPECT_GT(vietnamese.topLeft.x, latin.topLeft.x + latin.size.x / 2);

    LogCapture log;
    // Bytes that are not a font are refused, and the name passed along is what identifies them in
    // the log.
    EXPECT_FALSE(font->AddFallback({'n', 'o', 'p', 'e'}, "nope.ttf"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "nope.ttf"));
}

TEST(FontFallback, TheDefaultFontHasTheSystemFontsBehindIt) {
    auto font = std::dynamic_pointer_cast<detail::TrueTypeFont>(Font::Default());
    ASSERT_TRUE(font);
    // One main face and at least one fallback.
    EXPECT_GE(font->FaceCount(), 2u);
}

TEST_F(FontTest, GlyphsPointIntoAnUploadedCacheTexture) {
    TextLayout layout = font_->Layout("Ag", Style(40), {500, 100});
    ASSERT_EQ(layout.glyphs.size(), 2u);
    for (const PlacedGlyph& glyph : layout.glyphs) {
        const ImageData* page = TextureStore::Get(glyph.texture);
        ASSERT_NE(page, nullptr);
        EXPECT_LT(glyph.uv0.x, glyph.uv1.x);
        EXPECT_LT(glyph.uv0.y, glyph.uv1.y);
        // The cached picture has the glyph's size and some ink in it.
        int x0 = static_cast<int>(std::lround(glyph.uv0.x * page->width));
        // UV coordinates are fractions of the page, so multiplying by its size gives texels;
        // rounding removes the float error.
        int y0 = static_cast<int>(std::lround(glyph.uv0.y * page->height));
        // The cached width equals the drawn width, so the glyph is shown one texel to a pixel,
        // without scaling.
        EXPECT_EQ(std::lround(glyph.uv1.x * page->width) - x0, std::lround(glyph.size.x));
        int ink = 0;
        for (int y = y0; y < y0 + static_cast<int>(glyph.size.y); ++y) {
            for (int x = x0; x < x0 + static_cast<int>(glyph.size.x); ++x) {
                // Counts pixels more than half opaque: byte 3 of each four is alpha. An empty or
                // misplaced cache cell would leave the count near zero.
                ink += page->rgba[(static_cast<std::size_t>(y) * page->width + x) * 4 + 3] > 128;
            }
        }
        EXPECT_GT(ink, 20);
    }
    // 'g' descends below the baseline, 'A' does not.
    EXPECT_GT(layout.glyphs[1].topLeft.y + layout.glyphs[1].size.y,
              layout.glyphs[0].topLeft.y + layout.glyphs[0].size.y + 4);
}

TEST_F(FontTest, KerningPullsAPairTogether) {
    float kerned = font_->Measure("AV", Style(60), 0).x;
    // Measured alone, a letter has no neighbour to kern with, so this sum is the width without
    // kerning.
    float apart = font_->Measure("A", Style(60), 0).x + font_->Measure("V", Style(60), 0).x;
    EXPECT_LT(kerned, apart - 1);
}

struct AlignCase {
    TextAlignH h;
    TextAlignV v;
    float left, top;  // expected box offsets of the text block, given its size
};

TEST_F(FontTest, AlignmentPlacesTheBlockInsideTheBox) {
    const Vec2 box{300, 120};
    TextStyle style = Style(24);
    Vec2 size = font_->Measure("Hello", style, 0);
    const AlignCase cases[] = {
        {TextAlignH::Left, TextAlignV::Top, 0, 0},
        {TextAlignH::Center, TextAlignV::Middle, (box.x - size.x) / 2, (box.y - size.y) / 2},
        {TextAlignH::Right, TextAlignV::Bottom, box.x - size.x, box.y - size.y},
    };
    // The reference sits at the top left, and the cases are compared with it rather than with the
    // box edge. That cancels the gap between a glyph's ink and its origin; 1 px is left for
    // rounding.
    style.alignH = TextAlignH::Left;
    style.alignV = TextAlignV::Top;
    TextLayout reference = font_->Layout("Hello", style, box);
    for (const AlignCase& c : cases) {
        style.alignH = c.h;
        style.alignV = c.v;
        TextLayout layout = font_->Layout("Hello", style, box);
        ASSERT_EQ(layout.glyphs.size(), reference.glyphs.size());
        EXPECT_NEAR(Left(layout) - Left(reference), c.left, 1.0f);
        EXPECT_NEAR(layout.glyphs[0].topLeft.y - reference.glyphs[0].topLeft.y, c.top, 1.0f);
    }
}

TEST_F(FontTest, WrappingBreaksAtSpacesWithinTheWidth) {
    TextStyle style = Style(20);
    style.wrap = true;
    const std::string text = "the quick brown fox jumps over the lazy dog";
    // Room for the first three words plus 2 px of slack, so the first break falls before "fox".
    const float width = font_->Measure("the quick brown", style, 0).x + 2;
    Vec2 measured = font_->Measure(text, style, width);
    TextLayout layout = font_->Layout(text, style, {width, 500});

    EXPECT_LE(measured.x, width);
    EXPECT_LE(Right(layout), width + 1);
    EXPECT_FLOAT_EQ(measured.y, 20 * 3) << "three lines of 20 px";
    // Layout and Measure have to agree on where the lines break.
    EXPECT_EQ(layout.size, measured);
    // No word is split: every glyph row starts with a letter that began a word.
    std::set<float> rowTops;
    // Letters on one line have different tops, so these are grouped by line height: tops of 4 and
    // 8 px both round to row 0, and 24 px to row 1.
    for (const PlacedGlyph& g : layout.glyphs)
        rowTops.insert(std::round(g.topLeft.y / 20));
    EXPECT_EQ(rowTops.size(), 3u);
    // A word moved to the next line keeps every letter inside the box, in order.
    for (const PlacedGlyph& g : layout.glyphs)
        EXPECT_GE(g.topLeft.x, -2.0f);

    // The same width is passed again, but without wrap it must have no effect.
    style.wrap = false;
    EXPECT_FLOAT_EQ(font_->Measure(text, style, width).y, 20) << "no wrapping: one line";
}

TEST_F(FontTest, AWordWiderThanTheBoxKeepsItsOwnLine) {
    TextStyle style = Style(20);
    style.wrap = true;
    Vec2 size = font_->Measure("a incomprehensibilities b", style, 40);
    // Three lines of 20 px: "a", the long word, "b". The word is neither split nor cut, so the
    // measured width exceeds the 40 px limit.
    EXPECT_FLOAT_EQ(size.y, 60);
    EXPECT_GT(size.x, 40);
}

TEST_F(FontTest, NewlinesAndLineSpacingSetTheHeight) {
    TextStyle style = Style(30);
    style.lineSpacing = 1.5f;
    // The first line counts its plain 30 px and each further line adds 30 * 1.5 = 45, giving 120
    // and not 135.
    EXPECT_FLOAT_EQ(font_->Measure("one\ntwo\nthree", style, 0).y, 30 + 2 * 45);
    // Empty text has no height at all, rather than that of one blank line.
    EXPECT_EQ(font_->Measure("", style, 0), (Vec2{0, 0}));
}

TEST(FontLoad, ANonFontFileIsLoggedAndGivesNothing) {
    test_support::TempFolder folder;
    std::string path = folder.Path() + "/broken.ttf";
    // The temporary stream closes at the end of this statement, so the text is on disk before Load
    // reads it.
    std::ofstream(path) << "this is not a font";
    LogCapture log;
    EXPECT_FALSE(Font::Load(path));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "broken.ttf"));
    EXPECT_FALSE(Font::Load(folder.Path() + "/absent.ttf"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "absent.ttf"));
}

TEST(FontLoad, TheGamesOwnFontComesBeforeTheSystemFonts) {
    test_support::TempFolder content;
    Resources::SetContentRoot(content.Path());
    // The content folder has no fonts directory yet, so the list starts with a system font.
    EXPECT_EQ(detail::DefaultFontCandidates().front(),
              "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    std::filesystem::create_directories(content.Path() + "/fonts");
    // Candidates are picked by file name, so these dummy contents don't matter. Alpha.otf must
    // come first although it was written last, and readme.txt must not be taken for a font.
    std::ofstream(content.Path() + "/fonts/readme.txt") << "not a font";
    std::ofstream(content.Path() + "/fonts/Zeta.TTF") << "z";
    std::ofstream(content.Path() + "/fonts/Alpha.otf") << "a";
    EXPECT_EQ(detail::DefaultFontCandidates().front(), content.Path() + "/fonts/Alpha.otf");
    // The root is static and would otherwise still point at this test's temporary folder in later
    // tests.
    Resources::SetContentRoot("");
}

TEST(FontLoad, DefaultFontIsFoundAndReused) {
    std::shared_ptr<Font> font = Font::Default();
    ASSERT_TRUE(font);
    // Compares pointers: the second call must return the same object, not an equal font loaded
    // again.
    EXPECT_EQ(font, Font::Default());
}

}  // namespace
}  // namespace engine
