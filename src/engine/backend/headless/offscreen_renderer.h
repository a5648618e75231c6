#pragma once
// Drawing without a display: SDL's software renderer on an RGBA surface in memory. It needs no
// video driver and no window, so it works on a build machine; its output depends only on the
// draw list and the textures, so the same frame gives the same pixels on every run.
#include <memory>
#include <optional>

#include <SDL.h>

#include "engine/backend/sdl2/sdl_draw_list_renderer.h"
#include "engine/texture_store.h"

namespace engine::backend {

class OffscreenRenderer {
  public:
    // Nothing (with a log line) when SDL cannot make the surface or the renderer.
    [[nodiscard]] static std::unique_ptr<OffscreenRenderer> Create(int width, int height);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    void Draw(const DrawList& list);
    // The pixels of the last drawn frame, rows top down.
    [[nodiscard]] ImageData Capture() const;
    [[nodiscard]] int Width() const { return surface_->w; }
    [[nodiscard]] int Height() const { return surface_->h; }

  private:
    OffscreenRenderer() = default;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlDrawListRenderer> drawer_;
};

}  // namespace engine::backend
