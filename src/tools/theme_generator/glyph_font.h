#pragma once
// Letters as outlines: a TrueType font read with stb_truetype, whose glyph contours become Paths
// so text is filled by the same anti-aliased rasteriser as the suit shapes.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/theme_generator/path.h"

namespace Morvik::Spider::Tools::Themes {

class GlyphFont {
  public:
    // Nothing, with an error line naming the file, when it cannot be read or is not a font.
    [[nodiscard]] static std::optional<GlyphFont> Load(const std::string& file);

    // The outline of `text` (ASCII) with the start of its baseline at (0, 0), `emPixels` tall
    // per em; `advance` receives the width the text takes up.
    [[nodiscard]] Path TextPath(const std::string& text, double emPixels,
                                double* advance = nullptr) const;

  private:
    struct Data;
    explicit GlyphFont(std::shared_ptr<const Data> data) : data_(std::move(data)) {}
    std::shared_ptr<const Data> data_;
};

}  // namespace Morvik::Spider::Tools::Themes
