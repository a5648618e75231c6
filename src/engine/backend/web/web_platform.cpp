// The window in a browser: SdlPlatform's interface built on SDL's emscripten driver.
//
// What differs from the desktop window:
//   - the page drives the frames (requestAnimationFrame through emscripten_set_main_loop), so
//     RunLoop hands the loop over and never returns (its callers' frames stay intact, their
//     destructors never run);
//   - the canvas follows the page: it is sized by CSS to the whole viewport and SDL gives it a
//     backing store of CSS size x device pixel ratio, so drawing is at device pixels; the safe
//     area comes from the page's env(safe-area-inset-*) values;
//   - the browser's back gesture (history "popstate") is the Back key: one history entry is kept
//     pushed so the gesture stays on the page;
//   - a hidden page (another tab, a locked phone) pauses the game and its sound and writes the
//     data folder back to IndexedDB;
//   - the sound device is opened at once, but browsers keep it silent until the first touch,
//     click or key, which resumes it (SDL's autoResumeAudioContext);
//   - window sizes, full screen and orientation swaps belong to the browser and are ignored.
// The data folder itself is mounted by web_data_folder.js before main runs.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <emscripten/stack.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "engine/audio.h"
#include "engine/backend/sdl2/sdl_audio_device.h"
#include "engine/backend/sdl2/sdl_draw_list_renderer.h"
#include "engine/backend/sdl2/sdl_platform.h"
#include "engine/backend/sdl2/sdl_pointer_events.h"
#include "engine/backend/web/web_data_folder_sync.h"
#include "engine/backend/web/web_scene_query.h"
#include "engine/image.h"
#include "engine/log.h"

namespace engine::backend {
namespace {

// Keeps one history entry above the page's own so the back gesture arrives here instead of
// leaving the page, and counts the gestures until the next poll.
EM_JS(void, WebInstallBackGesture, (), {
    if (Module.spiderBack)
        return;
    Module.spiderBack = {count : 0};
    try {
        history.pushState({spider : true}, "");
    } catch (e) {
        return;  // a sandboxed frame without history: Escape still works
    }
    window.addEventListener(
        "popstate", function() {
            Module.spiderBack.count++;
            history.pushState({spider : true}, "");
        });
});

EM_JS(int, WebTakeBackGestures, (), {
    if (!Module.spiderBack)
        return 0;
    var count = Module.spiderBack.count;
    Module.spiderBack.count = 0;
    return count;
});

// The page's safe-area insets in CSS pixels (notches, rounded corners, home bars), read from a
// probe element padded with env(safe-area-inset-*). Written into the four ints at `out`.
EM_JS(void, WebSafeAreaInsets, (int* out), {
    var probe = Module.spiderSafeProbe;
    if (!probe) {
        probe = document.createElement("div");
        probe.style.cssText = "position:fixed;visibility:hidden;pointer-events:none;" +
                              "padding:env(safe-area-inset-top) env(safe-area-inset-right) " +
                              "env(safe-area-inset-bottom) env(safe-area-inset-left)";
        document.body.appendChild(probe);
        Module.spiderSafeProbe = probe;
    }
    var style = getComputedStyle(probe);
    HEAP32[(out >> 2) + 0] = parseFloat(style.paddingTop) || 0;
    HEAP32[(out >> 2) + 1] = parseFloat(style.paddingRight) || 0;
    HEAP32[(out >> 2) + 2] = parseFloat(style.paddingBottom) || 0;
    HEAP32[(out >> 2) + 3] = parseFloat(style.paddingLeft) || 0;
});

// Figures the page and its tests read: when the first frame was shown, when each frame began
// (performance.now() time) and how long its work took.
EM_JS(void, WebRecordFrame, (double workMs, double nowMs), {
    var s = Module.spiderFrames ||
            (Module.spiderFrames =
                 {count : 0, firstFrameAt : 0, workMs : [], intervals : [], startedAt : []});
    if (s.count == 0) {
        s.firstFrameAt = performance.now();
        if (Module.onFirstFrame)
            Module.onFirstFrame();
    } else {
        s.intervals.push(nowMs - s.lastAt);
    }
    s.lastAt = nowMs;
    s.count++;
    s.workMs.push(workMs);
    s.startedAt.push(nowMs);
    // Keep about the last minute only.
    if (s.workMs.length > 4000) {
        s.workMs.splice(0, 1000);
        s.intervals.splice(0, 1000);
        s.startedAt.splice(0, 1000);
    }
});

std::optional<Key> MapKey(const SDL_Keysym& key) {
    const bool control = (key.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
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
        default:
            return Key::Other;
    }
}

// Handing the loop to the page unwinds main by throwing through every caller of RunLoop; on
// the way the exception-handling wrappers put the stack pointer back up, so the callers' frames
// (the engine and the game may well live there) would be reused by the next call into the
// program. Once main has returned to the page, the stack pointer is set below those frames for
// good, so they stay as they were for as long as the page lives.
EM_JS(void, WebKeepStackBelow, (uintptr_t stackPointer),
      { addOnPostRun(function() { stackRestore(stackPointer); }); });

// The loop the page drives; one per page.
std::function<bool()>& PageLoop() {
    static std::function<bool()> loop;
    return loop;
}

// A hidden page gets no more animation frames: a reload or a closed tab hides the page and
// then unloads it. So when the page is hidden (or left: "pagehide", which a reload may send
// without a visibility change) one frame runs at once, in which the game hears the pause and
// saves, and the data folder is written back at the end of that frame.
EM_JS(void, WebRunFrameWhenHidden, (), {
    if (Module.spiderHideFrame)
        return;
    Module.spiderHideFrame = true;
    document.addEventListener(
        "visibilitychange", function() {
            if (document.visibilityState == "hidden")
                _spider_web_frame_now();
        });
    window.addEventListener(
        "pagehide", function() { _spider_web_frame_now(); });
    // Back from the browser's page cache: the game goes on.
    window.addEventListener(
        "pageshow", function(event) {
            if (event.persisted)
                _spider_web_page_shown();
        });
});

// Set by the page's hide and show handlers, read by the next poll.
bool& HiddenByPage() {
    static bool hidden = false;
    return hidden;
}
bool& ShownByPage() {
    static bool shown = false;
    return shown;
}

void PageFrame();

}  // namespace
}  // namespace engine::backend

