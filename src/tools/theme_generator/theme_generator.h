#pragma once
// Renders one theme's pictures and writes them to the theme's folder:
//
//   cards.png + cards.json   the card atlas: faces "0".."51" by NumberID, "52" the back,
//                            "53" an empty foundation place, "54" the pile base, and with more
//                            than one back "55" onward, one sprite per back
//   background.png           the square table background (see BackgroundPainter)
//   preview.png              the themes dialog's icon; "preview_<k>.png" for back k >= 1
//
// PileMockup and FaceSheet show the atlas at phone size (cards 108 px wide) for review.
#include <optional>
#include <string>
#include <vector>

#include "tools/theme_generator/canvas.h"
#include "tools/theme_generator/card_painter.h"
#include "tools/theme_generator/theme_style.h"

namespace Morvik::Spider::Tools::Themes {

struct GeneratorOptions {
    std::string fontFolder = "/usr/share/fonts/truetype";
    int backgroundSize = 1920;
};

class ThemeGenerator {
  public:
    static constexpr int kBackSprite = 52;
    static constexpr int kFoundationSprite = 53;
    static constexpr int kPileSprite = 54;
    static constexpr int kFirstExtraBack = 55;
    static constexpr int kAtlasColumns = 10;
    // Transparent pixels around every sprite, so filtering at the edge of one sprite never
    // samples its neighbour.
    static constexpr int kGutter = 2;
    static constexpr int kPhoneCardWidth = 108;
    static constexpr int kPhoneCardHeight = 151;

    // Nothing, with an error line, when a font of the style cannot be loaded.
    [[nodiscard]] static std::optional<ThemeGenerator> Create(const ThemeStyle& style,
                                                              const GeneratorOptions& options);

    // Sprites by number.
    [[nodiscard]] std::vector<Canvas> Sprites() const;
    [[nodiscard]] Canvas Background() const;
    [[nodiscard]] Canvas Preview(const std::vector<Canvas>& sprites, const Canvas& background,
                                 std::size_t back) const;
    // A pile of ten face-up cards each covered but for 30 px, one of six face-down cards at
    // 12 px under four face-up ones, the pile base and a back, on the background at 1:1.
    [[nodiscard]] static Canvas PileMockup(const std::vector<Canvas>& sprites,
                                           const Canvas& background);
    // All 52 faces at phone size, a row per suit.
    [[nodiscard]] static Canvas FaceSheet(const std::vector<Canvas>& sprites,
                                          const Canvas& background);

    // Writes the theme's files into `folder` (created when missing); false, with an error line,
    // when a file cannot be written.
    [[nodiscard]] bool WriteTheme(const std::string& folder) const;
    // The same pictures, reviewed: "<prefix>_pile.png" and "<prefix>_faces.png".
    [[nodiscard]] bool WriteReview(const std::string& folder, const std::string& prefix) const;

    // Reads the theme list in `stylesFile` and writes theme i into "<outFolder>/<i>" (all themes,
    // or only `only` when it is 0 or more), with the review pictures in `reviewFolder` unless it
    // is empty. The whole list is read and every font loaded before the first file is written,
    // so a broken list or a missing font leaves the existing pictures as they were.
    [[nodiscard]] static bool GenerateAll(const std::string& stylesFile,
                                          const std::string& outFolder,
                                          const std::string& reviewFolder,
                                          const GeneratorOptions& options, int only = -1);

    // The atlas of the sprites and its description ({"sprites":[{"name","x","y","w","h",
    // "border"}]}).
    [[nodiscard]] static Canvas AtlasImage(const std::vector<Canvas>& sprites);
    [[nodiscard]] static std::string AtlasJson(const std::vector<Canvas>& sprites);

  private:
    ThemeGenerator(ThemeStyle style, GeneratorOptions options, CardPainter painter);

    ThemeStyle style_;
    GeneratorOptions options_;
    CardPainter painter_;
};

}  // namespace Morvik::Spider::Tools::Themes
