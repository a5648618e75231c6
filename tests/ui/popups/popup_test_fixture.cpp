/*
 * Starts the whole game for each popup test and turns a test's wishes into player input. Taps are
 * aimed by converting an object's world position to a screen position, so a control that is off
 * the screen cannot be pressed by mistake. Input is followed by a short run of frames, and
 * analytics events are then counted from the recording sink.
 */
#include "ui/popups/popup_test_fixture.h"

#include "engine/camera.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "services/tracking_log.h"
#include "ui/x_button.h"

namespace popups_test {

using Morvik::Spider::Popup::PopupManager;

void PopupGameTest::SetUp() {
    AppFixture::SetUp();
    // The hook sits between the base set-up and the start, the one moment when stored values can
    // be seeded for the game to read.
    BeforeStart();
    Start(StartOptions());
    ASSERT_TRUE(Playable());
    Morvik::Spider::Services::TrackingLog::Instance().SetSink(sink);
    // Events of the start-up that were still queued reach the sink first; tests count their own.
    auto& tracking = Morvik::Spider::Services::TrackingLog::Instance();
    ASSERT_TRUE(
        RunUntil([&tracking] { return tracking.doneInit() && tracking.HeldEventCount() == 0; }, 5));
    RunSeconds(0.1);
    sink->events.clear();
}

PopupManager& PopupGameTest::Popups() {
    return *PopupManager::Instance();
}

engine::Vec2 PopupGameTest::ScreenCentre(engine::SceneObject& object) {
    const engine::Rect bounds = object.Transform().WorldBounds();
    return engine_->GetScene().MainCamera().WorldToScreen({bounds.Center(), 0});
}

void PopupGameTest::TapAt(engine::Vec2 at) {
    platform.Tap(platform.Frame(), at);
    RunSeconds(0.1);
}

void PopupGameTest::Tap(engine::SceneObject& object) {
    TapAt(ScreenCentre(object));
}

void PopupGameTest::Tap(Morvik::Spider::UI::XButton* button) {
    // Ends only this helper on null; the calling test carries on with the failure recorded.
    ASSERT_NE(button, nullptr);
    Tap(button->Object());
}

void PopupGameTest::PressBack() {
    platform.PressKey(platform.Frame(), engine::Key::Back);
    RunSeconds(0.1);
}

// Without a key, counts events by name alone. With a key, counts the parameters that match both
// key and value, so leaving out the value matches only an empty one.
int PopupGameTest::EventCount(const std::string& name, const std::string& key,
                              const std::string& value) const {
    int n = 0;
    for (const auto& event : sink->events) {
        if (event.name != name)
            continue;
        if (key.empty()) {
            ++n;
            continue;
        }
        for (const auto& [k, v] : event.parameters)
            if (k == key && v == value)
                ++n;
    }
    return n;
}

}  // namespace popups_test
