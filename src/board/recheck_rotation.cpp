/*
 * Runs the orientation watchdog as a sequence. StartCheck launches CheckOrientation, which polls
 * and, at the first portrait reading, hands over to ForceAndFixLandscape and then ends. Regaining
 * focus uses the same entry point, so check_ keeps runs from overlapping.
 */
#include "board/recheck_rotation.h"

#include <chrono>

#include "engine/scene.h"
#include "engine/screen.h"
#include "engine/time.h"

namespace Morvik::Spider::UI {

double RecheckRotation::Clock() const {
    if (Now)
        return Now();
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool RecheckRotation::IsLandscape() const {
    return !GetScene().GetScreen().IsPortrait();
}

void RecheckRotation::StartCheck() {
    if (check_.IsRunning())
        return;
    ++checksStarted_;
    check_ = StartSequence(CheckOrientation());
}

void RecheckRotation::OnFocus(bool focused) {
    if (!focused) {
        loseFocusTime_ = Clock();
        return;
    }
    // The comparison is strict: with the default limit, 600 s away starts nothing and 601 s does.
    if (loseFocusTime_ < 0 || Clock() - loseFocusTime_ > backgroundLimitTime)
        StartCheck();
}

engine::Sequence RecheckRotation::CheckOrientation() {
    // A landscape reading does not end the loop, so a turn to portrait within about 5 s is still
    // caught.
    for (int pass = 0; pass < 10; ++pass) {
        co_await engine::Wait::Seconds(0.5);
        if (!IsLandscape()) {
            co_await ForceAndFixLandscape();
            co_return;
        }
    }
}

engine::Sequence RecheckRotation::ForceAndFixLandscape() {
    engine::Screen& screen = GetScene().GetScreen();
    bool rememberedPortrait = true;
    for (int pass = 0; pass < 3; ++pass) {
        // Requests the opposite of the last reading, so a device still in portrait after the wait
        // is asked for landscape again.
        screen.SetOrientation(rememberedPortrait ? engine::Orientation::Landscape
                                                 : engine::Orientation::Portrait);
        const double until = engine::Time::SinceStart() + kRotationWaitLimit;
        const bool was = rememberedPortrait;
        while (screen.IsPortrait() == was && engine::Time::SinceStart() < until)
            co_await engine::Wait::Frame();
        rememberedPortrait = screen.IsPortrait();
        co_await engine::Wait::Seconds(0.5);
    }
    // Whatever the device did, the watchdog leaves the screen asked for landscape.
    screen.SetOrientation(engine::Orientation::Landscape);
}

}  // namespace Morvik::Spider::UI
