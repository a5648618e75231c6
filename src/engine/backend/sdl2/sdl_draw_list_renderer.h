#pragma once
// Draws a DrawList with an SDL_Renderer, shared by the window and the headless backend so a
// headless screenshot shows what a player would see.
//
// Quads go to SDL_RenderGeometry as two triangles each, batched while the texture and the clip
// stay the same. Textures are uploaded from the TextureStore on first use and again whenever
// their version changes; uploads of textures that left the store are released each frame.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "engine/draw_list.h"

namespace engine::backend {

class SdlDrawListRenderer {
  public:
    explicit SdlDrawListRenderer(SDL_Renderer* renderer);
    ~SdlDrawListRenderer();
    SdlDrawListRenderer(const SdlDrawListRenderer&) = delete;
    SdlDrawListRenderer& operator=(const SdlDrawListRenderer&) = delete;

    // Clears to the list's colour and draws every quad in order (no present).
    void Draw(const DrawList& list);
    [[nodiscard]] std::size_t UploadCount() const { return uploads_; }

  private:
    struct Uploaded {
        SDL_Texture* texture = nullptr;
        std::uint64_t version = 0;
        int width = 0, height = 0;
    };
    [[nodiscard]] SDL_Texture* TextureFor(TextureId id);
    void ReleaseForgottenTextures();
    void FlushBatch();

    SDL_Renderer* renderer_;
    std::unordered_map<TextureId, Uploaded> textures_;
    std::size_t uploads_ = 0;

    // The batch being collected.
    SDL_Texture* batchTexture_ = nullptr;
    bool batchClipped_ = false;
    ScreenRect batchClip_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine::backend
