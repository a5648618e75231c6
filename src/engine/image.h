#pragma once
// Decoding and encoding pictures (PNG and JPEG in, PNG out) as RGBA8 ImageData.
//
//   Image::Decode        bytes of a PNG or JPEG file -> pixels (nothing, with a log line, on
//                        bad data)
//   Image::LoadFile      the same from a file on disk
//   Image::LoadResource  the same from a built-in resource ("Atlas/cards.png")
//   Image::EncodePng     pixels -> PNG bytes (deterministic: same pixels, same bytes)
//   Image::SavePng       pixels -> PNG file
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/texture_store.h"

namespace engine {

class Image {
  public:
    // `label` names the source in log lines (a path or a resource name).
    [[nodiscard]] static std::optional<ImageData> Decode(std::span<const std::uint8_t> bytes,
                                                         const std::string& label);
    [[nodiscard]] static std::optional<ImageData> LoadFile(const std::string& path);
    [[nodiscard]] static std::optional<ImageData> LoadResource(const std::string& path);

    [[nodiscard]] static std::vector<std::uint8_t> EncodePng(const ImageData& image);
    // False (with a log line) when the file cannot be written.
    [[nodiscard]] static bool SavePng(const std::string& path, const ImageData& image);
};

}  // namespace engine
