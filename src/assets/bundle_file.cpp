/*
 * Writes and reads a container made of a fixed header, an index of all assets and then their data
 * in the same order. Serialise builds index and data first, because the header carries their
 * checksum. Parse goes the other way: header, checksum, index, data, and it returns a bundle only
 * if the last asset ends exactly at the last byte. Numbers are stored low byte first, whatever the
 * machine's own order.
 */
#include "assets/bundle_file.h"

#include <cstring>

#include "assets/content_hash.h"

namespace Morvik::Spider::Assets {

namespace {
constexpr char kMagic[8] = {'S', 'P', 'B', 'N', 'D', 'L', '1', '\0'};
// Magic, asset count and checksum: 28 bytes, so the count sits at offset 8, the checksum at 12 and
// the index at 28.
constexpr std::size_t kHeaderSize = 8 + 4 + 16;

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutU64(std::vector<std::uint8_t>& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
// Does no bounds check; the caller must have made sure that width bytes exist at this offset.
// Bytes 2C 01 with width 2 give 0x2C + 0x100 = 300. The cast comes before the shift because a
// plain int can't be shifted by up to 56 bits.
std::uint64_t GetLE(std::span<const std::uint8_t> bytes, std::size_t at, int width) {
    std::uint64_t v = 0;
    for (int i = 0; i < width; ++i)
        v |= static_cast<std::uint64_t>(bytes[at + i]) << (8 * i);
    return v;
}
}  // namespace

// Nothing is checked here, and a duplicate is kept although Find returns the earlier one. To be
// readable by Parse, a bundle needs at most 4096 assets and names of at most 255 bytes.
void BundleFile::Add(std::string name, BundleAssetKind kind, std::vector<std::uint8_t> data) {
    assets_.push_back({std::move(name), kind, std::move(data)});
}

// The result points into assets_, so a later Add may leave it dangling.
const BundleAsset* BundleFile::Find(const std::string& name, BundleAssetKind kind) const {
    for (const auto& asset : assets_) {
        if (asset.kind == kind && asset.name == name)
            return &asset;
    }
    return nullptr;
}

const BundleAsset* BundleFile::First(BundleAssetKind kind) const {
    for (const auto& asset : assets_) {
        if (asset.kind == kind)
            return &asset;
    }
    return nullptr;
}

std::vector<std::uint8_t> BundleFile::Serialise() const {
    std::vector<std::uint8_t> body;
    for (const auto& asset : assets_) {
        body.push_back(static_cast<std::uint8_t>(asset.kind));
        PutU16(body, static_cast<std::uint16_t>(asset.name.size()));
        body.insert(body.end(), asset.name.begin(), asset.name.end());
        PutU64(body, asset.data.size());
    }
    for (const auto& asset : assets_)
        body.insert(body.end(), asset.data.begin(), asset.data.end());

    std::vector<std::uint8_t> out(kMagic, kMagic + sizeof kMagic);
    PutU32(out, static_cast<std::uint32_t>(assets_.size()));
    const Hash128 check = Hash128::Of(body);
    out.insert(out.end(), check.bytes.begin(), check.bytes.end());
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::optional<BundleFile> BundleFile::Parse(std::span<const std::uint8_t> bytes,
                                            std::string& error) {
    // The size test comes first: it keeps the comparison and the fixed offsets read below inside
    // the buffer.
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        error = "not a bundle file (bad magic or too short)";
        return std::nullopt;
    }
    const std::uint64_t count = GetLE(bytes, 8, 4);
    if (count > kMaxEntries) {
        error = "bundle claims " + std::to_string(count) + " assets";
        return std::nullopt;
    }
    Hash128 stored;
    std::memcpy(stored.bytes.data(), bytes.data() + 12, 16);
    if (Hash128::Of(bytes.subspan(kHeaderSize)) != stored) {
        error = "bundle checksum does not match its contents (damaged or cut off)";
        return std::nullopt;
    }
    struct IndexEntry {
        BundleAssetKind kind;
        std::string name;
        std::uint64_t size;
    };
    std::vector<IndexEntry> index;
    std::size_t at = kHeaderSize;
    for (std::uint64_t i = 0; i < count; ++i) {
        // at never exceeds the size, so the subtraction can't wrap. Three bytes cover the kind and
        // the name length.
        if (bytes.size() - at < 3) {
            error = "bundle index cut off";
            return std::nullopt;
        }
        const auto kind = bytes[at];
        const auto nameLength = static_cast<std::size_t>(GetLE(bytes, at + 1, 2));
        at += 3;
        // The range 1 to 4 keeps the cast below on a declared kind. The extra 8 bytes are the data
        // size after the name, so an entry named "bg1" takes 3 + 3 + 8 = 14 bytes.
        if (kind < 1 || kind > 4 || nameLength > kMaxNameBytes ||
            bytes.size() - at < nameLength + 8) {
            error = "bundle index entry " + std::to_string(i) + " is malformed";
            return std::nullopt;
        }
        std::string name(reinterpret_cast<const char*>(bytes.data() + at), nameLength);
        at += nameLength;
        index.push_back({static_cast<BundleAssetKind>(kind), std::move(name), GetLE(bytes, at, 8)});
        at += 8;
    }
    BundleFile bundle;
    for (const auto& entry : index) {
        // The size is a 64-bit number from the file; comparing it with what is left, rather than
        // adding it to at, avoids an overflow.
        if (entry.size > bytes.size() - at) {
            error = "asset <" + entry.name + "> runs past the end of the bundle";
            return std::nullopt;
        }
        const auto* begin = bytes.data() + at;
        bundle.Add(entry.name, entry.kind, std::vector<std::uint8_t>(begin, begin + entry.size));
        at += static_cast<std::size_t>(entry.size);
    }
    if (at != bytes.size()) {
        error = "bundle has " + std::to_string(bytes.size() - at) + " stray bytes at its end";
        return std::nullopt;
    }
    return bundle;
}

}  // namespace Morvik::Spider::Assets
