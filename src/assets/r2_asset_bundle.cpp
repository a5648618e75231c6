/*
 * Gets one bundle from cache or address into a checked, parsed BundleFile, and derives file names
 * from the process-wide mode. OnStart picks the cache read or StartFetch; a recompressed transport
 * file then takes a detour through OnUpdate, and the bytes of each road meet in Use, which ends
 * the routine with data_ set or through Fail. step_ tells OnUpdate and Use which road was taken.
 * Set the mode before a bundle is constructed: the constructor fixes both names, while later steps
 * ask the mode again.
 */
#include "assets/r2_asset_bundle.h"

#include <filesystem>
#include <fstream>

#include "assets/bundle_codec.h"
#include "assets/resources2.h"
#include "engine/data_folder.h"
#include "engine/log.h"

namespace Morvik::Spider::Assets {

namespace {
// A file that could not be opened also gives false, since writing to a failed stream leaves it
// failed.
bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}
// A recompressed transport file may come out a little larger than the bundle it carries.
std::uint64_t TransportBound(std::uint64_t size) {
    // For a bundle of 800000 bytes the limit is 800000 + 100000 + 65536 = 965536. The fixed part
    // gives small bundles room for overhead that an eighth of their size would not cover.
    return size + size / 8 + 65536;
}
}  // namespace

std::string R2_AssetBundle::SubFolder() {
    // The low three bits hold the packing, the flags 8 and 16 sit above them: mode 26 is 16 + 8 +
    // 2, so it gives "lz4". An unknown value logs a warning and yields an empty folder name.
    switch (static_cast<int>(mode_) & 7) {
        case 1:
            return "unc";
        case 2:
            return "lz4";
        case 3:
            return "lzma";
        default:
            engine::Log::Warning("Invalid mode : " + std::to_string(static_cast<int>(mode_)));
            return "";
    }
}

std::string R2_AssetBundle::TransportExtension() {
    // Both flags must be tested first, or mode 26 would end up as ".c" and lose the sign that it
    // is recompressed as well.
    if (Scrambled() && Recompressed())
        return ".z";
    if (Scrambled())
        return ".c";
    if (Recompressed())
        return ".r";
    return "";
}

std::string R2_AssetBundle::CacheExtension() {
    // Recompression is undone before a file enters the cache, so only scrambling shows in the
    // name. Cached bytes stay scrambled, and Use unscrambles them after reading.
    return Scrambled() ? ".c" : "";
}

const std::string& R2_AssetBundle::PlatformName() {
#if defined(__APPLE__)
    static const std::string name = "OSX";
#elif defined(_WIN32)
    static const std::string name = "Windows";
#else
    static const std::string name = "Linux";
#endif
    return name;
}

std::string R2_AssetBundle::BundleAddress(const std::string& basePath,
                                          const std::string& bundleName,
                                          const std::string& suffix) {
    // No separator is put after basePath, so it must end with one. In mode LZ4 on Linux, "card/3"
    // becomes basePath + "lz4/Linux/card/3".
    return basePath + SubFolder() + "/" + PlatformName() + "/" + bundleName + TransportExtension() +
           suffix;
}

std::string R2_AssetBundle::CacheFolder() {
    const std::string folder = engine::DataFolder::Path() + "/" + kCacheFolderName;
    // The error code form keeps a folder that cannot be made from throwing; the trouble then shows
    // when a file in it is read or written.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return folder + "/";
}

std::string R2_AssetBundle::CachePath(const Hash128& hash) {
    return CacheFolder() + hash.ToString() + CacheExtension();
}

bool R2_AssetBundle::HasCache(const Hash128& hash) {
    std::error_code ec;
    return std::filesystem::is_regular_file(CachePath(hash), ec);
}

R2_AssetBundle::R2_AssetBundle(std::string name, Hash128 hash, std::uint64_t size,
                               std::string basePath)
    : bundleName(std::move(name)), hash_(hash), size_(size), basePath_(std::move(basePath)) {
    bundleURL = BundleAddress(basePath_, bundleName);
    bundleCacheFileName = CachePath(hash_);
}

void R2_AssetBundle::OnStart() {
    // This only tells that a file of that name exists; whether its content is right is found out
    // in Use.
    if (!HasCache(hash_)) {
        StartFetch();
        return;
    }
    step_ = Step::ReadCache;
    fetch_ = std::make_shared<R2_Fetch>(
        bundleCacheFileName, static_cast<std::size_t>(size_), 0,
        [this, life = weak_from_this()](bool ok, std::vector<std::uint8_t> bytes, std::string why) {
            // The callback holds a bare `this`, so the weak pointer must be asked before any
            // member is touched. It also means the routine has to be owned by a shared_ptr, or the
            // result is dropped.
            if (life.expired())
                return;
            if (ok) {
                Use(std::move(bytes), true);
            } else {
                engine::Log::Warning("Bundle cache unreadable, fetching again: " + why);
                std::error_code ec;
                std::filesystem::remove(bundleCacheFileName, ec);
                StartFetch();
            }
        });
    fetch_->Start();
}

