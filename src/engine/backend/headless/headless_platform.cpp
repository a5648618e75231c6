/*
 * Plays scripted input against a clock that counts frames instead of measuring time. The scripting
 * calls queue entries in script_, and Poll moves the due ones into the event lists along with any
 * pending screen, pause or focus change. Present keeps a copy of the draw list and, with drawing
 * on, renders it offscreen. AdvanceFrame ends a frame, driven by WaitForNextFrame or by the next
 * Poll, and moves sound and frame count together.
 */
#include "engine/backend/headless/headless_platform.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "engine/audio.h"
#include "engine/backend/headless/offscreen_renderer.h"
#include "engine/image.h"
#include "engine/log.h"

namespace engine::backend {

HeadlessPlatform::HeadlessPlatform(HeadlessOptions options)
    : screen_(options.screen),
      timeStep_(options.timeStep),
      drawing_(options.draw),
      audio_(Audio::Mixer()) {
    assert(timeStep_ > 0);
    assert(screen_.width > 0 && screen_.height > 0);
}

// Defined here because the header only forward-declares OffscreenRenderer, and unique_ptr needs
// the complete type to delete it.
HeadlessPlatform::~HeadlessPlatform() = default;

void HeadlessPlatform::SetTimeStep(double seconds) {
    assert(seconds > 0);
    timeStep_ = seconds;
}

void HeadlessPlatform::Add(Scripted event) {
    // The counter runs across frame and time events alike, so events due in one Poll come out in
    // scripting order.
    event.order = nextOrder_++;
    script_.push_back(std::move(event));
}

void HeadlessPlatform::AtFrame(int frame, PointerEvent event) {
    assert(frame >= 0);
    Add({frame, 0, event, std::nullopt});
}

void HeadlessPlatform::AtFrame(int frame, KeyEvent event) {
    assert(frame >= 0);
    Add({frame, 0, std::nullopt, event});
}

void HeadlessPlatform::AtTime(double seconds, PointerEvent event) {
    Add({-1, seconds, event, std::nullopt});
}

void HeadlessPlatform::AtTime(double seconds, KeyEvent event) {
    Add({-1, seconds, std::nullopt, event});
}

void HeadlessPlatform::Tap(int frame, Vec2 at) {
    AtFrame(frame, PointerEvent{PointerEvent::Kind::Down, at});
    AtFrame(frame + 1, PointerEvent{PointerEvent::Kind::Up, at});
}

// With frame 10, 4 steps and x going from 0 to 100, this gives Down at frame 10, moves to 25, 50,
// 75 and 100 on frames 11 to 14, and Up at frame 15.
void HeadlessPlatform::Drag(int frame, Vec2 from, Vec2 to, int steps) {
    assert(steps >= 1);
    AtFrame(frame, PointerEvent{PointerEvent::Kind::Down, from});
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        Vec2 at{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
        AtFrame(frame + i, PointerEvent{PointerEvent::Kind::Move, at});
    }
    AtFrame(frame + steps + 1, PointerEvent{PointerEvent::Kind::Up, to});
}

void HeadlessPlatform::PressKey(int frame, Key key) {
    AtFrame(frame, KeyEvent{key, true});
    AtFrame(frame, KeyEvent{key, false});
}

void HeadlessPlatform::TypeText(int frame, std::string text) {
    assert(frame >= 0);
    Scripted event;
    event.frame = frame;
    event.text = std::move(text);
    Add(std::move(event));
}

bool HeadlessPlatform::IsDue(const Scripted& event) const {
    // An event scripted for a frame already past is still due, so the next Poll delivers it.
    if (event.frame >= 0)
        return event.frame <= frame_;
    // A small tolerance so an event at exactly n steps is not missed by rounding.
    return event.seconds <= Now() + timeStep_ * 1e-6;
}

void HeadlessPlatform::Poll(PlatformEvents& events) {
    // A loop that does not wait between frames (Engine::RunFrames) still moves the clock.
    if (presentedSinceWait_)
        AdvanceFrame();
    std::vector<Scripted> due;
    // Events not yet due stay at the front in their old order; the due ones form the tail, which
    // is moved out and erased.
    auto split = std::stable_partition(script_.begin(), script_.end(),
                                       [&](const Scripted& e) { return !IsDue(e); });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(script_.end()));
    script_.erase(split, script_.end());
    std::sort(due.begin(), due.end(),
              [](const Scripted& a, const Scripted& b) { return a.order < b.order; });
    for (const Scripted& event : due) {
        if (event.pointer)
            events.pointer.push_back(*event.pointer);
        if (event.key)
            events.keys.push_back(*event.key);
        if (event.text)
            events.text += *event.text;
    }
    // Pending values are taken once and cleared; two changes between polls leave just the later
    // one to report.
    if (pendingScreen_)
        events.screenChanged = *std::exchange(pendingScreen_, std::nullopt);
    if (pendingPaused_)
        events.paused = *std::exchange(pendingPaused_, std::nullopt);
    if (pendingFocused_)
        events.focused = *std::exchange(pendingFocused_, std::nullopt);
    // This flag is not cleared, so each later Poll reports the quit again.
    if (quitRequested_)
        events.quitRequested = true;
}

