/*
 * Loads a group's table of bundles and hands out the bundle routines built from it, one per name.
 * Bytes from the address, from a decompressed file or from the built-in copy go through WithBytes,
 * and a failure on the way leads to UseBuiltIn, which may be taken once. Only a valid table sets
 * data_, so an ended manifest without it means both sources failed. The table then drives
 * LoadBundle and LoadDependencies and decides which cache files stay.
 */
#include "assets/r2_asset_bundle_manifest.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include <nlohmann/json.hpp>

#include "assets/bundle_codec.h"
#include "assets/bundle_file.h"
#include "assets/resources2.h"
#include "engine/data_folder.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace Morvik::Spider::Assets {

R2_AssetBundleManifest::R2_AssetBundleManifest(std::string base, std::string group)
    : basePath(std::move(base)), bundleGroup(std::move(group)) {}

// The map of manifests needs a key for the nameless group too; Find and Get must both go through
// here to meet on the same entry.
std::string R2_AssetBundleManifest::GroupKey(const std::string& group) {
    return group.empty() ? kEmptyGroupKey : group;
}

std::string R2_AssetBundleManifest::LowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::shared_ptr<R2_AssetBundleManifest> R2_AssetBundleManifest::Find(const std::string& group) {
    auto* api = Resources2::Existing();
    if (api == nullptr)
        return nullptr;
    const auto it = api->Manifests().find(GroupKey(group));
    return it == api->Manifests().end() ? nullptr : it->second;
}

// `base` counts only when the manifest is made: a later call for the same group with another base
// gets the first one back. The same goes for a manifest that ended without data, which is not
// tried again here.
std::shared_ptr<R2_AssetBundleManifest> R2_AssetBundleManifest::Get(const std::string& base,
                                                                    const std::string& group,
                                                                    bool autoNew) {
    if (auto found = Find(group))
        return found;
    auto* api = Resources2::Existing();
    if (!autoNew || api == nullptr)
        return nullptr;
    auto manifest = std::make_shared<R2_AssetBundleManifest>(base, group);
    // Entered before Start, so that a lookup made while it starts finds this manifest instead of
    // making a second one.
    api->Manifests()[GroupKey(group)] = manifest;
    manifest->Start();
    return manifest;
}

std::string R2_AssetBundleManifest::Name() const {
    // The nameless group's manifest is called after the platform, so on Linux in mode UNC its
    // address is basePath + "unc/Linux/Linux".
    return bundleGroup.empty() ? R2_AssetBundle::PlatformName() : bundleGroup;
}

std::string R2_AssetBundleManifest::CachePath() const {
    return R2_AssetBundle::CacheFolder() + Name() + R2_AssetBundle::CacheExtension();
}

// Writes the form ParseTable reads. The map is sorted by name and ordered_json keeps the order of
// insertion, so equal tables give equal text.
std::string R2_AssetBundleManifest::Describe(const std::map<std::string, R2_BundleEntry>& bundles) {
    nlohmann::ordered_json table = nlohmann::ordered_json::object();
    for (const auto& [name, entry] : bundles) {
        table[name] = {{"hash", entry.hash.ToString()},
                       {"size", entry.size},
                       {"dependencies", entry.dependencies}};
    }
    nlohmann::ordered_json root;
    root["bundles"] = table;
    return root.dump(1) + "\n";
}

