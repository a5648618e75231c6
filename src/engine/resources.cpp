/*
 * Turns a resource path into a file under the content folder and reads it whole. LoadBytes goes
 * through LoadText, which goes through FindFile, so every load passes the IsSafePath check. The
 * content root is worked out on first use and then kept, while file contents are not cached.
 */
#include "engine/resources.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/log.h"

#ifndef SPIDER_DEFAULT_CONTENT_DIR
#define SPIDER_DEFAULT_CONTENT_DIR "content"
#endif

namespace engine {
namespace {

// Built on first call, so it is ready even during static initialisation. An empty string means the
// root has not been worked out yet.
std::string& Root() {
    static std::string root;
    return root;
}

std::optional<std::string> ReadWhole(const std::string& file) {
    // Binary mode keeps the bytes unchanged, which LoadBytes relies on. An empty file gives an
    // empty string, not nullopt.
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        return std::nullopt;
    std::ostringstream buffer;
    buffer << stream.rdbuf();
    return buffer.str();
}

// The nearest folder named SPIDER_DEFAULT_CONTENT_DIR that holds the game's settings, looking
// beside the executable and then in each folder above it: that finds the source tree's content
// from any build folder inside it, and content installed next to the game.
std::string FindContentNearExecutable() {
    std::error_code error;
    // This link exists on Linux; where it cannot be read, the relative default is used. The
    // error_code overload reports failure without throwing.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return SPIDER_DEFAULT_CONTENT_DIR;
    for (std::filesystem::path folder = exe.parent_path(); !folder.empty();
         folder = folder.parent_path()) {
        std::filesystem::path candidate = folder / SPIDER_DEFAULT_CONTENT_DIR;
        if (std::filesystem::is_regular_file(candidate / "config" / "settings.json", error)) {
            return candidate.string();
        }
        // The parent of the root folder is the root itself, so without this break the loop would
        // not end.
        if (folder == folder.root_path())
            break;
    }
    return SPIDER_DEFAULT_CONTENT_DIR;
}

}  // namespace

const std::string& Resources::ContentRoot() {
    std::string& root = Root();
    if (root.empty()) {
        const char* fromEnv = std::getenv("SPIDER_CONTENT_DIR");
        // A variable that is set but empty counts as unset.
        root = (fromEnv != nullptr && *fromEnv != '\0') ? fromEnv : FindContentNearExecutable();
    }
    return root;
}

// Setting an empty root makes the next ContentRoot call search again.
void Resources::SetContentRoot(const std::string& root) {
    Root() = root;
}

bool Resources::IsSafePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
        path.find('\0') != std::string::npos) {
        return false;
    }
    std::filesystem::path relative(path);
    for (const auto& part : relative) {
        // Whole parts are compared, so "a..b" passes, while "a/../b" is refused although it would
        // stay inside.
        if (part == "..")
            return false;
    }
    return true;
}

std::optional<std::string> Resources::FindFile(const std::string& path) {
    if (!IsSafePath(path)) {
        Log::Error("Resources: refused path outside the content folder: " + path);
        return std::nullopt;
    }
    std::error_code error;
    // The order decides between files of the same stem: x.json wins over x.txt. A path that
    // already has its extension matches at the last, empty entry.
    for (const char* extension : {".json", ".txt", ".csv", ""}) {
        std::string candidate = ContentRoot() + "/" + path + extension;
        if (std::filesystem::is_regular_file(candidate, error))
            return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    auto file = FindFile(path);
    if (!file)
        return std::nullopt;
    return ReadWhole(*file);
}

std::optional<std::vector<unsigned char>> Resources::LoadBytes(const std::string& path) {
    auto text = LoadText(path);
    if (!text)
        return std::nullopt;
    return std::vector<unsigned char>(text->begin(), text->end());
}

bool Resources::Exists(const std::string& path) {
    return FindFile(path).has_value();
}

}  // namespace engine
