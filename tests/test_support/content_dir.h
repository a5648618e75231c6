#pragma once
// The content folder for tests and benchmarks: SPIDER_CONTENT_DIR when CTest sets it, else the
// nearest "content" folder (holding config/settings.json) above the running executable — the
// source tree's, since build trees live inside it. Test discovery runs binaries without the
// test environment, so the fallback matters.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace test_support {

inline std::string ContentDir() {
    if (const char* fromEnv = std::getenv("SPIDER_CONTENT_DIR"); fromEnv && *fromEnv) {
        return fromEnv;
    }
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return "content";
    for (std::filesystem::path folder = exe.parent_path(); !folder.empty();
         folder = folder.parent_path()) {
        if (std::filesystem::is_regular_file(folder / "content" / "config" / "settings.json",
                                             error)) {
            return (folder / "content").string();
        }
        if (folder == folder.root_path())
            break;
    }
    return "content";
}

}  // namespace test_support
