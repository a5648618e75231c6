/*
 * Chooses the font files text is drawn with and reads them into memory for the TrueType
 * implementation. The candidates are one font from the content folder, if there is one, followed
 * by the system fonts. The default font is built from that list: the first file that loads becomes
 * the face and later ones are added to it as fallbacks. A font that cannot be loaded comes back as
 * null.
 */
#include "engine/font.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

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
    // With an error_code a missing folder gives false instead of an exception, so the system fonts
    // still get their turn.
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
    // Directory iteration has no specified order, so sorting makes the choice repeatable: with
    // b.ttf and a.otf present, a.otf is returned.
    std::sort(found.begin(), found.end());
    return found.front();
}

std::optional<std::vector<std::uint8_t>> ReadFontFile(const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        Log::Error("Font: cannot read '" + path + "'");
        return std::nullopt;
    }
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(stream)),
                                     std::istreambuf_iterator<char>());
}

}  // namespace

namespace detail {

std::vector<std::string> DefaultFontCandidates() {
    std::vector<std::string> candidates;
    // The game's own font goes first because Default() makes the first file that loads the face.
    if (auto own = ContentFont())
        candidates.push_back(*own);
    candidates.insert(candidates.end(), std::begin(kSystemFonts), std::end(kSystemFonts));
    return candidates;
}

}  // namespace detail

std::shared_ptr<Font> Font::Load(const std::string& fontFilePath) {
    std::optional<std::vector<std::uint8_t>> bytes = ReadFontFile(fontFilePath);
    if (!bytes)
        return nullptr;
    return detail::TrueTypeFont::FromBytes(std::move(*bytes), fontFilePath);
}

// The static is built once, on the first call. A null result is kept as well, so fonts installed
// later are not looked for until the program restarts.
std::shared_ptr<Font> Font::Default() {
    // The first font that loads is the face; every later candidate becomes a fallback for the
    // letters it lacks.
    static std::shared_ptr<Font> font = [] {
        std::shared_ptr<detail::TrueTypeFont> main;
        std::error_code error;
        for (const std::string& path : detail::DefaultFontCandidates()) {
            // Absent candidates are skipped here, before ReadFontFile would log an error for them.
            if (!std::filesystem::is_regular_file(path, error))
                continue;
            if (!main) {
                // AddFallback is called on TrueTypeFont, hence the cast from what Load returns. If
                // this file does not load, main stays null and the next candidate is tried as the
                // face.
                main = std::dynamic_pointer_cast<detail::TrueTypeFont>(Load(path));
                continue;
            }
            if (std::optional<std::vector<std::uint8_t>> bytes = ReadFontFile(path)) {
                (void)main->AddFallback(std::move(*bytes), path);
            }
        }
        if (!main) {
            Log::Error(
                "Font: no usable font in content/fonts/ or the system fonts; text is not drawn");
        }
        return std::shared_ptr<Font>(main);
    }();
    return font;
}

}  // namespace engine