std::optional<std::map<std::string, R2_BundleEntry>> R2_AssetBundleManifest::ParseTable(
    const std::string& text, std::string& error) {
    // With exceptions switched off, broken text gives a discarded value, which has to be tested
    // before anything is looked up in it.
    const auto root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("bundles") ||
        !root["bundles"].is_object()) {
        error = "manifest text is not a JSON object with a \"bundles\" object";
        return std::nullopt;
    }
    std::map<std::string, R2_BundleEntry> table;
    for (const auto& [name, value] : root["bundles"].items()) {
        std::optional<Hash128> hash;
        if (value.is_object() && value.contains("hash") && value["hash"].is_string())
            hash = Hash128::Parse(value["hash"].get<std::string>());
        // A bad entry costs only that bundle, not the table. The size must be a whole number of
        // zero or more, so -1 or 2.5 is skipped. `contains` has to come before the lookup, because
        // reading a missing key of a const object is not allowed.
        if (!hash || !value.contains("size") || !value["size"].is_number_unsigned()) {
            engine::Log::Warning("manifest entry <" + name +
                                 "> has no valid hash or size, skipped");
            continue;
        }
        R2_BundleEntry entry{*hash, value["size"].get<std::uint64_t>(), {}};
        if (value.contains("dependencies") && value["dependencies"].is_array()) {
            // Entries that are not strings are dropped without a word; a missing or odd list
            // simply means no dependencies.
            for (const auto& dep : value["dependencies"])
                if (dep.is_string())
                    entry.dependencies.push_back(dep.get<std::string>());
        }
        // Keys are stored in lower case, which is why the lookups lower their names too. "Card"
        // and "card" share one key, and the one read later replaces the other.
        table[LowerCase(name)] = std::move(entry);
    }
    return table;
}

void R2_AssetBundleManifest::OnStart() {
    const bool web = R2_Fetch::IsWebAddress(basePath);
    std::string suffix;
    if (web) {
        // A random query so that no cache between us and the server answers with an old copy.
        static std::mt19937 random{std::random_device{}()};
        suffix = "?rnd=" + std::to_string(std::uniform_int_distribution<int>(0, 99999)(random));
    }
    url = R2_AssetBundle::BundleAddress(basePath, Name(), suffix);
    auto* api = Resources2::Existing();
    const double timeout = api != nullptr ? api->Config().manifestTimeOut : 3;
    // No size is known in advance for a manifest, so a fixed limit caps the read, here and after
    // decompression.
    fetch_ = std::make_shared<R2_Fetch>(
        url, kMaxManifestBytes, timeout,
        [this, web, life = weak_from_this()](bool ok, std::vector<std::uint8_t> bytes,
                                             std::string why) {
            if (life.expired())
                return;
            if (!ok) {
                engine::Log::Warning("OnManifestLocalError");
                UseBuiltIn(why);
                return;
            }
            total = bytes.size();
            if (R2_AssetBundle::Recompressed()) {
                std::ofstream out(CachePath() + ".temp", std::ios::binary | std::ios::trunc);
                out.write(reinterpret_cast<const char*>(bytes.data()),
                          static_cast<std::streamsize>(bytes.size()));
                // Only sets the flag; OnUpdate does the unpacking, because decompressions have to
                // take turns between frames.
                decompressing_ = true;
                return;
            }
            // The copy is stored before WithBytes, so it still carries the scrambling that
            // CacheExtension announces.
            if (web) {
                std::ofstream out(CachePath(), std::ios::binary | std::ios::trunc);
                out.write(reinterpret_cast<const char*>(bytes.data()),
                          static_cast<std::streamsize>(bytes.size()));
            }
            WithBytes(std::move(bytes), url);
        });
    fetch_->Start();
}

void R2_AssetBundleManifest::OnUpdate() {
    if (!decompressing_)
        return;
    std::string why;
    const auto result =
        Resources2::DeCompress(CachePath() + ".temp", CachePath(), why, kMaxManifestBytes);
    if (result == R2_DecompressResult::Busy)
        return;  // another one ran this frame
    // Cleared for success and failure alike, so the unpacking runs once. The temp file is of no
    // more use in either case and goes next.
    decompressing_ = false;
    std::error_code ec;
    std::filesystem::remove(CachePath() + ".temp", ec);
    if (result == R2_DecompressResult::Failed) {
        UseBuiltIn("manifest decompression failed: " + why);
        return;
    }
    fetch_ = std::make_shared<R2_Fetch>(
        CachePath(), kMaxManifestBytes, 0,
        [this, life = weak_from_this()](bool ok, std::vector<std::uint8_t> bytes,
                                        std::string readError) {
            if (life.expired())
                return;
            if (ok) {
                WithBytes(std::move(bytes), CachePath());
            } else {
                UseBuiltIn(readError);
            }
        });
    fetch_->Start();
}

