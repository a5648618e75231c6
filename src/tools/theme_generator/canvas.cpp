/*
 * Holds a picture as floats whose colour is already multiplied by alpha, and changes it by
 * source-over compositing. Filling a path flattens it into polygons, lets a CoverageMask work out
 * how much of each pixel they cover, then hands the paint's colour and that coverage to Blend;
 * painting the whole picture uses Blend with full coverage. Layering, cropping and resampling work
 * on the stored floats directly, while At and ToRgba8 divide the alpha back out, so callers get
 * straight colours.
 */
#include "tools/theme_generator/canvas.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "tools/theme_generator/coverage_mask.h"

namespace Morvik::Spider::Tools::Themes {
namespace {

// Rounds to the nearest step: 0.5 becomes 127.5 and then 128. The clamp keeps sums slightly above
// 1 from wrapping round in the byte.
std::uint8_t ToByte(float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// Weights of source cells [0, sourceSize) for each target cell: the overlap of the target cell,
// mapped into source coordinates, with each source cell. Used for both axes of Resampled.
struct Span {
    int first;
    std::vector<float> weights;
};

// The weights of each span add up to 1. From 5 cells to 2 the ratio is 2.5: target 0 takes 0.4,
// 0.4 and 0.2 of cells 0 to 2, and target 1 takes 0.2, 0.4 and 0.4 of cells 2 to 4.
std::vector<Span> AreaSpans(int sourceSize, int targetSize) {
    std::vector<Span> spans(targetSize);
    const double ratio = static_cast<double>(sourceSize) / targetSize;
    for (int t = 0; t < targetSize; ++t) {
        const double begin = t * ratio;
        const double end = (t + 1) * ratio;
        Span& span = spans[t];
        span.first = static_cast<int>(std::floor(begin));
        // Rounding can push the last end slightly past sourceSize; the first test keeps the span
        // inside the source.
        for (int s = span.first; s < sourceSize && s < end; ++s) {
            const double overlap = std::min<double>(s + 1, end) - std::max<double>(s, begin);
            span.weights.push_back(static_cast<float>(overlap / ratio));
        }
    }
    return spans;
}

}  // namespace

Canvas::Canvas(int width, int height, Colour fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height * 4) {
    assert(width > 0 && height > 0);
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = fill.r * fill.a;
        pixels_[i + 1] = fill.g * fill.a;
        pixels_[i + 2] = fill.b * fill.a;
        pixels_[i + 3] = fill.a;
    }
}

// `index` is the position of the pixel's red float, so it must be a multiple of 4. White at
// coverage 0.5 over opaque black gives colour 0.5 and alpha 0.5 + 1 * 0.5 = 1.
void Canvas::Blend(std::size_t index, const Colour& colour, float coverage) {
    const float alpha = colour.a * coverage;
    if (alpha <= 0)
        return;
    const float keep = 1 - alpha;
    float* p = &pixels_[index];
    p[0] = colour.r * alpha + p[0] * keep;
    p[1] = colour.g * alpha + p[1] * keep;
    p[2] = colour.b * alpha + p[2] * keep;
    p[3] = alpha + p[3] * keep;
}

void Canvas::Fill(const Path& path, const Colour& colour, const Affine& transform) {
    Fill(
        path, [&colour](double, double) { return colour; }, transform);
}

// The transform moves the outline but not the paint, which is asked for colours in canvas
// coordinates.
void Canvas::Fill(const Path& path, const PaintFunction& paint, const Affine& transform) {
    const auto polygons = path.Flatten(transform);
    double minX = std::numeric_limits<double>::max(), minY = minX;
    double maxX = std::numeric_limits<double>::lowest(), maxY = maxX;
    for (const auto& polygon : polygons) {
        for (const Point& p : polygon) {
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
    }
    // Without a polygon the bounds still hold their extreme start values, which do not fit in an
    // int, so this return must come before the casts.
    if (polygons.empty())
        return;
    // Only the bounding box of the outline, clipped to the canvas, gets a mask.
    const int x0 = std::clamp(static_cast<int>(std::floor(minX)), 0, width_);
    const int y0 = std::clamp(static_cast<int>(std::floor(minY)), 0, height_);
    // x1 and y1 are exclusive. An outline ending at 10.0 gives 11, one spare column whose zero
    // coverage is skipped below.
    const int x1 = std::clamp(static_cast<int>(std::ceil(maxX)) + 1, 0, width_);
    const int y1 = std::clamp(static_cast<int>(std::ceil(maxY)) + 1, 0, height_);
    if (x1 <= x0 || y1 <= y0)
        return;
    CoverageMask mask(x0, y0, x1 - x0, y1 - y0);
    // All polygons go into one mask before Resolve, so an inner outline running the opposite way
    // cancels the outer one and leaves a hole.
    for (const auto& polygon : polygons)
        mask.AddPolygon(polygon);
    mask.Resolve();
    for (int y = 0; y < mask.Height(); ++y) {
        for (int x = 0; x < mask.Width(); ++x) {
            const float coverage = mask.At(x, y);
            if (coverage <= 0)
                continue;
            const int px = x0 + x;
            const int py = y0 + y;
            Blend((static_cast<std::size_t>(py) * width_ + px) * 4, paint(px + 0.5, py + 0.5),
                  coverage);
        }
    }
}

void Canvas::Paint(const PaintFunction& paint) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            Blend((static_cast<std::size_t>(y) * width_ + x) * 4, paint(x + 0.5, y + 0.5), 1.0f);
        }
    }
}

