// The SDL2 window platform on SDL's dummy video driver (no display needed): SDL events are
// pushed into its queue and must come out of Poll as the engine's events.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/backend/sdl2/sdl_platform.h"
#include "engine/image.h"
#include "test_support/temp_folder.h"

namespace engine::backend {
namespace {

// Each test gets its own window, and events are pushed through SDL's real queue. The push helpers
// zero the event first, so fields they don't set are 0, and SDL_PushEvent copies it, so a local
// variable is enough.
class SdlPlatformTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The software renderer keeps the GPU drivers (and their own leaks) out of the test.
        ::setenv("SDL_RENDER_DRIVER", "software", 1);
        // The size is part of the touch test's arithmetic: changing 300x500 changes the positions
        // expected there.
        WindowOptions options;
        options.width = 300;
        options.height = 500;
        platform_ = SdlPlatform::Create(options);
        if (!platform_)
            GTEST_SKIP() << "SDL has no offscreen video driver here";
        // Opening a window queues events of its own. Polling once here keeps them out of the first
        // poll of a test, where exact counts are compared.
        PlatformEvents drain;
        platform_->Poll(drain);
    }
    // Also runs after a skip, when the pointer is null; reset does nothing then.
    void TearDown() override { platform_.reset(); }

    static void PushKey(SDL_Keycode key, Uint16 mod, bool down = true) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.sym = key;
        event.key.keysym.mod = mod;
        SDL_PushEvent(&event);
    }
    // The id in which tells a real mouse from the mouse events SDL makes out of touches, which
    // carry SDL_TOUCH_MOUSEID.
    static void PushButton(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.which = which;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }
    // Coordinates are fractions of the window, 0 to 1, as SDL reports touches, unlike the pixels
    // PushButton takes.
    static void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        SDL_PushEvent(&event);
    }
    // Starts from an empty PlatformEvents, so a result never contains events from an earlier poll.
    PlatformEvents Poll() {
        PlatformEvents events;
        platform_->Poll(events);
        return events;
    }
    std::unique_ptr<SdlPlatform> platform_;
};

TEST_F(SdlPlatformTest, KeysMapToTheGamesShortcuts) {
    struct Case {
        SDL_Keycode key;
        Uint16 mod;
        Key expected;
    };
    // Z appears with and without Ctrl to show that the modifier decides between Undo and Other.
    // Left Ctrl is used for Z and right Ctrl for N, so both sides are covered.
    const Case cases[] = {
        {SDLK_ESCAPE, KMOD_NONE, Key::Back},    {SDLK_AC_BACK, KMOD_NONE, Key::Back},
        {SDLK_z, KMOD_LCTRL, Key::Undo},        {SDLK_z, KMOD_NONE, Key::Other},
        {SDLK_n, KMOD_RCTRL, Key::NewDeal},     {SDLK_h, KMOD_NONE, Key::Hint},
        {SDLK_F11, KMOD_NONE, Key::FullScreen},
    };
    for (const Case& c : cases) {
        // One key per poll, so a wrong mapping is reported against the key that caused it.
        PushKey(c.key, c.mod);
        PlatformEvents events = Poll();
        ASSERT_EQ(events.keys.size(), 1u) << SDL_GetKeyName(c.key);
        EXPECT_EQ(events.keys[0].key, c.expected) << SDL_GetKeyName(c.key);
        EXPECT_TRUE(events.keys[0].down);
    }
}

TEST_F(SdlPlatformTest, TheOrientationKeySwapsTheWindowAndReportsTheNewScreen) {
    const ScreenInfo before = platform_->Screen();
    // With equal sides, a swap of width and height could not be seen.
    ASSERT_LT(before.width, before.height);
    PushKey(SDLK_o, KMOD_NONE);
    PlatformEvents events = Poll();
    ASSERT_EQ(events.keys.size(), 1u);
    EXPECT_EQ(events.keys[0].key, Key::ToggleOrientation);
    if (!events.screenChanged)
        events = Poll();  // the resize may land one poll later
    ASSERT_TRUE(events.screenChanged);
    EXPECT_EQ(events.screenChanged->width, before.height);
    EXPECT_EQ(events.screenChanged->height, before.width);
    EXPECT_EQ(events.screenChanged->safeArea, (ScreenRect{0, 0, before.height, before.width}));
}

