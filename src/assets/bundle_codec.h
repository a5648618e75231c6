#pragma once
// BundleCodec: the byte-level routines of the bundle transport.
//
//   Crypt        XOR scrambling with a key (the same call scrambles and unscrambles)
//   Compress     file to file, LZMA in the .xz container (liblzma, with its CRC64 check)
//   DeCompress   file to file, with a bound on the output so a hostile or damaged download
//                cannot fill the disk; a partial output is removed on any failure
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Morvik::Spider::Assets {

class BundleCodec {
  public:
    // At most this many leading bytes are scrambled: enough to hide the container's header
    // and index, cheap on a large picture.
    static constexpr std::size_t kMaxCryptBytes = 1024;
    // The default output bound of DeCompress.
    static constexpr std::uint64_t kDefaultMaxOutput = 64ull * 1024 * 1024;

    // Nothing for an empty key. '\\' and '/' in the key count as '-', so a bundle name such as
    // "card/3" keys the same on every platform.
    static void Crypt(std::span<std::uint8_t> data, const std::string& key);

    // False (with `error` set) when a file cannot be read or written.
    [[nodiscard]] static bool Compress(const std::string& source, const std::string& output,
                                       std::string& error);
    // False (with `error` set) when the source is not a whole .xz stream or would decode to
    // more than `maxOutput` bytes.
    [[nodiscard]] static bool DeCompress(const std::string& source, const std::string& output,
                                         std::string& error,
                                         std::uint64_t maxOutput = kDefaultMaxOutput);
};

}  // namespace Morvik::Spider::Assets
