#include "engine/font.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/detail/true_type_font.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace engine {
namespace {

// Fonts tried when content/fonts/ holds none; both cover Vietnamese (Latin Extended Additional).
constexpr const char* kSystemFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
};

// The first .ttf or .otf in content/fonts/, by name, so a game can ship its own font without
// a code change.
std::optional<std::string> ContentFont() {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::path(Resources::ContentRoot()) / "fonts";
    if (!std::filesystem::is_directory(folder, error))
        return std::nullopt;
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::string extension = entry.path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
        if (entry.is_regular_file(error) && (extension == ".ttf" || extension == ".otf")) {
            found.push_back(entry.path().string());
        }
    }
    if (found.empty())
        return std::nullopt;
    std::sort(found.begin(), found.end());
    return found.front();
}

}  // namespace

std::shared_ptr<Font> Font::Load(const std::string& fontFilePath) {
    std::ifstream stream(fontFilePath, std::ios::binary);
    if (!stream) {
        Log::Error("Font: cannot read '" + fontFilePath + "'");
        return nullptr;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(stream)),
                                    std::istreambuf_iterator<char>());
    return detail::TrueTypeFont::FromBytes(std::move(bytes), fontFilePath);
}

std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> font = [] {
        std::vector<std::string> candidates;
        if (auto own = ContentFont())
            candidates.push_back(*own);
        candidates.insert(candidates.end(), std::begin(kSystemFonts), std::end(kSystemFonts));
        std::error_code error;
        for (const std::string& path : candidates) {
            if (!std::filesystem::is_regular_file(path, error))
                continue;
            if (std::shared_ptr<Font> loaded = Load(path))
                return loaded;
        }
        Log::Error("Font: no usable font in content/fonts/ or the system fonts; text is not drawn");
        return std::shared_ptr<Font>();
    }();
    return font;
}

}  // namespace engine
