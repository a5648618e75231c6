// A small scene played on the headless backend: scripted pointer input through the real frame
// loop, and the drawn frame compared with a committed picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/backend/headless/headless_platform.h"
#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/graphics.h"
#include "engine/image.h"
#include "engine/layout.h"
#include "engine/overlap.h"
#include "engine/tween.h"
#include "engine/widgets.h"

namespace engine {
namespace {

// Lifted onto the drag layer and carried by the pointer; on release it glides onto the nearest
// other card under it, or back home.
class Carried : public Component,
                public IBeginDragHandler,
                public IDragHandler,
                public IEndDragHandler {
  public:
    // Stays null until a release finds a card, and goes back to null when a later release finds
    // none.
    SceneObject* landedOn = nullptr;
    void OnBeginDrag(const PointerData& d) override {
        home_ = Transform().Position();
        // Keeps the gap between the pointer and the card's position, so the card doesn't jump to
        // centre itself on the pointer at the first move. Both values are world positions, and so
        // is the sum in OnDrag.
        grab_ = home_ - d.world;
        // The layer is looked up by name, so an object called "DragLayer" must exist before the
        // drag begins. Keeping the world position matters: home_ and grab_ were measured before
        // the change of parent and stay correct after it.
        Object().SetParent(GetScene().FindObject("DragLayer"), ParentMode::KeepWorld);
    }
    void OnDrag(const PointerData& d) override { Transform().SetPosition(d.world + grab_); }
    void OnEndDrag(const PointerData&) override {
        // The mask lets every layer through, so the tag alone decides. The query leaves the
        // carried card out of its own result, although it has the same tag, and returns the
        // nearest hit first.
        const auto under = Overlap::Of(Object(), {0xFFFFFFFFu, "Card"});
        landedOn = under.empty() ? nullptr : under.front();
        // The target is a world position, so the 30 isn't halved by the canvas scale. World y
        // points up, so -30 leaves the card lower than the one it lands on.
        const Vec3 to = landedOn ? landedOn->Transform().Position() + Vec3{0, -30, 0} : home_;
        Tween::Move(Object(), to, 0.2f).Start();
    }

  private:
    Vec3 home_, grab_;
};

class HeadlessScene : public ::testing::Test {
  protected:
    // The body of the constructor builds the scene, which needs the engine, and the engine needs
    // the platform. Both are therefore ready before Build runs.
    HeadlessScene() : platform(Options()), engine(platform) { Build(); }
    static backend::HeadlessOptions Options() {
        backend::HeadlessOptions o;
        o.screen = {240, 320, {0, 0, 240, 320}, 160};
        o.draw = true;
        return o;
    }
    void Build() {
        Scene& scene = engine.GetScene();
        engine.SetClearColor({0.05f, 0.25f, 0.12f, 1});
        SceneObject& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        auto& scaler = canvas.AddComponent<CanvasScaler>();
        // The 240 x 320 screen is exactly half of this in both directions, so width and height
        // agree on the scale of 0.5.
        scaler.SetReferenceResolution({480, 640});  // everything below is drawn at half size
        SceneObject& table = scene.CreateObject("Table", &canvas);
        // The table takes the upper 70 % of the canvas: 640 * 0.7 - 40 = 408 units high and 480 -
        // 40 = 440 wide. The grid needs 3 * 120 + 2 * 20 = 400 by 2 * 170 + 20 = 360 units, so it
        // fits.
        table.Transform().SetAnchors({0, 0.3f}, {1, 1});
        table.Transform().SetSizeDelta({-40, -40});
        auto& grid = table.AddComponent<GridLayout>();
        grid.SetCellSize({120, 170});
        grid.SetSpacing({20, 20});
        // Six slots in three columns make two rows: card 0 is the first of the upper row and card
        // 4 the middle of the lower one.
        grid.SetConstraint(GridConstraint::FixedColumnCount, 3);
        grid.SetChildAlignment(Alignment::MiddleCenter);
        const Color colours[] = {{0.9f, 0.9f, 0.85f, 1}, {0.8f, 0.1f, 0.1f, 1},
                                 {0.1f, 0.2f, 0.7f, 1},  {0.95f, 0.75f, 0.1f, 1},
                                 {0.5f, 0.1f, 0.6f, 1},  {0.2f, 0.6f, 0.3f, 1}};
        for (int i = 0; i < 6; ++i) {
            // Each card sits in a slot of the grid, so lifting it out leaves the grid as it is.
            SceneObject& slot = scene.CreateObject("Slot", &table);
            SceneObject& card = scene.CreateObject("Card" + std::to_string(i), &slot);
            card.Transform().SetSizeDelta({120, 170});
            card.SetTag("Card");
            card.AddComponent<UiImage>().SetColor(colours[i]);
            // Without this box the overlap query on release could not find the card, whatever its
            // tag.
            card.AddComponent<OverlapBox>();
            SceneObject& pip = scene.CreateObject("Pip", &card);
            pip.Transform().SetSizeDelta({40, 40});
            pip.Transform().SetLocalRotationZ(45);
            pip.AddComponent<UiImage>().SetColor({0, 0, 0, 0.6f});
            cards.push_back(&card);
        }
        // Card 0 alone answers to a drag; the other five are possible landing places.
        cards[0]->AddComponent<Carried>();
        // A half-transparent band with a bar filled to 60 %, clipped by a mask.
        SceneObject& band = scene.CreateObject("Band", &canvas);
        band.Transform().SetAnchors({0, 0}, {1, 0});
        band.Transform().SetPivot({0.5f, 0});
        // The anchors span the canvas width, so a width delta of 0 means the full 480 units. The
        // anchors have no height between them, so 160 is the real height, measured up from the
        // bottom edge.
        band.Transform().SetSizeDelta({0, 160});
        band.AddComponent<UiImage>().SetColor({0, 0, 0, 1});
        band.AddComponent<OpacityGroup>().SetAlpha(0.5f);
        band.AddComponent<RectMask>();
        SceneObject& bar = scene.CreateObject("Bar", &band);
        // At 600 units the bar is 120 wider than the band, which gives the mask something to cut
        // off.
        bar.Transform().SetSizeDelta({600, 40});
        auto& fill = bar.AddComponent<UiImage>();
        fill.SetColor({1, 1, 1, 1});
        fill.SetType(ImageType::Filled);
        fill.SetFillAmount(0.6f);
        // Created last, so it is the canvas's last child and whatever is moved into it is drawn
        // over the table and the band.
        scene.CreateObject("DragLayer", &canvas);
    }
    // Gives a usable pointer position for a card once a frame has run; before that the layout has
    // not placed the slots.
    Vec2 ScreenOf(const SceneObject& o) {
        return engine.GetScene().MainCamera().WorldToScreen(o.Transform().Position());
    }

