#pragma once
// A picture being painted: premultiplied float RGBA pixels, filled through coverage masks.
//
//   Fill            paints a path with a colour or a per-pixel paint
//   Paint           paints every pixel (backgrounds)
//   Draw            composites another canvas on top
//   Resampled       the picture at another size (area average, for previews and mock-ups)
//   ToRgba8         straight-alpha bytes for a PNG
#include <cstdint>
#include <functional>
#include <vector>

#include "tools/theme_generator/colour.h"
#include "tools/theme_generator/geometry.h"
#include "tools/theme_generator/path.h"

namespace Morvik::Spider::Tools::Themes {

// The colour at the centre of pixel (x + 0.5, y + 0.5), straight alpha.
using PaintFunction = std::function<Colour(double x, double y)>;

class Canvas {
  public:
    Canvas(int width, int height, Colour fill = {0, 0, 0, 0});

    [[nodiscard]] int Width() const { return width_; }
    [[nodiscard]] int Height() const { return height_; }

    void Fill(const Path& path, const Colour& colour, const Affine& transform = {});
    void Fill(const Path& path, const PaintFunction& paint, const Affine& transform = {});
    void Paint(const PaintFunction& paint);
    // Composites `source` with its top left at (x, y), scaled in opacity.
    void Draw(const Canvas& source, int x, int y, float opacity = 1.0f);

    [[nodiscard]] Canvas Resampled(int width, int height) const;
    [[nodiscard]] Canvas Cropped(int x, int y, int width, int height) const;
    [[nodiscard]] std::vector<std::uint8_t> ToRgba8() const;
    // Straight-alpha colour of one pixel.
    [[nodiscard]] Colour At(int x, int y) const;

  private:
    void Blend(std::size_t index, const Colour& colour, float coverage);

    int width_;
    int height_;
    std::vector<float> pixels_;  // premultiplied r, g, b, a
};

}  // namespace Morvik::Spider::Tools::Themes