// Parts of the source that fall outside this canvas are skipped. Opacity scales all four
// premultiplied floats alike, so an opaque source at opacity 0.25 keeps 0.75 of what lies below.
void Canvas::Draw(const Canvas& source, int x, int y, float opacity) {
    for (int sy = 0; sy < source.height_; ++sy) {
        const int ty = y + sy;
        if (ty < 0 || ty >= height_)
            continue;
        for (int sx = 0; sx < source.width_; ++sx) {
            const int tx = x + sx;
            if (tx < 0 || tx >= width_)
                continue;
            const float* s =
                &source.pixels_[(static_cast<std::size_t>(sy) * source.width_ + sx) * 4];
            float* t = &pixels_[(static_cast<std::size_t>(ty) * width_ + tx) * 4];
            const float keep = 1 - s[3] * opacity;
            for (int c = 0; c < 4; ++c)
                t[c] = s[c] * opacity + t[c] * keep;
        }
    }
}

// Works in two passes, first across each row into `wide`, then down each column, so a pixel costs
// the sum of the two span lengths and not their product.
Canvas Canvas::Resampled(int width, int height) const {
    const auto columns = AreaSpans(width_, width);
    const auto rows = AreaSpans(height_, height);
    // Premultiplied pixels average correctly: transparent corners do not darken the edges.
    Canvas wide(width, height_);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width; ++x) {
            float sum[4] = {0, 0, 0, 0};
            const Span& span = columns[x];
            for (std::size_t i = 0; i < span.weights.size(); ++i) {
                const float* s =
                    &pixels_[(static_cast<std::size_t>(y) * width_ + span.first + i) * 4];
                for (int c = 0; c < 4; ++c)
                    sum[c] += s[c] * span.weights[i];
            }
            float* t = &wide.pixels_[(static_cast<std::size_t>(y) * width + x) * 4];
            for (int c = 0; c < 4; ++c)
                t[c] = sum[c];
        }
    }
    Canvas result(width, height);
    for (int y = 0; y < height; ++y) {
        const Span& span = rows[y];
        for (int x = 0; x < width; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (std::size_t i = 0; i < span.weights.size(); ++i) {
                const float* s =
                    &wide.pixels_[((span.first + i) * static_cast<std::size_t>(width) + x) * 4];
                for (int c = 0; c < 4; ++c)
                    sum[c] += s[c] * span.weights[i];
            }
            float* t = &result.pixels_[(static_cast<std::size_t>(y) * width + x) * 4];
            for (int c = 0; c < 4; ++c)
                t[c] = sum[c];
        }
    }
    return result;
}

// Pixel (x, y) lands at (0, 0). Where the rectangle reaches beyond this canvas, the result stays
// transparent.
Canvas Canvas::Cropped(int x, int y, int width, int height) const {
    Canvas result(width, height);
    result.Draw(*this, -x, -y);
    return result;
}

std::vector<std::uint8_t> Canvas::ToRgba8() const {
    std::vector<std::uint8_t> bytes(pixels_.size());
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        const float alpha = std::clamp(pixels_[i + 3], 0.0f, 1.0f);
        const std::uint8_t a = ToByte(alpha);
        if (a == 0) {
            // Fully transparent pixels carry no colour, so equal pictures give equal bytes.
            bytes[i] = bytes[i + 1] = bytes[i + 2] = bytes[i + 3] = 0;
            continue;
        }
        // Colour is divided by alpha before rounding: a stored red of 0.25 at alpha 0.5 is a
        // straight 0.5, written as 128. The test above has already turned away alphas too small to
        // divide by.
        for (int c = 0; c < 3; ++c)
            bytes[i + c] = ToByte(pixels_[i + c] / alpha);
        bytes[i + 3] = a;
    }
    return bytes;
}

Colour Canvas::At(int x, int y) const {
    assert(x >= 0 && x < width_ && y >= 0 && y < height_);
    const float* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    // A pixel with no alpha has no colour to recover, and dividing would give NaN.
    if (p[3] <= 0)
        return {0, 0, 0, 0};
    return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

}  // namespace Morvik::Spider::Tools::Themes
