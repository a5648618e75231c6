// One frame of software drawing at phone resolution: 120 card sprites from one atlas texture
// (ten piles of twelve overlapping cards), a full-screen background and a few lines of text,
// drawn by the headless platform's offscreen renderer.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/backend/headless/headless_platform.h"
#include "engine/font.h"

namespace {

using namespace engine;

// Corners and texture coordinates are listed in the same order around the rectangle, so corner i
// takes uv i: uv0 lands on (x, y), uv1 on the opposite corner, and the other two mix one
// coordinate from each.
DrawQuad Quad(float x, float y, float w, float h, Vec2 uv0, Vec2 uv1, TextureId texture,
              Color color = Color::White()) {
    DrawQuad quad;
    quad.texture = texture;
    const Vec2 corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    const Vec2 uvs[4] = {uv0, {uv1.x, uv0.y}, uv1, {uv0.x, uv1.y}};
    for (int i = 0; i < 4; ++i)
        quad.corners[i] = {corners[i], uvs[i], color};
    return quad;
}

// A 1024x1024 atlas of 13 x 5 card-sized cells with a border and a coloured middle.
TextureId MakeAtlas() {
    ImageData image;
    image.width = image.height = 1024;
    image.rgba.resize(1024 * 1024 * 4);
    for (int y = 0; y < 1024; ++y) {
        for (int x = 0; x < 1024; ++x) {
            // Four bytes a pixel in rows of 1024: x = 1, y = 2 gives (2 * 1024 + 1) * 4 = byte
            // 8196.
            std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * 1024 + x) * 4];
            const bool edge = x % 78 < 2 || y % 110 < 2;
            // Both gradients stay inside a byte: red runs from 200 to 249, green from 220 down to
            // 161.
            p[0] = edge ? 40 : static_cast<std::uint8_t>(200 + x % 50);
            p[1] = edge ? 40 : static_cast<std::uint8_t>(220 - y % 60);
            p[2] = edge ? 40 : 230;
            p[3] = 255;
        }
    }
    return TextureStore::Create(std::move(image));
}

void BM_SoftwareFrame120CardsWithText(benchmark::State& state) {
    backend::HeadlessOptions options;
    options.screen = {1080, 1920, {0, 0, 1080, 1920}, 440};
    options.draw = true;
    backend::HeadlessPlatform platform(options);
    TextureId atlas = MakeAtlas();
    std::shared_ptr<Font> font = Font::Default();

    DrawList frame;
    frame.clearColor = {0.05f, 0.3f, 0.12f, 1};
    frame.quads.push_back(
        Quad(0, 0, 1080, 1920, {0, 0}, {1, 1}, kNoTexture, {0.06f, 0.34f, 0.14f, 1}));
    const float cardW = 100, cardH = 141;
    for (int pile = 0; pile < 10; ++pile) {
        for (int card = 0; card < 12; ++card) {
            // There are 120 cards for 65 cells, so the count wraps: pile 5, card 5 is number 65
            // and takes cell 0 again.
            const int cell = (pile * 12 + card) % 65;
            // Cell 14 is column 1, row 1, so it starts at pixel (78, 110). The rectangle is 76 x
            // 108, two pixels short of the 78 x 110 spacing, which keeps the next cell's border
            // out of the card.
            const Vec2 uv0{(cell % 13) * 78 / 1024.0f, (cell / 13) * 110 / 1024.0f};
            const Vec2 uv1{uv0.x + 76 / 1024.0f, uv0.y + 108 / 1024.0f};
            // Piles stand 107 apart, leaving 7 between cards; the last one ends at 8 + 963 + 100 =
            // 1071, inside the 1080 width. Cards in a pile step 48 down and so overlap by 93.
            frame.quads.push_back(
                Quad(8 + pile * 107.0f, 300 + card * 48.0f, cardW, cardH, uv0, uv1, atlas));
        }
    }
    TextStyle style;
    style.size = 42;
    const char* lines[] = {"Score 1250", "Moves 87", "Time 04:31", "Điểm cao nhất", "Undo  Hint"};
    for (int i = 0; i < 5; ++i) {
        TextLayout text = font->Layout(lines[i], style, {500, 60});
        for (const PlacedGlyph& glyph : text.glyphs) {
            frame.quads.push_back(Quad(40 + glyph.topLeft.x + (i % 2) * 520,
                                       40 + glyph.topLeft.y + (i / 2) * 70, glyph.size.x,
                                       glyph.size.y, glyph.uv0, glyph.uv1, glyph.texture));
        }
    }
    platform.Present(frame);  // uploads the textures once, outside the timing
    for (auto _ : state) {
        platform.Present(frame);
        // Makes the compiler treat memory as read here, so drawing whose pixels nobody looks at is
        // still done.
        benchmark::ClobberMemory();
    }
    state.counters["quads"] = static_cast<double>(frame.quads.size());
    TextureStore::Destroy(atlas);
}
BENCHMARK(BM_SoftwareFrame120CardsWithText)->Unit(benchmark::kMillisecond);

void BM_LayoutOfAWarmTextLine(benchmark::State& state) {
    std::shared_ptr<Font> font = Font::Default();
    TextStyle style;
    style.size = 36;
    style.wrap = true;
    const std::string text = "Chúc mừng! Bạn đã hoàn thành ván bài trong 87 nước đi.";
    // One layout of the same text before the loop keeps first-use work out of the measured calls.
    benchmark::DoNotOptimize(font->Layout(text, style, {600, 200}));
    for (auto _ : state)
        benchmark::DoNotOptimize(font->Layout(text, style, {600, 200}));
}
BENCHMARK(BM_LayoutOfAWarmTextLine)->Unit(benchmark::kMicrosecond);

}  // namespace
