#pragma once
// BundleFile: our asset bundle container, a list of named assets of four kinds in one file.
// The byte layout is documented in src/assets/README.md. Parsing checks the magic, the bounds of
// every entry and the container's own checksum, so a cut-off or damaged file is refused as a
// whole (with a reason) instead of giving half a theme.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Morvik::Spider::Assets {

enum class BundleAssetKind : std::uint8_t {
    Picture = 1,     // PNG or JPEG bytes: a sprite of the whole picture, or an atlas's texture
    AtlasTable = 2,  // JSON table of named rectangles (engine/texture_store.h format)
    Text = 3,        // UTF-8 text
    Bytes = 4,       // anything else
};

struct BundleAsset {
    std::string name;
    BundleAssetKind kind = BundleAssetKind::Bytes;
    std::vector<std::uint8_t> data;
};

class BundleFile {
  public:
    static constexpr std::size_t kMaxEntries = 4096;
    static constexpr std::size_t kMaxNameBytes = 255;

    void Add(std::string name, BundleAssetKind kind, std::vector<std::uint8_t> data);
    [[nodiscard]] const std::vector<BundleAsset>& Assets() const { return assets_; }
    // The first asset with this name and kind, or null.
    [[nodiscard]] const BundleAsset* Find(const std::string& name, BundleAssetKind kind) const;
    // The first asset of this kind (a bundle of one background holds one picture).
    [[nodiscard]] const BundleAsset* First(BundleAssetKind kind) const;

    // The container bytes; the same assets in the same order always give the same bytes.
    [[nodiscard]] std::vector<std::uint8_t> Serialise() const;
    // Nothing when the bytes are not a whole, undamaged container; `error` says why.
    [[nodiscard]] static std::optional<BundleFile> Parse(std::span<const std::uint8_t> bytes,
                                                         std::string& error);

  private:
    std::vector<BundleAsset> assets_;
};

}  // namespace Morvik::Spider::Assets
