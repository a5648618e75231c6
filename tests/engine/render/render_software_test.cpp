#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/backend/headless/headless_platform.h"
#include "engine/font.h"
#include "engine/image.h"
#include "engine/render/render_quads.h"
#include "test_support/temp_folder.h"

namespace engine::backend {
namespace {

using test::PixelAt;
using test::Quad;
using test::Rgba;

constexpr int kWidth = 160;
constexpr int kHeight = 120;

// A small frame that uses every drawing feature: a clear colour, a textured quad, a tinted
// translucent plain quad over it, a rotated quad, a clipped quad and text.
DrawList SampleFrame(TextureId checker) {
    DrawList frame;
    frame.clearColor = {0.05f, 0.35f, 0.15f, 1};  // card-table green
    frame.quads.push_back(Quad(8, 8, 48, 64, Color::White(), checker));
    frame.quads.push_back(Quad(32, 24, 48, 40, {1, 0.8f, 0, 0.5f}));
    frame.quads.push_back(test::Rotated(Quad(96, 16, 40, 40, {0.9f, 0.1f, 0.1f, 1}), 30));
    DrawQuad clipped = Quad(100, 60, 60, 60, {0.2f, 0.4f, 1, 1});
    clipped.clipped = true;
    clipped.clip = {110, 70, 30, 20};
    frame.quads.push_back(clipped);

    TextStyle style;
    style.size = 18;
    // The glyph pictures belong to the font, so it must outlive the frame's drawing.
    static std::shared_ptr<Font> font =
        Font::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    TextLayout text = font->Layout("Chúc mừng!", style, {150, 24});
    for (const PlacedGlyph& glyph : text.glyphs) {
        DrawQuad quad = Quad(6 + glyph.topLeft.x, 92 + glyph.topLeft.y, glyph.size.x, glyph.size.y,
                             Color::White(), glyph.texture);
        const Vec2 uvs[4] = {
            glyph.uv0, {glyph.uv1.x, glyph.uv0.y}, glyph.uv1, {glyph.uv0.x, glyph.uv1.y}};
        for (int i = 0; i < 4; ++i)
            quad.corners[i].uv = uvs[i];
        frame.quads.push_back(quad);
    }
    return frame;
}

ImageData Checker() {
    ImageData image = test::Solid(4, 4, 255, 255, 255);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            if ((x + y) % 2 == 0)
                continue;
            std::size_t at = (static_cast<std::size_t>(y) * 4 + x) * 4;
            image.rgba[at] = 20;
            image.rgba[at + 1] = 20;
            image.rgba[at + 2] = 20;
        }
    }
    return image;
}

std::vector<std::uint8_t> RenderSamplePng() {
    HeadlessOptions options;
    options.screen = {kWidth, kHeight, {0, 0, kWidth, kHeight}, 160};
    options.draw = true;
    HeadlessPlatform platform(options);
    TextureId checker = TextureStore::Create(Checker());
    platform.Present(SampleFrame(checker));
    std::optional<ImageData> shot = platform.Screenshot();
    TextureStore::Destroy(checker);
    return shot ? Image::EncodePng(*shot) : std::vector<std::uint8_t>{};
}

TEST(SoftwareRenderer, TheSameFrameGivesTheSamePngBytes) {
    std::vector<std::uint8_t> first = RenderSamplePng();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, RenderSamplePng());
}

// The reference was made by this renderer and checked by eye; after an intended change to the
// drawing, run with SPIDER_UPDATE_REFERENCE=1 to write a new one (and look at it).
TEST(SoftwareRenderer, MatchesTheReferencePicture) {
    const std::string reference = std::string(SPIDER_RENDER_REFERENCE_DIR) + "/software_frame.png";
    std::vector<std::uint8_t> png = RenderSamplePng();
    ASSERT_FALSE(png.empty());
    std::optional<ImageData> actual = Image::Decode(png, "rendered frame");
    ASSERT_TRUE(actual);
    if (std::getenv("SPIDER_UPDATE_REFERENCE") != nullptr) {
        ASSERT_TRUE(Image::SavePng(reference, *actual));
    }
    std::optional<ImageData> expected = Image::LoadFile(reference);
    ASSERT_TRUE(expected) << "missing " << reference;
    if (expected->rgba != actual->rgba) {
        const std::string written = std::filesystem::absolute("software_frame_actual.png").string();
        (void)Image::SavePng(written, *actual);
        FAIL() << "the frame differs from " << reference << "; this run's picture is " << written;
    }
}

