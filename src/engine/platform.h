#pragma once
// The backend interface: what the engine's frame loop needs from a window system.
//
//   ScreenInfo        size in pixels, safe area, pixel density
//   PointerEvent      the one pointer (mouse or touch): down, move, up
//   KeyEvent          keys the game uses (back/Escape and a few desktop shortcuts)
//                     and typed text while a text field has the focus
//   PlatformEvents    everything that happened since the last poll
//   IPlatform         poll events, present a frame, the clock
//
// Two implementations: the SDL2 window (engine/backend/sdl2) and the headless platform
// (engine/backend/headless) with a fixed time step, scripted input and offscreen drawing.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/draw_list.h"

namespace engine {

struct ScreenInfo {
    int width = 1080;
    int height = 1920;
    ScreenRect safeArea{0, 0, 1080, 1920};  // the part not covered by notches or bars
    float dpi = 160;
    friend bool operator==(const ScreenInfo&, const ScreenInfo&) = default;
};

struct PointerEvent {
    enum class Kind { Down, Move, Up };
    Kind kind = Kind::Down;
    Vec2 position;  // screen pixels, origin top left
};

// ToolsAdmin, ToolsCheat and ToolsNearWin are the developer shortcuts (F9, F10, W on the
// desktop); Backspace erases in a text field.
enum class Key {
    Back,
    Undo,
    Hint,
    NewDeal,
    ToggleOrientation,
    FullScreen,
    ToolsAdmin,
    ToolsCheat,
    ToolsNearWin,
    Backspace,
    Other
};

struct KeyEvent {
    Key key = Key::Other;
    bool down = true;
};

struct PlatformEvents {
    std::vector<PointerEvent> pointer;
    std::vector<KeyEvent> keys;
    std::string text;  // characters typed (UTF-8) while text entry is on
    std::optional<ScreenInfo> screenChanged;
    std::optional<bool> paused;   // true: the application went to the background
    std::optional<bool> focused;  // false: the window lost focus
    bool quitRequested = false;
};

class IPlatform {
  public:
    virtual ~IPlatform() = default;
    [[nodiscard]] virtual ScreenInfo Screen() const = 0;
    // Appends what happened since the last call.
    virtual void Poll(PlatformEvents& events) = 0;
    // Draws one frame.
    virtual void Present(const DrawList& frame) = 0;
    // Seconds since start; the headless platform advances it by a fixed step per frame.
    [[nodiscard]] virtual double Now() const = 0;
    // Waits until the next frame is due (the SDL2 window keeps 60 frames per second).
    virtual void WaitForNextFrame() = 0;
    // Asks for another window size (desktop only; ignored elsewhere).
    virtual void RequestWindowSize(int /*width*/, int /*height*/) {}
    virtual void SetFullScreen(bool /*on*/) {}
    // Text entry on or off: while on, typed characters arrive as `PlatformEvents::text` and
    // letter keys are not shortcuts.
    virtual void SetTextInput(bool /*on*/) {}
    // Runs frames until `frame` returns false, waiting for each next one. In a browser the page
    // drives the frames: the loop is handed to it and this call does not return. The callers'
    // objects stay valid (on the stack too) for as long as the page lives; their destructors
    // never run, so nothing may wait for them to save.
    virtual void RunLoop(const std::function<bool()>& frame) {
        while (frame())
            WaitForNextFrame();
    }
};

}  // namespace engine
