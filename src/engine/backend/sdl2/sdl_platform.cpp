/*
 * Runs the game in a real SDL window. Create starts SDL and builds window, renderer, drawer and
 * audio device in turn, and the destructor takes them down in reverse. In each frame Poll
 * translates SDL events and then compares the measured screen with the stored one, Present draws
 * and shows the list, and WaitForNextFrame holds the pace at about 60 frames a second. They share
 * Impl, whose stored screen also scales pointer positions to pixels.
 */
#include "engine/backend/sdl2/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/audio.h"
#include "engine/backend/sdl2/sdl_audio_device.h"
#include "engine/backend/sdl2/sdl_draw_list_renderer.h"
#include "engine/backend/sdl2/sdl_pointer_events.h"
#include "engine/image.h"
#include "engine/log.h"

namespace engine::backend {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

// While a text field has the focus, letters are text, not shortcuts.
std::optional<Key> MapKey(const SDL_Keysym& key, bool typing) {
    const bool control = (key.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
    // SDL's letter codes run from a to z without gaps, so a range test is enough. Shortcuts with
    // control held, function keys and Backspace still get through while typing.
    if (typing && !control && key.sym >= SDLK_a && key.sym <= SDLK_z)
        return Key::Other;
    // Undo and NewDeal need control, H and O work with or without it, and W is a tool key just
    // without it.
    switch (key.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Back;
        case SDLK_z:
            return control ? Key::Undo : Key::Other;
        case SDLK_n:
            return control ? Key::NewDeal : Key::Other;
        case SDLK_h:
            return Key::Hint;
        case SDLK_o:
            return Key::ToggleOrientation;
        case SDLK_F11:
            return Key::FullScreen;
        case SDLK_F9:
            return Key::ToolsAdmin;
        case SDLK_F10:
            return Key::ToolsCheat;
        case SDLK_w:
            return control ? Key::Other : Key::ToolsNearWin;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        default:
            return Key::Other;
    }
}

}  // namespace

// The raw SDL pointers are not released by Impl itself; ~SdlPlatform does that, and null marks a
// part that was not made.
struct SdlPlatform::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlDrawListRenderer> drawer;
    std::unique_ptr<SdlAudioDevice> audio;
    Uint64 start = 0;
    Uint64 nextFrame = 0;
    bool fullScreen = false;
    bool textInput = false;
    bool vsyncPaces = false;  // the display's 60 Hz vertical sync already paces Present
    ScreenInfo screen;
    std::optional<SDL_FingerID> activeFinger;
    // Kept so that SaveScreenshot can draw the frame again.
    DrawList lastFrame;

    ScreenInfo Measure() const {
        ScreenInfo info;
        SDL_GetRendererOutputSize(renderer, &info.width, &info.height);
        info.safeArea = {0, 0, info.width, info.height};
        float dpi = 0;
        int display = SDL_GetWindowDisplayIndex(window);
        // If SDL cannot tell the density, info keeps its default dpi.
        if (display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 && dpi > 0) {
            info.dpi = dpi;
        }
        return info;
    }
    // Window coordinates (points) to drawable pixels.
    Vec2 ToPixels(float x, float y) const {
        // With a window 800 points wide and a drawable of 1600 pixels, x = 100 becomes 200. The
        // max below guards against dividing by zero.
        int windowW = 1, windowH = 1;
        SDL_GetWindowSize(window, &windowW, &windowH);
        return {x * static_cast<float>(screen.width) / static_cast<float>(std::max(1, windowW)),
                y * static_cast<float>(screen.height) / static_cast<float>(std::max(1, windowH))};
    }
};

SdlPlatform::SdlPlatform() : impl_(std::make_unique<Impl>()) {}