TEST_F(SdlPlatformTest, MouseAndTouchAreOnePointer) {
    PushButton(SDL_MOUSEBUTTONDOWN, 10, 20);
    PushButton(SDL_MOUSEBUTTONUP, 10, 20, SDL_TOUCH_MOUSEID);  // a touch's mouse echo: ignored
    PushButton(SDL_MOUSEBUTTONUP, 12, 22);
    PushFinger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    PushFinger(SDL_FINGERDOWN, 2, 0.1f, 0.1f);  // a second finger: ignored
    PushFinger(SDL_FINGERMOTION, 2, 0.2f, 0.2f);
    PushFinger(SDL_FINGERUP, 1, 0.5f, 0.6f);
    PlatformEvents events = Poll();
    // Seven events go in and four come out: mouse down and up, then the first finger's down and
    // up. The echo and both events of the second finger are dropped.
    ASSERT_EQ(events.pointer.size(), 4u);
    EXPECT_EQ(events.pointer[0].kind, PointerEvent::Kind::Down);
    EXPECT_EQ(events.pointer[0].position, (Vec2{10, 20}));
    EXPECT_EQ(events.pointer[1].kind, PointerEvent::Kind::Up);
    // 0.5 * 300 = 150 and 0.5 * 500 = 250. The release further down, at 0.6 of the height, gives
    // 300.
    EXPECT_EQ(events.pointer[2].position, (Vec2{150, 250})) << "touch is in 0..1 of the screen";
    EXPECT_EQ(events.pointer[3].kind, PointerEvent::Kind::Up);
    EXPECT_EQ(events.pointer[3].position, (Vec2{150, 300}));
}

TEST_F(SdlPlatformTest, MinimiseFocusAndQuitAreReported) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_MINIMIZED;
    SDL_PushEvent(&event);
    // The same variable can be refilled, because the minimise event was already copied into the
    // queue.
    event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&event);
    PlatformEvents first = Poll();
    EXPECT_EQ(first.paused, std::optional<bool>(true));
    EXPECT_EQ(first.focused, std::optional<bool>(false));
    event.window.event = SDL_WINDOWEVENT_RESTORED;
    SDL_PushEvent(&event);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    PlatformEvents second = Poll();
    EXPECT_EQ(second.paused, std::optional<bool>(false));
    EXPECT_TRUE(second.quitRequested);
}

TEST_F(SdlPlatformTest, AScreenshotShowsThePresentedFrame) {
    DrawList frame;
    // Opaque blue with no quads, so the whole window has one colour. In RGBA order, byte 2 of the
    // first pixel is blue and byte 0 is red.
    frame.clearColor = {0, 0, 1, 1};
    platform_->Present(frame);
    test_support::TempFolder folder;
    const std::string path = folder.Path() + "/window.png";
    ASSERT_TRUE(platform_->SaveScreenshot(path));
    std::optional<ImageData> shot = Image::LoadFile(path);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width, platform_->Screen().width);
    EXPECT_EQ(shot->rgba[2], 255);
    EXPECT_EQ(shot->rgba[0], 0);
}

TEST_F(SdlPlatformTest, FramesArePacedAtSixtyPerSecond) {
    const double start = platform_->Now();
    for (int i = 0; i < 6; ++i)
        platform_->WaitForNextFrame();
    const double elapsed = platform_->Now() - start;
    // The first wait may be cut short, but five whole frames remain: 5/60 = 0.083 s. There is no
    // upper limit, since a busy machine may take longer.
    EXPECT_GE(elapsed, 0.08);  // six frames of 1/60 s, less the part of one already begun
}

}  // namespace
}  // namespace engine::backend