extern "C" EMSCRIPTEN_KEEPALIVE void spider_web_frame_now() {
    if (!engine::backend::PageLoop() || engine::backend::HiddenByPage())
        return;  // no game running, or it has heard of the hiding already
    engine::backend::HiddenByPage() = true;
    engine::backend::PageFrame();
}

extern "C" EMSCRIPTEN_KEEPALIVE void spider_web_page_shown() {
    engine::backend::ShownByPage() = true;
}

namespace engine::backend {
namespace {

void PageFrame() {
    const double start = emscripten_get_now();
    const bool more = PageLoop()();
    WebRecordFrame(emscripten_get_now() - start, start);
    if (!more) {
        PageLoop() = nullptr;
        emscripten_cancel_main_loop();
        Log::Info("Window: the game has quit");
    }
}

}  // namespace

struct SdlPlatform::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlDrawListRenderer> drawer;
    std::unique_ptr<SdlAudioDevice> audio;
    double start = 0;
    ScreenInfo screen;
    std::optional<SDL_FingerID> activeFinger;
    DrawList lastFrame;
    bool writeBackAfterFrame = false;
    bool pausedByPage = false;  // paused through the page's hide handler

    ScreenInfo Measure() const {
        ScreenInfo info;
        SDL_GetRendererOutputSize(renderer, &info.width, &info.height);
        const double ratio = std::max(1.0, emscripten_get_device_pixel_ratio());
        int insets[4] = {0, 0, 0, 0};
        WebSafeAreaInsets(insets);
        const auto px = [ratio](int css) { return static_cast<int>(std::lround(css * ratio)); };
        info.safeArea = {px(insets[3]), px(insets[0]),
                         std::max(0, info.width - px(insets[3]) - px(insets[1])),
                         std::max(0, info.height - px(insets[0]) - px(insets[2]))};
        // CSS pixels are 1/96 inch by definition; phones report their real density through
        // the device pixel ratio.
        info.dpi = static_cast<float>(96.0 * ratio);
        return info;
    }
    Vec2 ToPixels(float x, float y) const {
        int windowW = 1, windowH = 1;
        SDL_GetWindowSize(window, &windowW, &windowH);
        return {x * static_cast<float>(screen.width) / static_cast<float>(std::max(1, windowW)),
                y * static_cast<float>(screen.height) / static_cast<float>(std::max(1, windowH))};
    }
};

SdlPlatform::SdlPlatform() : impl_(std::make_unique<Impl>()) {}

