/*
 * Builds one picture bundle and one card bundle per numbered theme folder, then a manifest
 * describing them all. Pack drives the work: ReadFile loads a theme's files, the local add
 * serialises a bundle, records its hash and size in a table, and hands the bytes to
 * WriteTransport, which scrambles and compresses as the bundle mode asks before writing. The
 * manifest comes last because it is generated from the finished table. The first failure ends the
 * run, and files already written stay in the output folder.
 */
#include "tools/bundle_packer/bundle_packer.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "assets/bundle_codec.h"
#include "assets/bundle_file.h"
#include "assets/r2_asset_bundle_manifest.h"
#include "engine/log.h"

namespace Morvik::Spider::Tools {

using namespace Morvik::Spider::Assets;
namespace fs = std::filesystem;

namespace {

bool ReadFile(const std::string& path, std::vector<std::uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Log::Error("bundle packer: cannot read " + path);
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out)
        engine::Log::Error("bundle packer: cannot write " + path);
    return static_cast<bool>(out);
}

// The bundle in its transport form: scrambled with its name, then recompressed, as the mode asks.
bool WriteTransport(const std::string& outFolder, const std::string& name,
                    std::vector<std::uint8_t> bytes) {
    const std::string path = R2_AssetBundle::BundleAddress(outFolder + "/", name);
    if (R2_AssetBundle::Scrambled())
        BundleCodec::Crypt(bytes, name);
    // Without recompression the bytes go straight to their final path; otherwise they pass through
    // a temporary ".plain" file, because Compress works from one path to another.
    if (!R2_AssetBundle::Recompressed())
        return WriteFile(path, bytes);
    const std::string plain = path + ".plain";
    if (!WriteFile(plain, bytes))
        return false;
    std::string error;
    const bool ok = BundleCodec::Compress(plain, path, error);
    std::error_code ec;
    // Removed whether or not compression succeeded, and a failed removal is ignored so that the
    // result stays that of Compress.
    fs::remove(plain, ec);
    if (!ok)
        engine::Log::Error("bundle packer: " + error);
    return ok;
}

}  // namespace

bool BundlePacker::Pack(const BundlePackerOptions& options, int& themes) {
    // The mode is shared state that WriteTransport queries, so it must be set before the first
    // bundle is written.
    R2_AssetBundle::SetMode(options.mode);
    themes = 0;
    std::map<std::string, R2_BundleEntry> table;
    auto add = [&](const std::string& name, const BundleFile& bundle) {
        const auto bytes = bundle.Serialise();
        // Hash and size describe the serialised bytes before scrambling and compression, not the
        // file on disk.
        table[name] = {Hash128::Of(bytes), bytes.size(), {}};
        return WriteTransport(options.outFolder, name, bytes);
    };
    // Counts up from 0 and stops at the first missing number: with folders 0, 1 and 3, two themes
    // are packed and 3 is never looked at.
    for (int i = 0; fs::is_directory(options.themesFolder + "/" + std::to_string(i)); ++i) {
        const std::string folder = options.themesFolder + "/" + std::to_string(i) + "/";
        const std::string number = std::to_string(i);
        std::vector<std::uint8_t> background, cards, atlasTable;
        if (!ReadFile(folder + "background.png", background) ||
            !ReadFile(folder + "cards.png", cards) || !ReadFile(folder + "cards.json", atlasTable))
            return false;
        BundleFile bg;
        bg.Add("bg" + number, BundleAssetKind::Picture, std::move(background));
        BundleFile card;
        card.Add(number, BundleAssetKind::Picture, std::move(cards));
        card.Add(number, BundleAssetKind::AtlasTable, std::move(atlasTable));
        if (!add("bg/bg" + number, bg) || !add("card/" + number, card))
            return false;
        ++themes;
    }
    if (themes == 0) {
        engine::Log::Error("bundle packer: no theme folders (0, 1, ...) in " +
                           options.themesFolder);
        return false;
    }
    BundleFile manifest;
    const std::string text = R2_AssetBundleManifest::Describe(table);
    manifest.Add(R2_AssetBundleManifest::kManifestAssetName, BundleAssetKind::Text,
                 std::vector<std::uint8_t>(text.begin(), text.end()));
    const std::string name = R2_AssetBundle::PlatformName();
    // WriteTransport takes its bytes by value, so this buffer is still unscrambled afterwards and
    // the built-in copy below is scrambled once, not twice.
    auto bytes = manifest.Serialise();
    if (!WriteTransport(options.outFolder, name, bytes))
        return false;
    // The built-in copy is kept the way the cache keeps a manifest: scrambled, not compressed.
    if (R2_AssetBundle::Scrambled())
        BundleCodec::Crypt(bytes, name);
    return WriteFile(options.outFolder + "/ab/" + name, bytes);
}

}  // namespace Morvik::Spider::Tools
