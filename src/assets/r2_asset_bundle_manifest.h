#pragma once
// R2_AssetBundleManifest: the routine that loads the manifest of one bundle group, and the
// registry of bundle routines it describes.
//
// The manifest file is itself a bundle holding one text asset "assetbundlemanifest":
//   {"bundles": {"card/3": {"hash": "<32 hex digits>", "size": <bytes>,
//                           "dependencies": ["..."]}, ...}}
// A manifest that cannot be downloaded, or whose download is over the size bound or damaged,
// is replaced by the built-in copy "bundles/ab/<name>" in the content folder. After every
// manifest load, cache files of bundles the manifest no longer names are deleted.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/content_hash.h"
#include "assets/r2_asset_bundle.h"
#include "assets/r2_fetch.h"
#include "assets/r2_routine.h"

namespace Morvik::Spider::Assets {

struct R2_BundleEntry {
    Hash128 hash;
    std::uint64_t size = 0;
    std::vector<std::string> dependencies;
};

class R2_AssetBundleManifest : public R2_Routine {
  public:
    static constexpr std::size_t kMaxManifestBytes = 4u << 20;
    static constexpr const char* kEmptyGroupKey = "$s4_nz_ru";
    static constexpr const char* kManifestAssetName = "assetbundlemanifest";
    static constexpr const char* kBuiltInFolder = "bundles/ab/";
    // Byte size of the last manifest downloaded.
    static inline std::uint64_t total = 0;

    R2_AssetBundleManifest(std::string basePath, std::string bundleGroup);

    // The manifest of the group; when absent and `autoNew`, created, registered and started.
    [[nodiscard]] static std::shared_ptr<R2_AssetBundleManifest> Get(const std::string& basePath,
                                                                     const std::string& group,
                                                                     bool autoNew);
    // The registered manifest of the group, or null (never creates one).
    [[nodiscard]] static std::shared_ptr<R2_AssetBundleManifest> Find(const std::string& group);
    [[nodiscard]] static std::string GroupKey(const std::string& group);
    [[nodiscard]] static std::string LowerCase(std::string text);
    // The manifest text for these bundles (used by the packer).
    [[nodiscard]] static std::string Describe(const std::map<std::string, R2_BundleEntry>& bundles);
    // The bundle table of a manifest text; nothing (with `error`) when it is malformed. Bad
    // single entries are skipped with a warning.
    [[nodiscard]] static std::optional<std::map<std::string, R2_BundleEntry>> ParseTable(
        const std::string& text, std::string& error);

    std::string url;
    bool localManifest = false;
    std::string basePath;
    std::string bundleGroup;
    std::map<std::string, std::shared_ptr<R2_AssetBundle>> bundleDict;

    // Group name, or the platform name for the empty group.
    [[nodiscard]] std::string Name() const;
    [[nodiscard]] bool HasData() const { return data_.has_value(); }
    [[nodiscard]] const std::map<std::string, R2_BundleEntry>* Table() const {
        return data_ ? &*data_ : nullptr;
    }
    [[nodiscard]] std::optional<Hash128> GetHash128(const std::string& bundleName) const;
    [[nodiscard]] std::shared_ptr<R2_AssetBundle> LoadBundle(const std::string& bundleName);
    [[nodiscard]] std::vector<std::shared_ptr<R2_AssetBundle>> LoadDependencies(
        const std::string& bundleName);
    [[nodiscard]] std::shared_ptr<R2_AssetBundle> GetBundle(const std::string& bundleName) const;
    // Deletes cache files of bundles this manifest does not name.
    void CleanOldCacheFiles() const;
    // The manifest's own cache file.
    [[nodiscard]] std::string CachePath() const;

  protected:
    void OnStart() override;
    void OnUpdate() override;

  private:
    void WithBytes(std::vector<std::uint8_t> bytes, const std::string& source);
    void UseBuiltIn(const std::string& why);
    void Finish();

    bool decompressing_ = false;
    std::shared_ptr<R2_Fetch> fetch_;
    std::optional<std::map<std::string, R2_BundleEntry>> data_;
};

}  // namespace Morvik::Spider::Assets
