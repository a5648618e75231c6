/*
 * Chooses, creates and remembers one data folder for the whole process, and passes on word of
 * finished saves. The path and the listener are function-local statics shared by the static
 * methods; an empty stored path means none has been chosen yet, and Path then resolves and creates
 * one.
 */
#include "engine/data_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/log.h"

namespace engine {
namespace {

std::string& CurrentPath() {
    static std::string path;
    return path;
}

// An unset variable and one set to nothing both come back empty, so Resolve moves on to its next
// choice in either case.
std::string FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

std::string WithoutTrailingSeparator(std::string path) {
    // Stopping at one character keeps the root folder "/" from becoming an empty path.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::function<void()>& ChangeListener() {
    static std::function<void()> listener;
    return listener;
}

}  // namespace

void DataFolder::NotifyChanged() {
    // An empty function tests false, so without a listener this does nothing.
    if (const auto& listener = ChangeListener())
        listener();
}

void DataFolder::SetChangeListener(std::function<void()> listener) {
    ChangeListener() = std::move(listener);
}

std::string DataFolder::Resolve(const std::optional<std::string>& explicitPath) {
    if (explicitPath && !explicitPath->empty())
        return WithoutTrailingSeparator(*explicitPath);
    if (std::string fromEnv = FromEnvironment("SPIDER_DATA_DIR"); !fromEnv.empty()) {
        return WithoutTrailingSeparator(fromEnv);
    }
    if (std::string xdg = FromEnvironment("XDG_DATA_HOME"); !xdg.empty()) {
        // Trimming first avoids a doubled separator: "/data/" becomes "/data/spider".
        return WithoutTrailingSeparator(xdg) + "/spider";
    }
    std::string home = FromEnvironment("HOME");
    if (home.empty())
        home = ".";
    return WithoutTrailingSeparator(home) + "/.local/share/spider";
}

bool DataFolder::EnsureExists(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error) {
        Log::Error("Cannot create the data folder " + path + ": " + error.message());
        return false;
    }
    std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, error);
    return true;
}

const std::string& DataFolder::Path() {
    // This is a reference to the stored string, so a caller that keeps the result sees later
    // SetPath changes.
    std::string& path = CurrentPath();
    if (path.empty()) {
        path = Resolve(std::nullopt);
        (void)EnsureExists(path);
    }
    return path;
}

void DataFolder::SetPath(const std::string& path) {
    // Clearing the stored path makes the next Path call resolve the default again.
    CurrentPath() = path.empty() ? std::string() : WithoutTrailingSeparator(path);
    if (!path.empty())
        (void)EnsureExists(CurrentPath());
}

}  // namespace engine
