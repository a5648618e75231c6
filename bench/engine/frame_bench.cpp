// One frame of the scene's own work with a board-sized scene: 300 objects (ten columns of
// cards under vertical layouts on a scaled canvas, plus a HUD row), 200 running tweens, a few
// dozen sequences and scripts, through the real frame loop on a platform that draws nothing.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/graphics.h"
#include "engine/layout.h"
#include "engine/sequence.h"
#include "engine/time.h"
#include "engine/tween.h"

namespace {

using namespace engine;

class NullPlatform : public IPlatform {
  public:
    [[nodiscard]] ScreenInfo Screen() const override {
        return {1080, 1920, {0, 0, 1080, 1920}, 160};
    }
    void Poll(PlatformEvents&) override { now_ += Time::kTargetDelta; }
    void Present(const DrawList& frame) override { quads_ = frame.quads.size(); }
    [[nodiscard]] double Now() const override { return now_; }
    void WaitForNextFrame() override {}
    std::size_t quads_ = 0;

  private:
    double now_ = 0;
};

// A script with an every-frame callback, as most views have.
class Spinner : public Component {
  protected:
    void OnFrame() override { Transform().SetLocalRotationZ(Transform().LocalRotationZ() + 0.1f); }
};

Sequence Pulse(SceneObject& o) {
    for (;;) {
        co_await Wait::Seconds(0.2);
        o.MarkLayoutDirty();
    }
}

void BM_FrameWith300ObjectsAnd200Tweens(benchmark::State& state) {
    NullPlatform platform;
    Engine engine(platform);
    Scene& scene = engine.GetScene();
    SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<CanvasScaler>().SetMatchWidthOrHeight(0.5f);
    SceneObject& board = scene.CreateObject("Board", &canvas);
    board.Transform().StretchToParent();
    board.AddComponent<HorizontalLayout>().SetSpacing(8);
    std::vector<SceneObject*> cards;
    for (int pile = 0; pile < 10; ++pile) {
        SceneObject& column = scene.CreateObject("Pile", &board);
        column.Transform().SetSizeDelta({100, 1600});
        column.AddComponent<VerticalLayout>().SetSpacing(-100);
        for (int i = 0; i < 28; ++i) {
            SceneObject& card = scene.CreateObject("Card", &column);
            card.Transform().SetSizeDelta({100, 140});
            card.AddComponent<UiImage>();
            cards.push_back(&card);
        }
    }
    SceneObject& hud = scene.CreateObject("Hud", &canvas);
    hud.AddComponent<HorizontalLayout>();
    for (int i = 0; i < 9; ++i) {
        SceneObject& button = scene.CreateObject("Button", &hud);
        button.AddComponent<UiImage>();
        button.AddComponent<Spinner>();
        scene.Sequences().Start(button, Pulse(button));
    }
    // 300 objects besides the canvas; 200 of the cards get looping tweens that never end.
    for (int i = 0; i < 200; ++i) {
        SceneObject& card = *cards[static_cast<std::size_t>(i)];
        if (i % 2 == 0) {
            Tween::Scale(card, 1.1f, 0.5f).SetLoops(-1, LoopType::Yoyo).Start();
        } else {
            Tween::Fade(*card.GetComponent<UiImage>(), 0.5f, 0.7f)
                .SetLoops(-1, LoopType::Yoyo)
                .Start();
        }
    }
    engine.RunFrames(2);
    for (auto _ : state) {
        engine.RunFrame();
        benchmark::DoNotOptimize(platform.quads_);
    }
    state.counters["quads"] = static_cast<double>(platform.quads_);
    state.counters["tweens"] = static_cast<double>(scene.Tweens().ActiveCount());
}
BENCHMARK(BM_FrameWith300ObjectsAnd200Tweens)->Unit(benchmark::kMicrosecond);

// The same scene with every layout dirty each frame (a screen rotation every frame).
void BM_FrameWithEveryLayoutDirty(benchmark::State& state) {
    NullPlatform platform;
    Engine engine(platform);
    Scene& scene = engine.GetScene();
    SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<CanvasScaler>();
    SceneObject& board = scene.CreateObject("Board", &canvas);
    board.Transform().StretchToParent();
    board.AddComponent<HorizontalLayout>();
    for (int pile = 0; pile < 10; ++pile) {
        SceneObject& column = scene.CreateObject("Pile", &board);
        column.Transform().SetSizeDelta({100, 1600});
        column.AddComponent<VerticalLayout>().SetSpacing(-100);
        for (int i = 0; i < 30; ++i) {
            SceneObject& card = scene.CreateObject("Card", &column);
            card.Transform().SetSizeDelta({100, 140});
            card.AddComponent<UiImage>();
        }
    }
    engine.RunFrames(2);
    for (auto _ : state) {
        board.MarkSubtreeLayoutsDirty();
        engine.RunFrame();
    }
}
BENCHMARK(BM_FrameWithEveryLayoutDirty)->Unit(benchmark::kMicrosecond);

}  // namespace
