#pragma once
// The desktop window: SDL2 window and renderer (accelerated when there is one, otherwise SDL's
// software renderer), SDL events turned into PlatformEvents, 60 frames per second, and the
// sound card.
//
// Keys: Escape (and Android's back) -> Back, Ctrl+Z -> Undo, H -> Hint, Ctrl+N -> NewDeal,
// O -> ToggleOrientation, F11 -> FullScreen. The window acts on the last two itself (it swaps
// its width and height, or switches full screen) and still reports them so the game can follow.
// Mouse and touch are the one pointer, in drawable pixels (high-DPI aware).
#include <functional>
#include <memory>
#include <string>

#include "engine/backend/window_options.h"
#include "engine/platform.h"

namespace engine::backend {

class SdlPlatform final : public IPlatform {
  public:
    // Nothing (with a log line) when no window can be opened (no display, for instance).
    [[nodiscard]] static std::unique_ptr<SdlPlatform> Create(const WindowOptions& options);
    ~SdlPlatform() override;

    [[nodiscard]] ScreenInfo Screen() const override;
    void Poll(PlatformEvents& events) override;
    void Present(const DrawList& frame) override;
    [[nodiscard]] double Now() const override;
    void WaitForNextFrame() override;
    void RequestWindowSize(int width, int height) override;
    void SetFullScreen(bool on) override;
    void SetTextInput(bool on) override;
    // In a browser the page drives the frames and this does not return (see IPlatform).
    void RunLoop(const std::function<bool()>& frame) override;

    // Swaps the window between its portrait and landscape shapes.
    void ToggleOrientation();
    // Draws the last presented frame again into the back buffer and writes it as a PNG.
    [[nodiscard]] bool SaveScreenshot(const std::string& path);

  private:
    SdlPlatform();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::backend