void HeadlessPlatform::SetScreen(const ScreenInfo& screen) {
    assert(screen.width > 0 && screen.height > 0);
    if (screen == screen_)
        return;
    // Screen() answers with the new size at once, while the event waits for the next Poll.
    screen_ = screen;
    pendingScreen_ = screen;
}

void HeadlessPlatform::RequestWindowSize(int width, int height) {
    if (width <= 0 || height <= 0)
        return;
    ScreenInfo screen = screen_;
    screen.width = width;
    screen.height = height;
    screen.safeArea = {0, 0, width, height};
    SetScreen(screen);
}

void HeadlessPlatform::Rotate(bool portrait) {
    const bool isPortrait = screen_.height >= screen_.width;
    if (isPortrait == portrait)
        return;
    ScreenInfo screen = screen_;
    std::swap(screen.width, screen.height);
    // The safe area turns with the screen: a notch at the top becomes a notch on the left.
    const ScreenRect& s = screen_.safeArea;
    // A 1080x1920 screen with safe area {0, 60, 1080, 1860} becomes 1920x1080 with {60, 0, 1860,
    // 1080}.
    screen.safeArea = {s.y, s.x, s.h, s.w};
    SetScreen(screen);
}

void HeadlessPlatform::SetDrawing(bool on) {
    drawing_ = on;
    if (!on)
        renderer_.reset();
}

void HeadlessPlatform::Present(const DrawList& frame) {
    ++presents_;
    presentedSinceWait_ = true;
    lastFrame_ = frame;
    if (!drawing_)
        return;
    // The surface has a fixed size, so the first drawn frame and the first one after a size change
    // get a new renderer.
    if (!renderer_ || renderer_->Width() != screen_.width ||
        renderer_->Height() != screen_.height) {
        renderer_ = OffscreenRenderer::Create(screen_.width, screen_.height);
        if (!renderer_) {
            drawing_ = false;  // logged by Create; the game goes on without pictures
            return;
        }
    }
    renderer_->Draw(frame);
}

void HeadlessPlatform::WaitForNextFrame() {
    AdvanceFrame();
}

void HeadlessPlatform::AdvanceFrame() {
    // Cleared so that the next Poll does not advance a second time for the same frame.
    presentedSinceWait_ = false;
    audio_.Advance(timeStep_);
    ++frame_;
}

std::optional<ImageData> HeadlessPlatform::Screenshot() const {
    if (!renderer_) {
        Log::Error("Headless: no screenshot: drawing is off or no frame was presented yet");
        return std::nullopt;
    }
    return renderer_->Capture();
}

bool HeadlessPlatform::SaveScreenshot(const std::string& path) const {
    std::optional<ImageData> image = Screenshot();
    return image && Image::SavePng(path, *image);
}

}  // namespace engine::backend
