/*
 * Stands in for a real platform: tests queue input, each Poll advances the clock by one step and
 * hands the queue over, and Present keeps a copy of the frame for inspection. Nothing waits on
 * real time.
 */
#pragma once
// A scripted platform for scene tests: fixed 1/60 s frames, queued input, recorded frames.
#include <deque>

#include "engine/platform.h"
#include "engine/time.h"

namespace engine::testing {

class FakePlatform : public IPlatform {
  public:
    ScreenInfo screen;
    PlatformEvents next;  // delivered by the next Poll
    DrawList lastFrame;
    int presented = 0;
    double step = Time::kTargetDelta;

    [[nodiscard]] ScreenInfo Screen() const override { return screen; }
    void Poll(PlatformEvents& events) override {
        now_ += step;
        events = std::move(next);
        // A moved-from value has no promised content, so the queue is reset explicitly; otherwise
        // old events could be delivered twice.
        next = {};
    }
    void Present(const DrawList& frame) override {
        lastFrame = frame;
        ++presented;
    }
    [[nodiscard]] double Now() const override { return now_; }
    void WaitForNextFrame() override {}
    void RequestWindowSize(int width, int height) override {
        screen.width = width;
        screen.height = height;
        screen.safeArea = {0, 0, width, height};
        // Screen() changes at once, but the change event arrives only with the next Poll.
        next.screenChanged = screen;
    }

    void Down(Vec2 p) { next.pointer.push_back({PointerEvent::Kind::Down, p}); }
    void Move(Vec2 p) { next.pointer.push_back({PointerEvent::Kind::Move, p}); }
    void Up(Vec2 p) { next.pointer.push_back({PointerEvent::Kind::Up, p}); }

  private:
    double now_ = 0;
};

}  // namespace engine::testing
