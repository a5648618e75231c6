// A small scene played on the headless backend: scripted pointer input through the real frame
// loop, and the drawn frame compared with a committed picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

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
    SceneObject* landedOn = nullptr;
    void OnBeginDrag(const PointerData& d) override {
        home_ = Transform().Position();
        grab_ = home_ - d.world;
        Object().SetParent(GetScene().FindObject("DragLayer"), ParentMode::KeepWorld);
    }
    void OnDrag(const PointerData& d) override { Transform().SetPosition(d.world + grab_); }
    void OnEndDrag(const PointerData&) override {
        const auto under = Overlap::Of(Object(), {0xFFFFFFFFu, "Card"});
        landedOn = under.empty() ? nullptr : under.front();
        const Vec3 to = landedOn ? landedOn->Transform().Position() + Vec3{0, -30, 0} : home_;
        Tween::Move(Object(), to, 0.2f).Start();
    }

  private:
    Vec3 home_, grab_;
};

class HeadlessScene : public ::testing::Test {
  protected:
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
        scaler.SetReferenceResolution({480, 640});  // everything below is drawn at half size
        SceneObject& table = scene.CreateObject("Table", &canvas);
        table.Transform().SetAnchors({0, 0.3f}, {1, 1});
        table.Transform().SetSizeDelta({-40, -40});
        auto& grid = table.AddComponent<GridLayout>();
        grid.SetCellSize({120, 170});
        grid.SetSpacing({20, 20});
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
            card.AddComponent<OverlapBox>();
            SceneObject& pip = scene.CreateObject("Pip", &card);
            pip.Transform().SetSizeDelta({40, 40});
            pip.Transform().SetLocalRotationZ(45);
            pip.AddComponent<UiImage>().SetColor({0, 0, 0, 0.6f});
            cards.push_back(&card);
        }
        cards[0]->AddComponent<Carried>();
        // A half-transparent band with a bar filled to 60 %, clipped by a mask.
        SceneObject& band = scene.CreateObject("Band", &canvas);
        band.Transform().SetAnchors({0, 0}, {1, 0});
        band.Transform().SetPivot({0.5f, 0});
        band.Transform().SetSizeDelta({0, 160});
        band.AddComponent<UiImage>().SetColor({0, 0, 0, 1});
        band.AddComponent<OpacityGroup>().SetAlpha(0.5f);
        band.AddComponent<RectMask>();
        SceneObject& bar = scene.CreateObject("Bar", &band);
        bar.Transform().SetSizeDelta({600, 40});
        auto& fill = bar.AddComponent<UiImage>();
        fill.SetColor({1, 1, 1, 1});
        fill.SetType(ImageType::Filled);
        fill.SetFillAmount(0.6f);
        scene.CreateObject("DragLayer", &canvas);
    }
    Vec2 ScreenOf(const SceneObject& o) {
        return engine.GetScene().MainCamera().WorldToScreen(o.Transform().Position());
    }

    backend::HeadlessPlatform platform;
    Engine engine;
    std::vector<SceneObject*> cards;
};

TEST_F(HeadlessScene, AScriptedDragCarriesACardOntoAnotherAndTheFrameMatchesItsPicture) {
    engine.RunFrames(2);  // layout places the grid
    const Vec2 from = ScreenOf(*cards[0]);
    const Vec2 to = ScreenOf(*cards[4]);
    ASSERT_GT(to.x - from.x, 50) << "card 4 sits right of card 0 in the grid";
    platform.Drag(platform.Frame(), from, to + Vec2{6, -4}, 8);
    engine.RunFrames(40);
    auto* carried = cards[0]->GetComponent<Carried>();
    EXPECT_EQ(carried->landedOn, cards[4]);
    const Vec2 rest = ScreenOf(*cards[0]);
    EXPECT_NEAR(rest.x, to.x, 0.5f);
    EXPECT_NEAR(rest.y, to.y + 30, 0.5f) << "30 world units (screen pixels) lower";

    const auto shot = platform.Screenshot();
    ASSERT_TRUE(shot.has_value());
    const std::string reference = std::string(SPIDER_SCENE_REFERENCE_DIR) + "/scene_drag.png";
    if (std::getenv("SPIDER_UPDATE_REFERENCE")) {
        ASSERT_TRUE(Image::SavePng(reference, *shot));
    }
    const auto expected = Image::LoadFile(reference);
    ASSERT_TRUE(expected.has_value())
        << "missing " << reference << " (run once with SPIDER_UPDATE_REFERENCE=1 and look at it)";
    EXPECT_EQ(expected->width, shot->width);
    EXPECT_EQ(expected->height, shot->height);
    EXPECT_TRUE(expected->rgba == shot->rgba) << "the frame differs from " << reference;
}

}  // namespace
}  // namespace engine