std::unique_ptr<SdlPlatform> SdlPlatform::Create(const WindowOptions& options) {
    // Keys the page needs (reload, zoom, developer tools) stay with the browser.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER | SDL_INIT_AUDIO) != 0) {
        Log::Error(std::string("Window: cannot start SDL: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlPlatform> platform(new SdlPlatform());
    Impl& impl = *platform->impl_;
    // The size asked for only matters until the page's CSS takes over at the first resize.
    impl.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_UNDEFINED,
                                   SDL_WINDOWPOS_UNDEFINED, options.width, options.height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (impl.window == nullptr) {
        Log::Error(std::string("Window: cannot use the page's canvas: ") + SDL_GetError());
        return nullptr;
    }
    // Vertical sync keeps the page on requestAnimationFrame; without it SDL would switch the
    // loop to a busy setTimeout(0).
    impl.renderer =
        SDL_CreateRenderer(impl.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (impl.renderer == nullptr) {
        Log::Error(std::string("Window: no WebGL renderer: ") + SDL_GetError());
        return nullptr;
    }
    impl.drawer = std::make_unique<SdlDrawListRenderer>(impl.renderer);
    impl.audio = SdlAudioDevice::Open(Audio::Mixer());
    WebInstallBackGesture();
    web::InstallDataFolderSync();
    WebRunFrameWhenHidden();
    web::InstallSceneQueries();
    impl.screen = impl.Measure();
    impl.start = emscripten_get_now();
    return platform;
}

SdlPlatform::~SdlPlatform() {
    if (!impl_)
        return;
    impl_->audio.reset();
    impl_->drawer.reset();
    if (impl_->renderer != nullptr)
        SDL_DestroyRenderer(impl_->renderer);
    if (impl_->window != nullptr)
        SDL_DestroyWindow(impl_->window);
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
                // The page is being closed or reloaded: what the game saves on hearing it is
                // written back at the end of this frame.
                impl.writeBackAfterFrame = true;
                events.quitRequested = true;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (event.key.repeat != 0)
                    break;
                std::optional<Key> key = MapKey(event.key.keysym);
                if (key)
                    events.keys.push_back(KeyEvent{*key, event.type == SDL_KEYDOWN});
                break;
            }
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_HIDDEN:
                        events.paused = true;
                        if (impl.audio)
                            impl.audio->SetPaused(true);
                        impl.writeBackAfterFrame = true;  // after the game saved on the pause
                        break;
                    case SDL_WINDOWEVENT_SHOWN:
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
            default:
                break;
        }
    }
    // The page's own hide and show (see WebRunFrameWhenHidden) count like SDL's.
    if (HiddenByPage() && !impl.pausedByPage) {
        impl.pausedByPage = true;
        events.paused = true;
        if (impl.audio)
            impl.audio->SetPaused(true);
        impl.writeBackAfterFrame = true;
    }
    if (ShownByPage() || (events.paused && !*events.paused)) {
        ShownByPage() = false;
        HiddenByPage() = false;
        if (impl.pausedByPage) {
            impl.pausedByPage = false;
            events.paused = false;
            if (impl.audio)
                impl.audio->SetPaused(false);
        }
    }
    for (int back = WebTakeBackGestures(); back > 0; --back) {
        events.keys.push_back(KeyEvent{Key::Back, true});
        events.keys.push_back(KeyEvent{Key::Back, false});
    }
    // Sizes are compared after all events: a rotation or a resize sends several.
    ScreenInfo now = impl.Measure();
    if (now.width > 0 && now.height > 0 && now != impl.screen) {
        impl.screen = now;
        events.screenChanged = now;
    }
}

void SdlPlatform::Present(const DrawList& frame) {
    impl_->lastFrame = frame;
    impl_->drawer->Draw(frame);
    SDL_RenderPresent(impl_->renderer);
    if (impl_->writeBackAfterFrame) {
        impl_->writeBackAfterFrame = false;
        web::SyncDataFolderNow();
    }
}

double SdlPlatform::Now() const {
    return (emscripten_get_now() - impl_->start) / 1000.0;
}

void SdlPlatform::WaitForNextFrame() {
    // The page calls the next frame when the display is ready for it.
}

void SdlPlatform::RunLoop(const std::function<bool()>& frame) {
    PageLoop() = frame;
    WebKeepStackBelow(emscripten_stack_get_current());
    // 0 frames per second: one frame per display refresh (requestAnimationFrame). With true
    // the call unwinds to the browser and never returns.
    emscripten_set_main_loop(PageFrame, 0, true);
}

void SdlPlatform::RequestWindowSize(int /*width*/, int /*height*/) {
    // The page's shape is the browser's; the game follows it through screen changes.
}

void SdlPlatform::SetFullScreen(bool /*on*/) {
    // Browsers grant full screen only from inside a user gesture's handler, which a game frame
    // is not; the page offers it instead.
}

void SdlPlatform::ToggleOrientation() {}

void SdlPlatform::SetTextInput(bool /*on*/) {
    // The page has no text fields to type into (they belong to the desktop's developer panels);
    // keys keep their game meanings.
}

bool SdlPlatform::SaveScreenshot(const std::string& path) {
    Impl& impl = *impl_;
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
