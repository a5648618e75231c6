#pragma once
// The engine without a window: a fixed time step, input from a script, a screen whose size,
// orientation and safe area a test sets, optional offscreen drawing to PNG and a recording
// sound device. The same game code runs on it as on the SDL2 window.
//
//   HeadlessOptions        screen, time step, drawing on or off
//   AtFrame / AtTime       scripted pointer and key events
//   Tap / Drag             common gestures as scripted events
//   SetScreen / Rotate     screen changes, reported by the next Poll
//   SetPaused / SetFocused / RequestQuit
//   SaveScreenshot         the last presented frame as a PNG (same input -> same bytes)
//   AudioDevice            what the mixer produced
//
// Frames: Poll, (the game's frame), Present, WaitForNextFrame. Frame 0 is the first one; Now()
// is Frame() times the time step. A frame ends at WaitForNextFrame, or at the next Poll when a
// loop presents without waiting (Engine::RunFrames), so both kinds of loop see the clock move.
// Events scripted for a frame are delivered by that frame's Poll; events scripted for a time by the
// first Poll at or after it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/headless/recording_audio_device.h"
#include "engine/platform.h"
#include "engine/texture_store.h"

namespace engine::backend {

class OffscreenRenderer;

struct HeadlessOptions {
    ScreenInfo screen;
    double timeStep = 1.0 / 60.0;
    bool draw = false;  // render each presented frame offscreen (needed for screenshots)
};

class HeadlessPlatform final : public IPlatform {
  public:
    explicit HeadlessPlatform(HeadlessOptions options = {});
    ~HeadlessPlatform() override;

    [[nodiscard]] ScreenInfo Screen() const override { return screen_; }
    void Poll(PlatformEvents& events) override;
    void Present(const DrawList& frame) override;
    [[nodiscard]] double Now() const override { return static_cast<double>(frame_) * timeStep_; }
    void WaitForNextFrame() override;
    // Behaves like a desktop window: the screen takes the new size (safe area = all of it).
    void RequestWindowSize(int width, int height) override;
    void SetFullScreen(bool on) override { fullScreen_ = on; }

    [[nodiscard]] int Frame() const { return frame_; }
    void SetTimeStep(double seconds);
    [[nodiscard]] double TimeStep() const { return timeStep_; }
    [[nodiscard]] bool IsFullScreen() const { return fullScreen_; }

    void AtFrame(int frame, PointerEvent event);
    void AtFrame(int frame, KeyEvent event);
    void AtTime(double seconds, PointerEvent event);
    void AtTime(double seconds, KeyEvent event);
    // Down at `frame`, up on the next frame.
    void Tap(int frame, Vec2 at);
    // Down at `frame`, `steps` evenly spaced moves on the following frames, up one frame later.
    void Drag(int frame, Vec2 from, Vec2 to, int steps);
    // A key pressed and released in one frame.
    void PressKey(int frame, Key key);
    // Characters typed at `frame` (delivered whether or not text entry is on, as a test wants).
    void TypeText(int frame, std::string text);
    [[nodiscard]] bool TextInputOn() const { return textInput_; }
    void SetTextInput(bool on) override { textInput_ = on; }
    [[nodiscard]] bool ScriptFinished() const { return script_.empty(); }

    void SetScreen(const ScreenInfo& screen);
    // Swaps width and height (and the safe area) when the screen is not already that way up.
    void Rotate(bool portrait);
    void SetPaused(bool paused) { pendingPaused_ = paused; }
    void SetFocused(bool focused) { pendingFocused_ = focused; }
    void RequestQuit() { quitRequested_ = true; }

    void SetDrawing(bool on);
    [[nodiscard]] const DrawList& LastFrame() const { return lastFrame_; }
    [[nodiscard]] int PresentCount() const { return presents_; }
    // The pixels of the last presented frame; nothing (with a log line) when drawing is off or
    // nothing was presented.
    [[nodiscard]] std::optional<ImageData> Screenshot() const;
    [[nodiscard]] bool SaveScreenshot(const std::string& path) const;

    [[nodiscard]] RecordingAudioDevice& AudioDevice() { return audio_; }

  private:
    struct Scripted {
        int frame = -1;      // -1: by time
        double seconds = 0;  // when frame is -1
        std::optional<PointerEvent> pointer;
        std::optional<KeyEvent> key;
        std::optional<std::string> text = std::nullopt;
        std::size_t order = 0;  // keeps same-frame events in the order they were scripted
    };
    void Add(Scripted event);
    [[nodiscard]] bool IsDue(const Scripted& event) const;
    void AdvanceFrame();

    ScreenInfo screen_;
    double timeStep_;
    int frame_ = 0;
    bool fullScreen_ = false;
    bool textInput_ = false;
    std::vector<Scripted> script_;
    std::size_t nextOrder_ = 0;
    std::optional<ScreenInfo> pendingScreen_;
    std::optional<bool> pendingPaused_;
    std::optional<bool> pendingFocused_;
    bool quitRequested_ = false;

    bool drawing_;
    std::unique_ptr<OffscreenRenderer> renderer_;
    DrawList lastFrame_;
    int presents_ = 0;
    bool presentedSinceWait_ = false;
    RecordingAudioDevice audio_;
};

}  // namespace engine::backend
