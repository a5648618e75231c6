/*
 * Converts between encoded pictures and RGBA8 pixels with stb_image and stb_image_write.
 * LoadResource resolves a name to a file, LoadFile reads it and Decode does the conversion, while
 * SavePng writes out what EncodePng returns. Failed loads and saves are logged and reported as an
 * empty optional or false.
 */
#include "engine/image.h"

#include <cassert>
#include <cstring>
#include <fstream>
#include <iterator>

#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/log.h"
#include "engine/resources.h"

namespace engine {
namespace {

std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        return std::nullopt;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(stream),
                                     std::istreambuf_iterator<char>());
}

// Write callback for stb, with the output vector as its context. It appends, so the PNG comes out
// whole even when delivered in several pieces.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::optional<ImageData> Image::Decode(std::span<const std::uint8_t> bytes,
                                       const std::string& label) {
    if (bytes.empty()) {
        Log::Error("Image: '" + label + "' is empty");
        return std::nullopt;
    }
    int width = 0, height = 0, channels = 0;
    // The final 4 makes stb convert to RGBA whatever the file holds, with full alpha where it has
    // none. channels receives the file's own count and is not needed afterwards.
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width,
                                            &height, &channels, 4);
    if (pixels == nullptr) {
        Log::Error("Image: cannot decode '" + label + "': " + stbi_failure_reason());
        return std::nullopt;
    }
    ImageData image;
    image.width = width;
    image.height = height;
    // The cast comes first so the product is computed in size_t, not int. The pixels are copied
    // because stb's buffer is freed next.
    image.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return image;
}

std::optional<ImageData> Image::LoadFile(const std::string& path) {
    auto bytes = ReadFile(path);
    if (!bytes) {
        Log::Error("Image: cannot read '" + path + "'");
        return std::nullopt;
    }
    return Decode(*bytes, path);
}

std::optional<ImageData> Image::LoadResource(const std::string& path) {
    auto file = Resources::FindFile(path);
    if (!file) {
        Log::Error("Image: no resource '" + path + "'");
        return std::nullopt;
    }
    return LoadFile(*file);
}

std::vector<std::uint8_t> Image::EncodePng(const ImageData& image) {
    // These checks disappear when NDEBUG is defined, so callers must supply a non-empty image with
    // exactly four bytes per pixel: 2 by 3 needs 24.
    assert(image.width > 0 && image.height > 0);
    assert(image.rgba.size() == static_cast<std::size_t>(image.width) * image.height * 4);
    std::vector<std::uint8_t> out;
    // The last argument is the row stride in bytes, as rows are packed without padding. A failed
    // encode leaves out empty, which SavePng reports as an error.
    stbi_write_png_to_func(AppendBytes, &out, image.width, image.height, 4, image.rgba.data(),
                           image.width * 4);
    return out;
}

bool Image::SavePng(const std::string& path, const ImageData& image) {
    std::vector<std::uint8_t> bytes = EncodePng(image);
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    if (bytes.empty() || !stream) {
        Log::Error("Image: cannot write '" + path + "'");
        return false;
    }
    stream.write(reinterpret_cast<const char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()));
    if (!stream) {
        Log::Error("Image: cannot write '" + path + "'");
        return false;
    }
    return true;
}

}  // namespace engine