// The fallback for a manifest that could not be fetched, unpacked or understood. localManifest is
// set before the copy is tried, so if WithBytes rejects that one as well, the second call lands in
// the first branch and ends the routine without data instead of going round for ever.
void R2_AssetBundleManifest::UseBuiltIn(const std::string& why) {
    if (localManifest) {
        engine::Log::Warning("ManifestError : " + why + "\n" + url);
        Finish();
        return;
    }
    localManifest = true;
    auto builtIn = engine::Resources::LoadBytes(kBuiltInFolder + Name());
    if (!builtIn) {
        engine::Log::Warning("ManifestError : " + why + "\n" + url);
        Finish();
        return;
    }
    engine::Log::Info("manifest <" + Name() + ">: using the built-in copy (" + why + ")");
    // The built-in copy takes the same road as a fetched one, so in a scrambled mode it must be
    // scrambled as well. It is not unpacked first, so it must not be a recompressed file.
    WithBytes(std::vector<std::uint8_t>(builtIn->begin(), builtIn->end()),
              std::string(kBuiltInFolder) + Name());
}

void R2_AssetBundleManifest::WithBytes(std::vector<std::uint8_t> bytes, const std::string& source) {
    if (bytes.empty()) {
        UseBuiltIn("manifestBA should not be null!");
        return;
    }
    // Name() is what the codec is given, so a manifest file stored under another name would not
    // unscramble.
    if (R2_AssetBundle::Scrambled())
        BundleCodec::Crypt(bytes, Name());
    std::string why;
    auto bundle = BundleFile::Parse(bytes, why);
    if (!bundle) {
        UseBuiltIn("AssetBundle Manifest should not be null! - " + source +
                   " bytes: " + std::to_string(bytes.size()) + " (" + why + ")");
        return;
    }
    const BundleAsset* text = bundle->Find(kManifestAssetName, BundleAssetKind::Text);
    auto table = text != nullptr
                     ? ParseTable(std::string(text->data.begin(), text->data.end()), why)
                     : std::nullopt;
    if (!table) {
        UseBuiltIn("manifest <" + source + "> holds no valid table: " + why);
        return;
    }
    // The table is in place before Finish, because waiting loaders look for data as soon as they
    // see the manifest ended. Cleaning comes last, as it needs the table to know what to keep.
    data_ = std::move(*table);
    Finish();
    CleanOldCacheFiles();
}

void R2_AssetBundleManifest::Finish() {
    fetch_.reset();
    End();
}

// No value means either that no table is loaded or that the bundle is not in it; IsCached treats
// both as not cached.
std::optional<Hash128> R2_AssetBundleManifest::GetHash128(const std::string& bundleName) const {
    if (!data_)
        return std::nullopt;
    const auto it = data_->find(LowerCase(bundleName));
    if (it == data_->end())
        return std::nullopt;
    return it->second.hash;
}

// Requests for the same bundle share one routine, running or ended. Null is returned, with a log
// entry, when there is no table or the name is not in it.
std::shared_ptr<R2_AssetBundle> R2_AssetBundleManifest::LoadBundle(const std::string& name) {
    const std::string key = LowerCase(name);
    if (!data_) {
        engine::Log::Error("Manifest error, can not load <" + name + ">");
        return nullptr;
    }
    if (auto known = bundleDict.find(key); known != bundleDict.end()) {
        if (!known->second->Failed())
            return known->second;
        // Whoever still holds the failed routine keeps it alive through its shared_ptr and goes on
        // seeing the failure.
        bundleDict.erase(known);  // a failed bundle is forgotten so this request tries again
    }
    const auto entry = data_->find(key);
    if (entry == data_->end()) {
        engine::Log::Error("Manifest error, no bundle <" + name + "> in <" + Name() + ">");
        return nullptr;
    }
    auto bundle =
        std::make_shared<R2_AssetBundle>(key, entry->second.hash, entry->second.size, basePath);
    // The dictionary owns the routine before it starts, so its callbacks find a living object and
    // a second request finds the same one.
    bundleDict[key] = bundle;
    bundle->Start();
    return bundle;
}