void R2_AssetBundle::StartFetch() {
    step_ = Step::Fetch;
    const bool web = R2_Fetch::IsWebAddress(bundleURL);
    // The manifest's size is that of the bundle itself, so a recompressed file needs the wider
    // limit while a plain one must fit exactly within size_.
    const std::uint64_t bound = Recompressed() ? TransportBound(size_) : size_;
    fetch_ = std::make_shared<R2_Fetch>(
        bundleURL, static_cast<std::size_t>(bound),
        Resources2::Existing() ? Resources2::Existing()->Config().timeOut : 30,
        [this, web, life = weak_from_this()](bool ok, std::vector<std::uint8_t> bytes,
                                             std::string why) {
            if (life.expired())
                return;
            if (!ok) {
                Fail(why);
                return;
            }
            total = bytes.size();
            // Holds for local folders as well as for the web. The bytes go to a ".temp" file, so a
            // half-finished bundle never carries the cache name during the download.
            if (Recompressed()) {
                if (!WriteFile(bundleCacheFileName + ".temp", bytes)) {
                    Fail("cannot write " + bundleCacheFileName + ".temp");
                    return;
                }
                step_ = Step::Decompress;  // waits for the frame's decompression slot
                return;
            }
            // A failed cache write is only a warning, because the bytes in memory are still good
            // for this run.
            if (web && !WriteFile(bundleCacheFileName, bytes))
                engine::Log::Warning("Bundle cache not written: " + bundleCacheFileName);
            // Passing `web` as fromCache lets Use delete the copy just written if the hash is
            // wrong, and keeps it from deleting anything for a local folder.
            Use(std::move(bytes), web);
        },
        bundleName);
    fetch_->Start();
}

void R2_AssetBundle::OnUpdate() {
    if (step_ != Step::Decompress)
        return;
    std::string why;
    const auto result =
        Resources2::DeCompress(bundleCacheFileName + ".temp", bundleCacheFileName, why, size_);
    // Another decompression had this frame's turn, so the temp file and step stay as they are for
    // the next update.
    if (result == R2_DecompressResult::Busy)
        return;
    std::error_code ec;
    std::filesystem::remove(bundleCacheFileName + ".temp", ec);
    if (result == R2_DecompressResult::Failed) {
        Fail("decompression failed: " + why);
        return;
    }
    step_ = Step::ReadDecompressed;
    fetch_ = std::make_shared<R2_Fetch>(
        bundleCacheFileName, static_cast<std::size_t>(size_), 0,
        [this, life = weak_from_this()](bool ok, std::vector<std::uint8_t> bytes,
                                        std::string readError) {
            if (life.expired())
                return;
            if (ok) {
                Use(std::move(bytes), true);
            } else {
                Fail(readError);
            }
        });
    fetch_->Start();
}

// The hash is taken after unscrambling, so the manifest's hash is that of the plain bundle.
void R2_AssetBundle::Use(std::vector<std::uint8_t> bytes, bool fromCache) {
    if (Scrambled())
        BundleCodec::Crypt(bytes, bundleName);
    const Hash128 actual = Hash128::Of(bytes);
    // Only the first cache read may fall back to a fetch. StartFetch moves step_ on, so a second
    // mismatch fails instead of looping.
    if (actual != hash_ && fromCache && step_ == Step::ReadCache) {
        // A damaged cache file is not the bundle's fault: drop it and fetch the bundle again.
        engine::Log::Warning("Bundle cache of <" + bundleName +
                             "> is damaged, fetching again: " + bundleCacheFileName);
        std::error_code ec;
        std::filesystem::remove(bundleCacheFileName, ec);
        StartFetch();
        return;
    }
    if (actual != hash_) {
        if (fromCache) {
            std::error_code ec;
            std::filesystem::remove(bundleCacheFileName, ec);
        }
        Fail("hash mismatch: got " + actual.ToString() + ", manifest says " + hash_.ToString());
        return;
    }
    std::string why;
    auto parsed = BundleFile::Parse(bytes, why);
    if (!parsed) {
        Fail(why);
        return;
    }
    // data_ must be set before End, because Failed() reads an ended routine without data as a
    // failure.
    data_ = std::make_shared<const BundleFile>(std::move(*parsed));
    progress = 1;
    step_ = Step::Done;
    fetch_.reset();
    End();
}

void R2_AssetBundle::Fail(const std::string& message) {
    error = message;
    step_ = Step::Done;
    fetch_.reset();
    End();
}

}  // namespace Morvik::Spider::Assets
