#pragma once
// A headless engine on a fake platform, with helpers to build boxes and click them.
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/graphics.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "engine/scene/fake_platform.h"
#include "engine/widgets.h"

namespace engine::testing {

class EngineFixture {
  public:
    EngineFixture() {
        platform.screen = {400, 400, {0, 0, 400, 400}, 160};
        engine = std::make_unique<Engine>(platform);
    }
    Scene& scene() { return engine->GetScene(); }

    // A plain-coloured image of `size` whose centre is at `screen` (pixels, y down).
    SceneObject& Box(const std::string& name, Vec2 screen, Vec2 size,
                     SceneObject* parent = nullptr) {
        SceneObject& o = scene().CreateObject(name, parent);
        o.Transform().SetSizeDelta(size);
        o.Transform().SetPosition(scene().MainCamera().ScreenToWorld(screen));
        o.AddComponent<UiImage>();
        return o;
    }
    // A box with a Clickable that logs "<name> <event>".
    Clickable& Button(const std::string& name, Vec2 screen, Vec2 size,
                      SceneObject* parent = nullptr) {
        SceneObject& o = Box(name, screen, size, parent);
        auto& c = o.AddComponent<Clickable>();
        c.OnDown.Subscribe([this, name](const PointerData&) { log.push_back(name + " down"); });
        c.OnUp.Subscribe([this, name](const PointerData&) { log.push_back(name + " up"); });
        c.OnClick.Subscribe([this, name](const PointerData&) { log.push_back(name + " click"); });
        return c;
    }
    void Tap(Vec2 p) {
        platform.Down(p);
        engine->RunFrame();
        platform.Up(p);
        engine->RunFrame();
    }
    // Down at `from`, `steps` moves to `to` (one per frame), up at `to`.
    void Drag(Vec2 from, Vec2 to, int steps) {
        platform.Down(from);
        engine->RunFrame();
        for (int i = 1; i <= steps; ++i) {
            platform.Move(Lerp(from, to, static_cast<float>(i) / steps));
            engine->RunFrame();
        }
        platform.Up(to);
        engine->RunFrame();
    }

    FakePlatform platform;
    std::unique_ptr<Engine> engine;
    std::vector<std::string> log;
};

}  // namespace engine::testing