TEST(SoftwareRenderer, BlendsTintsAndClipsAsTheListSays) {
    HeadlessOptions options;
    options.screen = {kWidth, kHeight, {0, 0, kWidth, kHeight}, 160};
    options.draw = true;
    HeadlessPlatform platform(options);
    TextureId checker = TextureStore::Create(Checker());
    platform.Present(SampleFrame(checker));
    ImageData shot = *platform.Screenshot();
    TextureStore::Destroy(checker);

    EXPECT_EQ(PixelAt(shot, 2, 2), (Rgba{13, 89, 38, 255})) << "clear colour";
    // Half-transparent amber over the green table: halfway between the two.
    Rgba over = PixelAt(shot, 70, 40);
    EXPECT_NEAR(over.r, (13 + 255) / 2, 2);
    EXPECT_NEAR(over.g, (89 + 204) / 2, 2);
    EXPECT_NEAR(over.b, (38 + 0) / 2, 2);
    // The rotated square's centre is red; its unrotated corner is not (it turned away).
    EXPECT_EQ(PixelAt(shot, 116, 36), (Rgba{230, 26, 26, 255}));
    EXPECT_NE(PixelAt(shot, 97, 17), (Rgba{230, 26, 26, 255}));
    // The blue quad is drawn only inside its clip rectangle.
    EXPECT_EQ(PixelAt(shot, 120, 80), (Rgba{51, 102, 255, 255}));
    EXPECT_EQ(PixelAt(shot, 105, 80), (Rgba{13, 89, 38, 255}));
    EXPECT_EQ(PixelAt(shot, 120, 95), (Rgba{13, 89, 38, 255}));
}

// Glyphs rasterised after their page was first drawn must still show: the page's new version
// makes the renderer upload it again.
TEST(SoftwareRenderer, GlyphsAddedToADrawnCachePageAppear) {
    HeadlessOptions options;
    options.screen = {64, 32, {0, 0, 64, 32}, 160};
    options.draw = true;
    HeadlessPlatform platform(options);
    std::shared_ptr<Font> font = Font::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    TextStyle style;
    style.size = 24;
    auto frameOf = [&](const std::string& text) {
        DrawList frame;
        for (const PlacedGlyph& g : font->Layout(text, style, {64, 32}).glyphs) {
            DrawQuad quad = Quad(4 + g.topLeft.x, 4 + g.topLeft.y, g.size.x, g.size.y,
                                 Color::White(), g.texture);
            const Vec2 uvs[4] = {g.uv0, {g.uv1.x, g.uv0.y}, g.uv1, {g.uv0.x, g.uv1.y}};
            for (int i = 0; i < 4; ++i)
                quad.corners[i].uv = uvs[i];
            frame.quads.push_back(quad);
        }
        return frame;
    };
    auto ink = [](const ImageData& image) {
        int lit = 0;
        for (std::size_t i = 0; i < image.rgba.size(); i += 4)
            lit += image.rgba[i] > 128;
        return lit;
    };
    platform.Present(frameOf("."));
    const int dot = ink(*platform.Screenshot());
    platform.Present(frameOf("W"));  // a new glyph on the same, already uploaded page
    EXPECT_GT(ink(*platform.Screenshot()), dot * 3);
}

TEST(SoftwareRenderer, AnEmptyClipHidesTheQuad) {
    HeadlessOptions options;
    options.screen = {8, 8, {0, 0, 8, 8}, 160};
    options.draw = true;
    HeadlessPlatform platform(options);
    DrawList frame;
    DrawQuad quad = Quad(0, 0, 8, 8, Color::White());
    quad.clipped = true;
    quad.clip = {4, 4, 0, 0};
    frame.quads.push_back(quad);
    platform.Present(frame);
    EXPECT_EQ(PixelAt(*platform.Screenshot(), 4, 4), (Rgba{0, 0, 0, 255}));
}

}  // namespace
}  // namespace engine::backend
