/*
 * Wraps an SDL software renderer around a memory surface: Create builds surface, renderer and
 * drawer in that order, Draw paints a list into the surface, and Capture copies the pixels out.
 */
#include "engine/backend/headless/offscreen_renderer.h"

#include <cassert>

#include "engine/log.h"

namespace engine::backend {

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::Create(int width, int height) {
    assert(width > 0 && height > 0);
    // Owned from the start, so an early return runs the destructor, which copes with the parts not
    // yet made.
    std::unique_ptr<OffscreenRenderer> made(new OffscreenRenderer());
    made->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (made->surface_ == nullptr) {
        Log::Error(std::string("Offscreen renderer: no surface: ") + SDL_GetError());
        return nullptr;
    }
    made->renderer_ = SDL_CreateSoftwareRenderer(made->surface_);
    if (made->renderer_ == nullptr) {
        Log::Error(std::string("Offscreen renderer: no software renderer: ") + SDL_GetError());
        return nullptr;
    }
    made->drawer_ = std::make_unique<SdlDrawListRenderer>(made->renderer_);
    return made;
}

OffscreenRenderer::~OffscreenRenderer() {
    drawer_.reset();  // its textures belong to the renderer
    if (renderer_ != nullptr)
        SDL_DestroyRenderer(renderer_);
    if (surface_ != nullptr)
        SDL_FreeSurface(surface_);
}

void OffscreenRenderer::Draw(const DrawList& list) {
    drawer_->Draw(list);
    // SDL queues render commands; flushing carries them out so the surface holds the finished
    // frame.
    SDL_RenderFlush(renderer_);
}

ImageData OffscreenRenderer::Capture() const {
    ImageData image;
    image.width = surface_->w;
    image.height = surface_->h;
    // Four bytes per pixel with no row padding, matching the pitch passed below.
    image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(),
                         image.width * 4);
    return image;
}

}  // namespace engine::backend