// Starts the direct dependencies and returns those the caller still has to wait for. Of
// dependencies a, b and c with b already in memory, the result is a and c. An unknown name gives
// an empty list.
std::vector<std::shared_ptr<R2_AssetBundle>> R2_AssetBundleManifest::LoadDependencies(
    const std::string& name) {
    if (!data_) {
        engine::Log::Error(std::string("Manifest is null : End load manifest =") +
                           (IsEnded() ? "True" : "False"));
        return {};
    }
    std::vector<std::shared_ptr<R2_AssetBundle>> out;
    const auto entry = data_->find(LowerCase(name));
    if (entry == data_->end())
        return out;
    for (const auto& dep : entry->second.dependencies) {
        // A bundle that lists itself would otherwise be started here as its own dependency.
        if (dep.empty() || LowerCase(dep) == LowerCase(name))
            continue;
        auto bundle = LoadBundle(dep);
        if (bundle && !bundle->IsEnded())
            out.push_back(bundle);
    }
    return out;
}

// A lookup only: it starts nothing, and the bundle returned may still be loading or have failed,
// so ask IsEnded and Failed before using its data.
std::shared_ptr<R2_AssetBundle> R2_AssetBundleManifest::GetBundle(const std::string& name) const {
    if (name.empty()) {
        engine::Log::Error("Something wrong, bundleName should not be null or empty!");
        return nullptr;
    }
    if (!data_) {
        engine::Log::Error("Manifest error - Can not load <" + name + ">");
        return nullptr;
    }
    const auto it = bundleDict.find(LowerCase(name));
    return it == bundleDict.end() ? nullptr : it->second;
}

// Gathers the cache files that look like bundles, strikes out those the table names and deletes
// the rest. With files for hashes A, B and C and a table holding A and B, only C goes.
void R2_AssetBundleManifest::CleanOldCacheFiles() const {
    namespace fs = std::filesystem;
    // The manifest's own cache path makes the cache folder when it is missing, so the warning
    // below means the folder cannot be made.
    const std::string own = CachePath();
    const std::string folder = engine::DataFolder::Path() + "/" + R2_AssetBundle::kCacheFolderName;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        engine::Log::Warning("R2_AssetBundleManifest.CleanOldCacheFiles(): CachePath not exist: " +
                             folder);
        return;
    }
    const std::string extension = R2_AssetBundle::CacheExtension();
    std::set<std::string> stale;
    for (const auto& file : fs::directory_iterator(folder, ec)) {
        if (!file.is_regular_file(ec))
            continue;
        const auto path = file.path();
        // Only files of the current mode's extension are looked at, so plain files survive a run
        // in a scrambled mode and the other way round. Files ending in ".temp" are passed over
        // too, so a download in progress is left alone.
        if (path.extension().string() != extension)
            continue;
        // Bundles are cached under their hash, so a name that does not parse as one, such as
        // another group's manifest, is not a candidate.
        if (!Hash128::Parse(path.stem().string()))
            continue;
        if (path.string() == own)
            continue;
        stale.insert(path.string());
    }
    if (!data_) {
        engine::Log::Warning(
            "R2_AssetBundleManifest.CleanOldCacheFiles(): dataT is null! (invalid manifest?)");
        return;
    }
    for (const auto& [name, entry] : *data_)
        stale.erase(R2_AssetBundle::CachePath(entry.hash));
    for (const auto& path : stale) {
        fs::remove(path, ec);
        // A file that cannot be deleted does no harm to the manifest, which has ended by now, so
        // the loop goes on to the next.
        if (ec) {
            engine::Log::Warning("cannot delete " + path + ": " + ec.message());
            continue;
        }
        if (Resources2::LOG_ENABLE)
            engine::Log::Info("Deleting invalid cache : " + path);
    }
}

}  // namespace Morvik::Spider::Assets
