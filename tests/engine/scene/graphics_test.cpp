/*
 * Runs a headless engine for a frame and inspects the quads it hands to the fake platform: their
 * order, colours, clips, positions and texture coordinates. Most tests build boxes through the
 * fixture, call Draw and read the recorded list; no pixels are rendered. Positions are in screen
 * pixels on a 400x400 screen, so a box centred at (200, 200) sits in the middle.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/canvas.h"
#include "engine/scene/engine_fixture.h"
#include "engine/texture_store.h"

namespace engine {
namespace {

// A font whose glyphs are 10 x 20 boxes side by side, one per byte.
class BoxFont : public Font {
  public:
    // Counts the calls to Layout, which lets a test tell a cached layout from a new one.
    int layouts = 0;
    TextLayout Layout(const std::string& utf8, const TextStyle&, Vec2) override {
        ++layouts;
        TextLayout l;
        for (std::size_t i = 0; i < utf8.size(); ++i) {
            // The 7 is a texture id that the text test looks for in the quads; "ab" gives glyphs
            // at x = 0 and x = 10.
            l.glyphs.push_back({7, {10.0f * i, 0}, {10, 20}, {0, 0}, {1, 1}});
        }
        l.size = {10.0f * utf8.size(), 20};
        return l;
    }
    Vec2 Measure(const std::string& utf8, const TextStyle&, float) override {
        return {10.0f * utf8.size(), 20};
    }
};

// The leading colons matter: inside this namespace plain testing means engine::testing, where the
// fixture lives, not GoogleTest.
class DrawTest : public ::testing::Test, public testing::EngineFixture {
  protected:
    // The reference points at the platform's own lastFrame, so the next Draw changes what an
    // earlier result shows.
    const DrawList& Draw() {
        engine->RunFrame();
        return platform.lastFrame;
    }
    // Uses only the top-left and bottom-right corners, so it is meaningful for unrotated quads;
    // the casts drop fractions.
    static ScreenRect Bounds(const DrawQuad& q) {
        return {static_cast<int>(q.corners[0].position.x),
                static_cast<int>(q.corners[0].position.y),
                static_cast<int>(q.corners[2].position.x - q.corners[0].position.x),
                static_cast<int>(q.corners[2].position.y - q.corners[0].position.y)};
    }
    // A white 30x30 picture with 10-pixel borders on every side, for nine-slice drawing.
    static Sprite BorderedSprite() {
        ImageData pixels;
        pixels.width = 30;
        pixels.height = 30;
        pixels.rgba.assign(30 * 30 * 4, 255);
        Sprite sprite;
        // The caller owns this texture and has to destroy it when the test is done.
        sprite.texture = TextureStore::Create(pixels);
        sprite.rect = {0, 0, 30, 30};
        sprite.border[0] = sprite.border[1] = sprite.border[2] = sprite.border[3] = 10;
        return sprite;
    }
};

TEST_F(DrawTest, ParentsDrawBeforeChildrenAndCanvasesInSortingOrder) {
    // The higher canvas is created first, so creation order alone would put its box at the bottom
    // and fail the test.
    SceneObject& top = scene().CreateObject("Top");
    top.AddComponent<Canvas>().SetSortingOrder(5);
    Box("topBox", {50, 50}, {10, 10}, &top).GetComponent<UiImage>()->SetColor({1, 0, 0, 1});
    SceneObject& parent = Box("parent", {200, 200}, {100, 100});
    parent.GetComponent<UiImage>()->SetColor({0, 1, 0, 1});
    Box("child", {200, 200}, {20, 20}, &parent).GetComponent<UiImage>()->SetColor({0, 0, 1, 1});
    const DrawList& frame = Draw();
    ASSERT_EQ(frame.quads.size(), 3u);
    EXPECT_EQ(frame.quads[0].corners[0].color.g, 1) << "parent";
    EXPECT_EQ(frame.quads[1].corners[0].color.b, 1) << "then its child";
    EXPECT_EQ(frame.quads[2].corners[0].color.r, 1) << "the higher canvas last, on top";
    EXPECT_EQ(Bounds(frame.quads[0]), (ScreenRect{150, 150, 100, 100}));
}

TEST_F(DrawTest, OpacityGroupsMultiplyDownTheTree) {
    SceneObject& outer = scene().CreateObject("Outer");
    outer.AddComponent<OpacityGroup>().SetAlpha(0.5f);
    SceneObject& inner = scene().CreateObject("Inner", &outer);
    inner.AddComponent<OpacityGroup>().SetAlpha(0.5f);
    Box("card", {200, 200}, {10, 10}, &inner).GetComponent<UiImage>()->SetAlpha(0.8f);
    const DrawList& frame = Draw();
    ASSERT_EQ(frame.quads.size(), 1u);
    // 0.5 * 0.5 * 0.8 = 0.2: both groups and the image's own alpha take part.
    EXPECT_FLOAT_EQ(frame.quads[0].corners[0].color.a, 0.2f);
}

TEST_F(DrawTest, AMaskClipsItsChildrenToItsScreenRectangle) {
    SceneObject& viewport = Box("viewport", {200, 200}, {100, 100});
    viewport.AddComponent<RectMask>();
    // The child spans 50 to 350 on both axes, well beyond the mask's 150 to 250.
    Box("inside", {200, 200}, {300, 300}, &viewport);
    const DrawList& frame = Draw();
    ASSERT_EQ(frame.quads.size(), 2u);
    EXPECT_FALSE(frame.quads[0].clipped) << "the mask's own image is not clipped";
    EXPECT_TRUE(frame.quads[1].clipped);
    EXPECT_EQ(frame.quads[1].clip, (ScreenRect{150, 150, 100, 100}));
    // Outside the mask the child cannot be hit either.
    SceneObject* hit = scene().GetInput().Raycast({120, 200});
    // The point (120, 200) is inside the child's rectangle but left of the mask's edge at 150, so
    // only the mask can make it miss.
    EXPECT_EQ(hit, nullptr);
}

TEST_F(DrawTest, HorizontalFillShowsAFractionFromItsOrigin) {
    SceneObject& bar = Box("bar", {200, 200}, {200, 20});
    auto& image = *bar.GetComponent<UiImage>();
    image.SetType(ImageType::Filled);
    image.SetFillAmount(0.25f);
    // The bar runs from x = 100 to 300 and a quarter of 200 is 50. No origin has been set yet, so
    // this also fixes the left side as the default.
    EXPECT_EQ(Bounds(Draw().quads[0]), (ScreenRect{100, 190, 50, 20}));
    image.SetFillOrigin(FillOrigin::Right);
    // From the right the same 50 pixels start at 300 - 50 = 250.
    EXPECT_EQ(Bounds(Draw().quads[0]), (ScreenRect{250, 190, 50, 20}));
}

TEST_F(DrawTest, NineSliceKeepsTheCornersAndStretchesTheMiddle) {
    const Sprite sprite = BorderedSprite();
    SceneObject& frame = Box("frame", {200, 200}, {100, 60});
    auto& image = *frame.GetComponent<UiImage>();
    image.SetSprite(sprite);
    image.SetType(ImageType::Sliced);
    const DrawList& list = Draw();
    // The pieces come row by row from the top left: 0 is the first corner, 4 the middle and 8 the
    // bottom-right corner.
    ASSERT_EQ(list.quads.size(), 9u);
    EXPECT_EQ(Bounds(list.quads[0]), (ScreenRect{150, 170, 10, 10})) << "top-left corner as is";
    // The 10-pixel borders leave 100 - 20 = 80 by 60 - 20 = 40 for the middle.
    EXPECT_EQ(Bounds(list.quads[4]), (ScreenRect{160, 180, 80, 40})) << "the middle stretches";
    // A hair past texel 10, so a renderer that truncates to whole texels lands on 10.
    EXPECT_EQ(static_cast<int>(list.quads[4].corners[0].uv.x * 30), 10);
    // The tolerance bounds that hair: 0.001 of a 30-texel picture is 0.03 texel.
    EXPECT_NEAR(list.quads[4].corners[0].uv.x, 10.0f / 30, 1e-3f);
    EXPECT_EQ(list.quads[8].corners[2].uv.x, 1.0f) << "the far edge stays inside the texture";
    TextureStore::Destroy(sprite.texture);
}

TEST_F(DrawTest, NineSlicePiecesMeetOnWholePixelsAtAFractionalScale) {
    const Sprite sprite = BorderedSprite();
    // The numbers are chosen to miss the pixel grid: at scale 0.83 the width is 101.7 * 0.83,
    // about 84.4 pixels, so unsnapped edges would be fractional.
    SceneObject& frame = Box("frame", {200.3f, 199.6f}, {101.7f, 61.3f});
    frame.Transform().SetLocalScale(0.83f);
    auto& image = *frame.GetComponent<UiImage>();
    image.SetSprite(sprite);
    image.SetType(ImageType::Sliced);
    const DrawList& list = Draw();
    ASSERT_EQ(list.quads.size(), 9u);
    for (const DrawQuad& q : list.quads) {
        for (const DrawVertex& v : q.corners) {
            EXPECT_EQ(v.position.x, std::round(v.position.x));
            EXPECT_EQ(v.position.y, std::round(v.position.y));
        }
    }
    // Row by row, each piece starts exactly where the one on its left ends.
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 2; ++col) {
            const DrawQuad& left = list.quads[static_cast<std::size_t>(row * 3 + col)];
            const DrawQuad& right = list.quads[static_cast<std::size_t>(row * 3 + col + 1)];
            // Compared exactly, since even a small difference would be a gap or an overlap between
            // two pieces.
            EXPECT_EQ(left.corners[1].position.x, right.corners[0].position.x);
        }
    }
    // Between rows only the top and middle ones are compared: the bottom-left corner of each upper
    // piece against the top-left corner of the piece below it.
    for (int col = 0; col < 3; ++col) {
        EXPECT_EQ(list.quads[static_cast<std::size_t>(col)].corners[3].position.y,
                  list.quads[static_cast<std::size_t>(3 + col)].corners[0].position.y);
    }
    TextureStore::Destroy(sprite.texture);
}

TEST_F(DrawTest, ARotatedNineSliceKeepsItsExactCorners) {
    const Sprite sprite = BorderedSprite();
    SceneObject& frame = Box("frame", {200, 200}, {100, 60});
    // At 30 degrees the top edge slopes, so its two ends must differ in y.
    frame.Transform().SetLocalRotationZ(30);
    auto& image = *frame.GetComponent<UiImage>();
    image.SetSprite(sprite);
    image.SetType(ImageType::Sliced);
    const DrawList& list = Draw();
    ASSERT_EQ(list.quads.size(), 9u);
    // Turned, there are no pixel columns to snap to: the pieces follow the transform as is.
    EXPECT_NE(list.quads[0].corners[0].position.y, list.quads[0].corners[1].position.y);
    TextureStore::Destroy(sprite.texture);
}

TEST_F(DrawTest, TextLaysOutFromTheTopLeftOfItsRectangleAndCachesTheLayout) {
    auto font = std::make_shared<BoxFont>();
    SceneObject& label = scene().CreateObject("label");
    label.Transform().SetSizeDelta({200, 40});
    auto& text = label.AddComponent<Text>("ab");
    text.SetFont(font);
    const DrawList& frame = Draw();
    ASSERT_EQ(frame.quads.size(), 2u);
    // The label sits at the screen's centre, so its 200x40 rectangle starts at (100, 180); the
    // second glyph is 10 pixels further right.
    EXPECT_EQ(Bounds(frame.quads[1]), (ScreenRect{110, 180, 10, 20}));
    EXPECT_EQ(frame.quads[0].texture, 7u);
    Draw();
    EXPECT_EQ(font->layouts, 1) << "same text, style and box: no new layout";
    // New text must drop the cached layout, which raises the count by exactly one.
    text.SetText("abc");
    EXPECT_EQ(Draw().quads.size(), 3u);
    EXPECT_EQ(font->layouts, 2);
}

TEST_F(DrawTest, AParticleEmitterDrawsTheSameParticlesForTheSameSeed) {
    auto run = [&] {
        // Each run gets its own engine, so neither the clock nor the particles of the first run
        // can affect the second. Both leave the emitter's seed at its default.
        testing::EngineFixture other;
        SceneObject& fx = other.scene().CreateObject("fx");
        auto& emitter = fx.AddComponent<ParticleEmitter>();
        emitter.Burst(5);
        other.engine->RunFrames(10);
        // Returned as a copy, because the engine and platform are destroyed when the lambda ends.
        return other.platform.lastFrame;
    };
    const DrawList a = run(), b = run();
    // Asks for more quads than the burst of five, so the loop below cannot pass by comparing
    // nothing.
    ASSERT_GT(a.quads.size(), 5u);
    ASSERT_EQ(a.quads.size(), b.quads.size());
    for (std::size_t i = 0; i < a.quads.size(); ++i) {
        // Exact equality is intended: the same steps from the same start must give identical
        // positions.
        EXPECT_EQ(a.quads[i].corners[0].position, b.quads[i].corners[0].position);
    }
}

}  // namespace
}  // namespace engine
