#pragma once
// Built-in resources: read-only files under the content folder, addressed by a relative path
// without extension ("Data/Type1/Map_1_3"), as text or bytes.
//
// The content folder is, in this order: SetContentRoot, the SPIDER_CONTENT_DIR environment
// variable, the nearest "content" folder (holding config/settings.json) beside the executable
// or above it. A path that could leave the content
// folder (absolute, "..", a backslash or a NUL) is refused with a log line.
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Resources {
public:
    [[nodiscard]] static const std::string& ContentRoot();
    static void SetContentRoot(const std::string& root);

    // The text of the resource, trying the extensions ".json", ".txt", ".csv" and then the path
    // as it is; nothing when no such file exists or the path is refused.
    [[nodiscard]] static std::optional<std::string> LoadText(const std::string& path);
    [[nodiscard]] static std::optional<std::vector<unsigned char>> LoadBytes(
        const std::string& path);
    [[nodiscard]] static bool Exists(const std::string& path);
    // The file on disk that a resource path names, or nothing.
    [[nodiscard]] static std::optional<std::string> FindFile(const std::string& path);
    // True for a relative path that stays inside the content folder.
    [[nodiscard]] static bool IsSafePath(const std::string& path);
};

}  // namespace engine
