/*
 * Turns a draw list into SDL geometry calls. Draw first drops textures the store has forgotten,
 * then walks the quads in order, asks TextureFor for an up-to-date texture and gathers vertices
 * until the texture or clip changes, when FlushBatch sends them. Order is kept because later quads
 * paint over earlier ones, so textures A, A, B, A make three batches.
 */
#include "engine/backend/sdl2/sdl_draw_list_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/texture_store.h"

namespace engine::backend {
namespace {

Uint8 ToByte(float channel) {
    // Clamping keeps out-of-range channels from wrapping in the byte; 0.5 gives 127.5, which
    // rounds to 128.
    return static_cast<Uint8>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

SDL_Color ToSdl(const Color& c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

}  // namespace

SdlDrawListRenderer::SdlDrawListRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Has to run while the SDL renderer still exists, since the textures belong to it.
SdlDrawListRenderer::~SdlDrawListRenderer() {
    for (auto& [id, uploaded] : textures_)
        SDL_DestroyTexture(uploaded.texture);
}

SDL_Texture* SdlDrawListRenderer::TextureFor(TextureId id) {
    if (id == kNoTexture)
        return nullptr;
    const ImageData* image = TextureStore::Get(id);
    if (image == nullptr || image->width == 0 || image->height == 0)
        return nullptr;
    const std::uint64_t version = TextureStore::Version(id);
    Uploaded& uploaded = textures_[id];
    if (uploaded.texture != nullptr && uploaded.version == version)
        return uploaded.texture;

    // A texture's size is fixed, so a resized image needs a new one; a same-sized change reuses
    // the texture and just replaces its pixels.
    if (uploaded.texture != nullptr &&
        (uploaded.width != image->width || uploaded.height != image->height)) {
        SDL_DestroyTexture(uploaded.texture);
        uploaded.texture = nullptr;
    }
    if (uploaded.texture == nullptr) {
        uploaded.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                             SDL_TEXTUREACCESS_STATIC, image->width, image->height);
        if (uploaded.texture == nullptr) {
            Log::Error(std::string("Renderer: cannot create a texture: ") + SDL_GetError());
            // Drops the empty entry, so the next request tries again; the reference uploaded is
            // dangling from here on.
            textures_.erase(id);
            return nullptr;
        }
        SDL_SetTextureBlendMode(uploaded.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(uploaded.texture, SDL_ScaleModeLinear);
        uploaded.width = image->width;
        uploaded.height = image->height;
    }
    SDL_UpdateTexture(uploaded.texture, nullptr, image->rgba.data(), image->width * 4);
    uploaded.version = version;
    ++uploads_;
    return uploaded.texture;
}

void SdlDrawListRenderer::ReleaseForgottenTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (TextureStore::Get(it->first) == nullptr) {
            SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlDrawListRenderer::FlushBatch() {
    if (indices_.empty())
        return;
    if (batchClipped_) {
        SDL_Rect clip{batchClip_.x, batchClip_.y, batchClip_.w, batchClip_.h};
        SDL_RenderSetClipRect(renderer_, &clip);
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
    SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(),
                       static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    vertices_.clear();
    indices_.clear();
}

void SdlDrawListRenderer::Draw(const DrawList& list) {
    ReleaseForgottenTextures();
    SDL_RenderSetClipRect(renderer_, nullptr);
    const SDL_Color clear = ToSdl(list.clearColor);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);

    for (const DrawQuad& quad : list.quads) {
        // An empty clip hides the quad; SDL would treat a zero-sized clip as no clip at all.
        if (quad.clipped && (quad.clip.w <= 0 || quad.clip.h <= 0))
            continue;
        SDL_Texture* texture = TextureFor(quad.texture);
        // TextureFor returns null for both cases: a quad meant to be plain is drawn in its vertex
        // colours, one whose image is missing is skipped.
        if (quad.texture != kNoTexture && texture == nullptr)
            continue;  // a picture gone missing
        const bool sameBatch = texture == batchTexture_ && quad.clipped == batchClipped_ &&
                               (!quad.clipped || quad.clip == batchClip_);
        if (!sameBatch) {
            // The gathered quads must go out with the old texture and clip before these are
            // replaced.
            FlushBatch();
            batchTexture_ = texture;
            batchClipped_ = quad.clipped;
            batchClip_ = quad.clip;
        }
        const int base = static_cast<int>(vertices_.size());
        for (const DrawVertex& corner : quad.corners) {
            vertices_.push_back(SDL_Vertex{{corner.position.x, corner.position.y},
                                           ToSdl(corner.color),
                                           {corner.uv.x, corner.uv.y}});
        }
        // Two triangles share the diagonal from corner 0 to corner 2; for the second quad in a
        // batch base is 4, giving 4, 5, 6 and 4, 6, 7.
        for (int index : {0, 1, 2, 0, 2, 3})
            indices_.push_back(base + index);
    }
    FlushBatch();
    // Not kept between frames, as the texture may be destroyed before the next Draw.
    batchTexture_ = nullptr;
    SDL_RenderSetClipRect(renderer_, nullptr);
}

}  // namespace engine::backend
