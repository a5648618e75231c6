#pragma once
// R2_AssetBundle: the routine that gets one bundle into memory, and the naming of bundle and
// cache files.
//
// Life of one bundle: its cache file (named by the manifest's hash) when there is one and it
// still hashes right; otherwise the bundle address (a local folder is read in place, a web
// download is written to the cache), through LZMA and unscrambling as the process-wide mode
// asks. Bytes are used only when they are within the size the manifest gives and their hash is
// the manifest's; a cache file that fails that check is deleted and fetched again.
#include <cstdint>
#include <memory>
#include <string>

#include "assets/bundle_file.h"
#include "assets/content_hash.h"
#include "assets/r2_fetch.h"
#include "assets/r2_routine.h"

namespace Morvik::Spider::Assets {

enum class R2_BundleMode : int {
    UNC = 1,
    LZ4 = 2,
    LZMA = 3,
    UNC_ENCRYPT = 9,
    LZ4_ENCRYPT = 10,
    LZMA_ENCRYPT = 11,
    UNC_RECOMPRESS = 17,
    LZ4_RECOMPRESS = 18,
    LZMA_RECOMPRESS = 19,
    UNC_ENCRYPT_RECOMPRESS = 25,
    LZ4_ENCRYPT_RECOMPRESS = 26,
    LZMA_ENCRYPT_RECOMPRESS = 27,
};

class R2_AssetBundle : public R2_Routine {
  public:
    // --- process-wide mode and naming ---
    [[nodiscard]] static R2_BundleMode Mode() { return mode_; }
    static void SetMode(R2_BundleMode mode) { mode_ = mode; }
    [[nodiscard]] static bool Scrambled() { return (static_cast<int>(mode_) & 8) != 0; }
    [[nodiscard]] static bool Recompressed() { return (static_cast<int>(mode_) & 16) != 0; }
    // "unc", "lz4" or "lzma" from the low three bits.
    [[nodiscard]] static std::string SubFolder();
    [[nodiscard]] static std::string TransportExtension();  // ".z", ".c", ".r" or ""
    [[nodiscard]] static std::string CacheExtension();      // ".c" or ""
    // The platform part of bundle addresses ("Linux" on the desktop builds).
    [[nodiscard]] static const std::string& PlatformName();
    // base + sub-folder + "/" + platform + "/" + name + transport extension + suffix.
    [[nodiscard]] static std::string BundleAddress(const std::string& basePath,
                                                   const std::string& bundleName,
                                                   const std::string& suffix = {});
    // The cache folder under the persistent data folder (created), ending with "/".
    [[nodiscard]] static std::string CacheFolder();
    [[nodiscard]] static std::string CachePath(const Hash128& hash);
    [[nodiscard]] static bool HasCache(const Hash128& hash);

    // --- one bundle ---
    R2_AssetBundle(std::string bundleName, Hash128 hash, std::uint64_t size, std::string basePath);

    std::string bundleName;
    std::string bundleURL;
    std::string bundleCacheFileName;
    std::string error;
    float progress = 0;
    std::uint64_t total = 0;

    // Valid once ended without an error.
    [[nodiscard]] const std::shared_ptr<const BundleFile>& Data() const { return data_; }
    [[nodiscard]] bool Failed() const { return IsEnded() && !data_; }

    static constexpr const char* kCacheFolderName = "r2_bundle_cache";

  protected:
    void OnStart() override;
    void OnUpdate() override;

  private:
    enum class Step { ReadCache, Fetch, Decompress, ReadDecompressed, Done };
    void StartFetch();
    void Use(std::vector<std::uint8_t> bytes, bool fromCache);
    void Fail(const std::string& message);

    static inline R2_BundleMode mode_ = R2_BundleMode::UNC;

    Hash128 hash_;
    std::uint64_t size_;
    std::string basePath_;
    Step step_ = Step::ReadCache;
    std::shared_ptr<R2_Fetch> fetch_;
    std::shared_ptr<const BundleFile> data_;
};

}  // namespace Morvik::Spider::Assets
