#pragma once
// BundlePacker: packs the generated theme pictures into asset bundles and writes their
// manifest.
//
//   content/themes/<i>/background.png            -> bundle "bg/bg<i>"  (picture "bg<i>")
//   content/themes/<i>/cards.png + cards.json    -> bundle "card/<i>"  (atlas "<i>")
//
// Output under OUT: <sub>/<platform>/<bundle><ext> for every bundle, the manifest
// <sub>/<platform>/<platform><ext>, and the built-in manifest copy ab/<platform> (the manifest as
// the cache keeps it). Same pictures and mode, same bytes.
#include <string>

#include "assets/r2_asset_bundle.h"

namespace Morvik::Spider::Tools {

struct BundlePackerOptions {
    std::string themesFolder;
    std::string outFolder;
    Assets::R2_BundleMode mode = Assets::R2_BundleMode::UNC;
};

class BundlePacker {
  public:
    // False (with a log line naming the file) when a theme picture is missing or a file cannot
    // be written. Returns the number of themes packed through `themes`.
    [[nodiscard]] static bool Pack(const BundlePackerOptions& options, int& themes);
};

}  // namespace Morvik::Spider::Tools
