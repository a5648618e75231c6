/*
 * Owns the scene and drives it against an IPlatform, one RunFrame at a time. Run and RunFrames
 * repeat RunFrame until quit_ is set, while BuildDrawList redoes only the layout and the walk.
 * Both drawing paths refill records_, and drawList_ keeps the last presented frame. quitNotified_
 * makes sure the scene hears about quitting either from RunFrame or from the destructor, not from
 * both.
 */
#include "engine/engine.h"

#include "engine/delayed_call.h"
#include "engine/input.h"
#include "engine/layout.h"
#include "engine/screen.h"
#include "engine/sequence.h"
#include "engine/time.h"
#include "engine/tween.h"

namespace engine {

Engine::Engine(IPlatform& platform) : platform_(platform), scene_(std::make_unique<Scene>()) {
    Time::Reset();
    lastNow_ = platform_.Now();
    scene_->GetScreen().Apply(platform_.Screen());
    orientationToken_ = scene_->GetScreen().OnOrientationRequested.Subscribe(
        [this](Orientation o) { ApplyOrientation(o); });
}

Engine::~Engine() {
    // Quit only sets a flag, so after it the notification comes from here, while the scene is
    // still whole.
    if (!quitNotified_)
        scene_->NotifyQuit();
    scene_.reset();
}

// A window already turned the right way, or a square one, is left alone; 1280x720 asked for
// portrait requests 720x1280.
void Engine::ApplyOrientation(Orientation orientation) {
    // On a desktop window "portrait" and "landscape" mean turning the window's size round.
    const Screen& screen = scene_->GetScreen();
    const int w = screen.Width(), h = screen.Height();
    if (orientation == Orientation::Portrait && w > h)
        platform_.RequestWindowSize(h, w);
    if (orientation == Orientation::Landscape && w < h)
        platform_.RequestWindowSize(h, w);
}

void Engine::RunFrame() {
    Scene& scene = *scene_;
    events_ = {};
    platform_.Poll(events_);
    const double now = platform_.Now();
    // Subtracted as doubles before narrowing, so a large clock value doesn't blur a small delta.
    Time::Advance(static_cast<float>(now - lastNow_));
    Time::SetRealTime(now);
    lastNow_ = now;

    Input& input = scene.GetInput();
    input.BeginFrame();
    if (events_.screenChanged)
        scene.GetScreen().Apply(*events_.screenChanged);
    if (events_.paused) {
        if (*events_.paused)
            input.ReleasePointer();
        scene.NotifyPause(*events_.paused);
    }
    if (events_.focused) {
        if (!*events_.focused)
            input.ReleasePointer();
        scene.NotifyFocus(*events_.focused);
    }
    for (const KeyEvent& key : events_.keys)
        input.HandleKey(key);
    if (!events_.text.empty())
        input.HandleText(events_.text);
    for (const PointerEvent& pointer : events_.pointer)
        input.HandlePointer(pointer);

    scene.RunFrameCallbacks();
    scene.Sequences().Update();
    scene.Tweens().Update(Time::Delta());
    scene.Delayed().Update();
    RunLayouts(scene);
    // A text field that took or gave up the focus this frame switches the platform's text entry.
    if (input.TextEntryActive() != textInputOn_) {
        textInputOn_ = input.TextEntryActive();
        platform_.SetTextInput(textInputOn_);
    }

    // Drops the quads only; the clear colour set through SetClearColor carries over.
    drawList_.Clear();
    detail::WalkScene(scene, records_);
    detail::EmitDrawList(records_, drawList_);
    platform_.Present(drawList_);

    scene.Sequences().RunEndOfFrame();
    // Comes after Present because records_ points at scene objects while the list is built.
    scene.SweepDestroyed();

    if (events_.quitRequested && !quit_) {
        quit_ = true;
        quitNotified_ = true;
        scene.NotifyQuit();
    }
}

void Engine::RunFrames(int count) {
    for (int i = 0; i < count && !quit_; ++i) {
        RunFrame();
        platform_.WaitForNextFrame();
    }
}

void Engine::Run() {
    // The loop body tests quit_ only after a frame, so without this check one more frame would
    // run.
    if (quit_)
        return;
    platform_.RunLoop([this] {
        RunFrame();
        return !quit_;
    });
}

void Engine::BuildDrawList(DrawList& out) {
    RunLayouts(*scene_);
    out.Clear();
    // Clear leaves the colour alone and the walk doesn't set it, so it is copied by hand.
    out.clearColor = drawList_.clearColor;
    detail::WalkScene(*scene_, records_);
    detail::EmitDrawList(records_, out);
}

}  // namespace engine