    // Must stay declared above engine, which is built on it: members are created in this order and
    // destroyed in reverse.
    backend::HeadlessPlatform platform;
    Engine engine;
    std::vector<SceneObject*> cards;
};

TEST_F(HeadlessScene, AScriptedDragCarriesACardOntoAnotherAndTheFrameMatchesItsPicture) {
    engine.RunFrames(2);  // layout places the grid
    const Vec2 from = ScreenOf(*cards[0]);
    const Vec2 to = ScreenOf(*cards[4]);
    // One column is 120 + 20 = 140 units, or 70 pixels at half size, so 50 leaves a margin. If the
    // layout had not run, both cards would sit at one point and the drag would prove nothing.
    ASSERT_GT(to.x - from.x, 50) << "card 4 sits right of card 0 in the grid";
    // The release is a few pixels off card 4's centre, so a card that simply stayed where it was
    // dropped would fail the position checks below.
    platform.Drag(platform.Frame(), from, to + Vec2{6, -4}, 8);
    // Has to cover the eight steps of the drag and the 0.2 second glide, because the picture is
    // taken with everything at rest.
    engine.RunFrames(40);
    auto* carried = cards[0]->GetComponent<Carried>();
    EXPECT_EQ(carried->landedOn, cards[4]);
    const Vec2 rest = ScreenOf(*cards[0]);
    EXPECT_NEAR(rest.x, to.x, 0.5f);
    // The landing offset of -30 in the world becomes +30 here because screen y grows downwards.
    EXPECT_NEAR(rest.y, to.y + 30, 0.5f) << "30 world units (screen pixels) lower";

    const auto shot = platform.Screenshot();
    ASSERT_TRUE(shot.has_value());
    const std::string reference = std::string(SPIDER_SCENE_REFERENCE_DIR) + "/scene_drag.png";
    // With the variable set, the new frame replaces the reference and is then compared with
    // itself, so that run says nothing about whether the drawing is right.
    if (std::getenv("SPIDER_UPDATE_REFERENCE")) {
        ASSERT_TRUE(Image::SavePng(reference, *shot));
    }
    const auto expected = Image::LoadFile(reference);
    ASSERT_TRUE(expected.has_value())
        << "missing " << reference << " (run once with SPIDER_UPDATE_REFERENCE=1 and look at it)";
    EXPECT_EQ(expected->width, shot->width);
    EXPECT_EQ(expected->height, shot->height);
    // Comparing inside EXPECT_TRUE keeps a failure short; EXPECT_EQ would try to print the two
    // pixel arrays.
    EXPECT_TRUE(expected->rgba == shot->rgba) << "the frame differs from " << reference;
}

// A stretched nine-slice plate drawn by the software renderer at scales that put the pieces'
// shared edges between pixels: the inside of the plate must be one unbroken colour (no pixel
// gap or darker line where the pieces meet).
TEST(HeadlessNineSlice, AStretchedPlateIsSeamlessAtFractionalScales) {
    constexpr int kW = 320, kH = 200;
    ImageData pixels;
    pixels.width = pixels.height = 64;
    // Every texel is opaque white, so the drawn colour is the tint alone and a deviation inside
    // the plate comes from how the pieces are drawn.
    pixels.rgba.assign(64 * 64 * 4, 255);
    const TextureId texture = TextureStore::Create(pixels);
    Sprite plate;
    plate.texture = texture;
    plate.rect = {0, 0, 64, 64};
    // Leaves a middle piece of 64 - 2 * 20 = 24 texels each way, which is stretched to fill the
    // plate.
    for (int& border : plate.border)
        border = 20;
    // Reference sizes that make the canvas scale 0.83, 1.215, 0.5625 and 1.37.
    const Vec2 references[] = {{385.5f, 241}, {263.4f, 164.6f}, {568.9f, 355.6f}, {233.6f, 146}};
    for (const Vec2 reference : references) {
        backend::HeadlessOptions options;
        options.screen = {kW, kH, {0, 0, kW, kH}, 160};
        options.draw = true;
        backend::HeadlessPlatform platform(options);
        Engine engine(platform);
        engine.SetClearColor({0, 0, 0, 1});
        Scene& scene = engine.GetScene();
        SceneObject& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        auto& scaler = canvas.AddComponent<CanvasScaler>();
        scaler.SetReferenceResolution(reference);
        SceneObject& box = scene.CreateObject("Plate", &canvas);
        // The odd fractions keep edges off whole pixels. For the first reference the width is
        // 385.5 * 0.7 + 0.37 = 270.22 units, about 224.3 pixels.
        box.Transform().SetSizeDelta({reference.x * 0.7f + 0.37f, reference.y * 0.6f + 0.29f});
        box.Transform().SetAnchoredPosition({0.41f, -0.23f});
        auto& image = box.AddComponent<UiImage>(plate);
        image.SetType(ImageType::Sliced);
        // On a white texture this gives exactly the bytes looked for below: 0.2 * 255 = 51, 0.4 *
        // 255 = 102 and 0.8 * 255 = 204.
        image.SetColor({0.2f, 0.4f, 0.8f, 1});
        engine.RunFrames(2);
        const auto shot = platform.Screenshot();
        ASSERT_TRUE(shot.has_value());
        const Rect bounds = box.Transform().WorldBounds();
        // The lower world corner has the larger screen y, so the bounds below are sorted with min
        // and max instead of relying on the order of a and b.
        const Vec2 a = scene.MainCamera().WorldToScreen({bounds.x, bounds.y, 0});
        const Vec2 b = scene.MainCamera().WorldToScreen(
            {bounds.x + bounds.width, bounds.y + bounds.height, 0});
        // Two pixels in from every outer edge: only the inside, which must be solid.
        const int x0 = static_cast<int>(std::min(a.x, b.x)) + 2;
        const int x1 = static_cast<int>(std::max(a.x, b.x)) - 2;
        const int y0 = static_cast<int>(std::min(a.y, b.y)) + 2;
        const int y1 = static_cast<int>(std::max(a.y, b.y)) - 2;
        // Guards against an empty or tiny plate, for which the loops would find no broken pixel
        // and pass. The plate should be about 224 by 120 pixels.
        ASSERT_GT(x1 - x0, 60);
        ASSERT_GT(y1 - y0, 40);
        int broken = 0;
        std::string first;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                // Pixels lie row by row, four bytes each: pixel (3, 2) of a 320 wide picture
                // starts at (2 * 320 + 3) * 4 = 2572.
                const std::uint8_t* p =
                    &shot->rgba[(static_cast<std::size_t>(y) * shot->width + x) * 4];
                if (p[0] != 51 || p[1] != 102 || p[2] != 204) {
                    // Counts each bad pixel but describes the first one, so a broken seam gives
                    // one readable message.
                    if (broken++ == 0)
                        first = std::to_string(x) + "," + std::to_string(y) + " = " +
                                std::to_string(p[0]) + " " + std::to_string(p[1]) + " " +
                                std::to_string(p[2]);
                }
            }
        }
        EXPECT_EQ(broken, 0) << "reference " << reference.x << "x" << reference.y
                             << ": first off-colour pixel at " << first;
    }
    // The texture is shared by the four engines of the loop, so it is released after the last of
    // them is gone.
    TextureStore::Destroy(texture);
}

}  // namespace
}  // namespace engine