std::unique_ptr<SdlPlatform> SdlPlatform::Create(const WindowOptions& options) {
    // The DPI hint takes effect when video starts, so it has to come before SDL_Init.
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    // Without this hint Android handles the back button itself; with it the press arrives as
    // SDLK_AC_BACK, which MapKey turns into Key::Back.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        Log::Error(std::string("Window: cannot start SDL video: ") + SDL_GetError());
        return nullptr;
    }
    // From here a failed step can just return: destroying platform releases whatever was made and
    // shuts SDL down.
    std::unique_ptr<SdlPlatform> platform(new SdlPlatform());
    Impl& impl = *platform->impl_;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullScreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    impl.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (impl.window == nullptr) {
        Log::Error(std::string("Window: cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    impl.fullScreen = options.fullScreen;
    // Below this the board's layout has no room left; the user can still make it larger.
    SDL_SetWindowMinimumSize(impl.window, 240, 240);
    impl.renderer =
        SDL_CreateRenderer(impl.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (impl.renderer == nullptr) {
        Log::Info(std::string("Window: no accelerated renderer (") + SDL_GetError() +
                  "), using the software renderer");
        impl.renderer = SDL_CreateRenderer(impl.window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (impl.renderer == nullptr) {
        Log::Error(std::string("Window: no renderer: ") + SDL_GetError());
        return nullptr;
    }
    impl.drawer = std::make_unique<SdlDrawListRenderer>(impl.renderer);
    // Waiting for both the timer and vertical sync would sometimes miss a refresh and halve
    // the frame rate, so the timer stands back when a 60 Hz sync does the pacing.
    SDL_RendererInfo info{};
    SDL_DisplayMode mode{};
    // A 59.94 Hz display can be reported as 59, hence the range. At 144 Hz the flag stays false
    // and the timer holds the game to 60 frames a second.
    if (SDL_GetRendererInfo(impl.renderer, &info) == 0 &&
        (info.flags & SDL_RENDERER_PRESENTVSYNC) &&
        SDL_GetWindowDisplayMode(impl.window, &mode) == 0 && mode.refresh_rate >= 59 &&
        mode.refresh_rate <= 61) {
        impl.vsyncPaces = true;
    }
    impl.audio = SdlAudioDevice::Open(Audio::Mixer());
    impl.screen = impl.Measure();
    impl.start = SDL_GetPerformanceCounter();
    impl.nextFrame = impl.start;
    // SDL starts with text entry on; the game turns it on only while a text field has focus.
    SDL_StopTextInput();
    return platform;
}

SdlPlatform::~SdlPlatform() {
    if (!impl_)
        return;
    // Audio goes first so its thread stops pulling from the mixer; the drawer goes before the
    // renderer that owns its textures, and the renderer before its window.
    impl_->audio.reset();
    impl_->drawer.reset();
    if (impl_->renderer != nullptr)
        SDL_DestroyRenderer(impl_->renderer);
    if (impl_->window != nullptr)
        SDL_DestroyWindow(impl_->window);
    // The window owns SDL: a full shutdown also releases the helpers SDL loaded (D-Bus, IME).
    SDL_Quit();
}

ScreenInfo SdlPlatform::Screen() const {
    return impl_->screen;
}

void SdlPlatform::Poll(PlatformEvents& events) {
    Impl& impl = *impl_;
    SDL_Event event;
    auto toPixels = [&impl](float x, float y) { return impl.ToPixels(x, y); };
    while (SDL_PollEvent(&event) != 0) {
        if (TranslatePointerEvent(event, impl.activeFinger, impl.screen, toPixels, events))
            continue;
        switch (event.type) {
            case SDL_QUIT:
                events.quitRequested = true;
                break;
            case SDL_TEXTINPUT:
                if (impl.textInput)
                    events.text += event.text.text;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Auto-repeat is dropped, so a held key reports one press and one release.
                if (event.key.repeat != 0)
                    break;
                const bool down = event.type == SDL_KEYDOWN;
                std::optional<Key> key = MapKey(event.key.keysym, impl.textInput);
                if (!key)
                    break;
                events.keys.push_back(KeyEvent{*key, down});
                // Acts on the press alone; reacting to the release as well would undo the switch.
                // The game still receives the key event.
                if (down && *key == Key::ToggleOrientation)
                    ToggleOrientation();
                if (down && *key == Key::FullScreen)
                    SetFullScreen(!impl.fullScreen);
                break;
            }
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED:
                        events.paused = true;
                        if (impl.audio)
                            impl.audio->SetPaused(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        events.paused = false;
                        if (impl.audio)
                            impl.audio->SetPaused(false);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        events.focused = true;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        events.focused = false;
                        break;
                    default:
                        break;
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                events.paused = true;
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                events.paused = false;
                break;
            default:
                break;
        }
    }
    // Sizes are compared after all events: a drag-resize sends many, the game needs the last.
    ScreenInfo now = impl.Measure();
    // An empty measurement is ignored, so the last usable size stays in screen and ToPixels keeps
    // a sensible scale.
    if (now.width > 0 && now.height > 0 && now != impl.screen) {
        impl.screen = now;
        events.screenChanged = now;
    }
}

void SdlPlatform::Present(const DrawList& frame) {
    impl_->lastFrame = frame;
    impl_->drawer->Draw(frame);
    SDL_RenderPresent(impl_->renderer);
}

double SdlPlatform::Now() const {
    return static_cast<double>(SDL_GetPerformanceCounter() - impl_->start) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlPlatform::WaitForNextFrame() {
    Impl& impl = *impl_;
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const auto step = static_cast<Uint64>(kFrameSeconds * static_cast<double>(frequency));
    // Adding to the schedule instead of to now keeps errors from piling up: after a frame that
    // ends 3 ms late the next wait is 3 ms shorter.
    impl.nextFrame += step;
    Uint64 now = SDL_GetPerformanceCounter();
    if (impl.vsyncPaces) {
        impl.nextFrame = now;
        return;
    }
    // After a long stall (a breakpoint, a dragged window) start counting again from now rather
    // than racing through the missed frames.
    if (now > impl.nextFrame + 4 * step)
        impl.nextFrame = now;
    // With 12.5 ms left this sleeps 11 ms and then checks again, as SDL_Delay may overshoot or
    // leave a remainder. At 2 ms or less it spins. A frame already late skips the loop.
    while (now < impl.nextFrame) {
        const double left =
            static_cast<double>(impl.nextFrame - now) / static_cast<double>(frequency);
        // Sleep most of the wait, spin the last millisecond for an even frame rate.
        if (left > 0.002)
            SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000));
        now = SDL_GetPerformanceCounter();
    }
}

void SdlPlatform::RunLoop(const std::function<bool()>& frame) {
    while (frame())
        WaitForNextFrame();
}

void SdlPlatform::RequestWindowSize(int width, int height) {
    if (width <= 0 || height <= 0)
        return;
    // A full-screen window follows the display's size, so it has to leave that mode before the new
    // size can show.
    if (impl_->fullScreen)
        SetFullScreen(false);
    // In window points; a later Poll measures the resulting pixels and reports the change.
    SDL_SetWindowSize(impl_->window, width, height);
    SDL_SetWindowPosition(impl_->window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void SdlPlatform::SetTextInput(bool on) {
    // The flag does two jobs in Poll: it lets typed text through and makes MapKey treat plain
    // letters as Key::Other.
    impl_->textInput = on;
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

void SdlPlatform::SetFullScreen(bool on) {
    if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
        // Updated on success alone, so the F11 toggle works from the mode the window is really in.
        impl_->fullScreen = on;
    } else {
        Log::Warning(std::string("Window: cannot switch full screen: ") + SDL_GetError());
    }
}

void SdlPlatform::ToggleOrientation() {
    int width = 0, height = 0;
    SDL_GetWindowSize(impl_->window, &width, &height);
    // A 480x800 window is asked to become 800x480; going through RequestWindowSize also leaves
    // full screen and centres the window.
    RequestWindowSize(height, width);
}

}  // namespace engine::backend

namespace engine::backend {

bool SdlPlatform::SaveScreenshot(const std::string& path) {
    Impl& impl = *impl_;
    // After SDL_RenderPresent the back buffer's contents are undefined, so the frame is drawn
    // again before reading. It is not presented, and it uses the textures as the store holds them
    // now.
    impl.drawer->Draw(impl.lastFrame);
    ImageData image;
    SDL_GetRendererOutputSize(impl.renderer, &image.width, &image.height);
    image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    if (SDL_RenderReadPixels(impl.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(),
                             image.width * 4) != 0) {
        Log::Error(std::string("Window: cannot read the frame back: ") + SDL_GetError());
        return false;
    }
    return Image::SavePng(path, image);
}

}  // namespace engine::backend
