/*
 * Draws a white rounded square once, keeps its texture id in a static, and wraps it in a fresh
 * sprite on each call.
 */
#include "ui/ui_pictures.h"

#include <algorithm>
#include <cmath>

namespace Morvik::Spider::UI {

engine::Sprite RoundedPlateSprite() {
    constexpr int kSize = 64, kRadius = 18;
    static engine::TextureId texture = engine::kNoTexture;
    // The texture store outlives scenes, but a test may clear it; make the plate again then.
    if (texture == engine::kNoTexture || engine::TextureStore::Get(texture) == nullptr) {
        engine::ImageData image;
        image.width = image.height = kSize;
        image.rgba.resize(static_cast<std::size_t>(kSize * kSize * 4));
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                // Clamping to the inner square from 18 to 46 gives the nearest point the radius is
                // measured from. Inside it the distance is 0 and coverage 1; the corner pixel is
                // about 24.7 away, so 18 - 24.7 + 0.5 clamps to 0.
                const float cx = std::clamp(px, float(kRadius), float(kSize - kRadius));
                const float cy = std::clamp(py, float(kRadius), float(kSize - kRadius));
                const float coverage =
                    std::clamp(kRadius - std::hypot(px - cx, py - cy) + 0.5f, 0.0f, 1.0f);
                std::uint8_t* p = &image.rgba[static_cast<std::size_t>((y * kSize + x) * 4)];
                // Transparent pixels are white too, so filtering brings no dark fringe into the
                // edge.
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<std::uint8_t>(coverage * 255.0f);
            }
        }
        texture = engine::TextureStore::Create(std::move(image));
    }
    engine::Sprite sprite;
    sprite.texture = texture;
    sprite.rect = {0, 0, kSize, kSize};
    // A border of 20 keeps the whole curve in the corner slices and leaves 64 - 40 = 24 pixels to
    // stretch.
    for (int& border : sprite.border)
        border = kRadius + 2;
    sprite.name = "ui_plate";
    return sprite;
}

}  // namespace Morvik::Spider::UI
