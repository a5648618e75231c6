#pragma once
// PNG files of canvases, written with stb_image_write (deterministic for equal pixels) and read
// back with stb_image for checks. Writing goes through a temporary file and a rename, so an
// interrupted run never leaves a half-written picture in place of a good one.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/theme_generator/canvas.h"

namespace Morvik::Spider::Tools::Themes {

struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows top to bottom
};

class PngFile {
  public:
    // `opaque` drops the alpha channel (backgrounds), which makes the file smaller.
    [[nodiscard]] static bool Write(const std::string& file, const Canvas& canvas,
                                    bool opaque = false);
    // Nothing, with an error line, when the file is missing or not a picture.
    [[nodiscard]] static std::optional<PngImage> Read(const std::string& file);
};

}  // namespace Morvik::Spider::Tools::Themes
