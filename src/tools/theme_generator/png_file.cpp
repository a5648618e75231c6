/*
 * Moves pictures between canvases, memory and PNG files. Write converts the canvas to bytes, drops
 * alpha if asked, encodes into a memory buffer, and then saves that buffer under a temporary name
 * before renaming it to the target. Read decodes a file into plain RGBA rows. Failures are logged
 * here, and the caller learns of them from the return value.
 */
#include "tools/theme_generator/png_file.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/log.h"

// The engine links its own copies of stb_image and stb_image_write; these stay private here.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace Morvik::Spider::Tools::Themes {
namespace {

// Callback for stb_image_write. The context is the output vector, and appending keeps the bytes in
// order however many chunks they arrive in.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

bool PngFile::Write(const std::string& file, const Canvas& canvas, bool opaque) {
    std::vector<std::uint8_t> pixels = canvas.ToRgba8();
    int channels = 4;
    if (opaque) {
        channels = 3;
        std::size_t out = 0;
        // Packs RGB in place. Writing cannot overtake reading, as out grows by 3 while in grows by
        // 4: the third pixel moves from bytes 8-10 to bytes 6-8.
        for (std::size_t in = 0; in < pixels.size(); in += 4) {
            pixels[out++] = pixels[in];
            pixels[out++] = pixels[in + 1];
            pixels[out++] = pixels[in + 2];
        }
        pixels.resize(out);
    }
    std::vector<std::uint8_t> encoded;
    stbi_write_png_compression_level = 9;
    if (!stbi_write_png_to_func(AppendBytes, &encoded, canvas.Width(), canvas.Height(), channels,
                                pixels.data(), canvas.Width() * channels)) {
        engine::Log::Error("theme generator: cannot encode " + file);
        return false;
    }
    // Lies next to the target, so the rename stays within one folder.
    const std::string temporary = file + ".tmp";
    {
        // The inner scope closes the stream before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(encoded.data()),
                  static_cast<std::streamsize>(encoded.size()));
        // A file that could not be opened is caught here too, because writing to a failed stream
        // leaves it failed.
        if (!out) {
            engine::Log::Error("theme generator: cannot write " + temporary);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) {
        engine::Log::Error("theme generator: cannot replace " + file + ": " + error.message());
        // Reuses `error`, whose message has already been logged.
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

std::optional<PngImage> PngFile::Read(const std::string& file) {
    int width = 0, height = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds; `channels` receives the file's own count
    // and does not describe the data.
    stbi_uc* data = stbi_load(file.c_str(), &width, &height, &channels, 4);
    if (data == nullptr) {
        engine::Log::Error("theme generator: cannot read picture " + file + ": " +
                           stbi_failure_reason());
        return std::nullopt;
    }
    // Copies the pixels out before stb's buffer is freed. The cast comes first so that the product
    // is computed in std::size_t, not int.
    PngImage image{
        width, height,
        std::vector<std::uint8_t>(data, data + static_cast<std::size_t>(width) * height * 4)};
    stbi_image_free(data);
    return image;
}

}  // namespace Morvik::Spider::Tools::Themes
