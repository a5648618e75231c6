#pragma once
// The whole game, headless, with a recording analytics sink and helpers to press what a player
// sees: taps land on the screen position of a control, the back key goes through the platform.
#include <memory>
#include <string>

#include "app/app_fixture.h"
#include "services/analytics_sink.h"
#include "ui/popup_manager.h"

namespace Morvik::Spider::UI {
class XButton;
}

namespace popups_test {

class PopupGameTest : public app_test::AppFixture {
  protected:
    void SetUp() override;
    // The options the game starts with (a fixture may stand it on a chosen day).
    [[nodiscard]] virtual Morvik::Spider::AppOptions StartOptions() const { return {}; }
    // Runs after the fresh data folder and settings are in place, before the game starts (a
    // test seeds stored values here).
    virtual void BeforeStart() {}

    [[nodiscard]] Morvik::Spider::Popup::PopupManager& Popups();
    template <typename T>
    [[nodiscard]] T* Top() {
        return dynamic_cast<T*>(Popups().GetPopupOnTopStack());
    }
    [[nodiscard]] engine::Vec2 ScreenCentre(engine::SceneObject& object);
    // Taps the control and lets a few frames run.
    void Tap(engine::SceneObject& object);
    void Tap(Morvik::Spider::UI::XButton* button);
    void TapAt(engine::Vec2 at);
    void PressBack();
    // Frames until the popups' fades have ended.
    void Settle() { RunSeconds(0.35); }
    [[nodiscard]] int EventCount(const std::string& name, const std::string& key = {},
                                 const std::string& value = {}) const;

    std::shared_ptr<Morvik::Spider::Services::RecordingAnalyticsSink> sink =
        std::make_shared<Morvik::Spider::Services::RecordingAnalyticsSink>();
};

}  // namespace popups_test
