#pragma once
// AtomicFile: replaces a file's whole content so that a reader (or the next start after a
// crash) sees either the old file or the new one, never half of each: the text goes to a
// temporary file beside the target, is flushed to disk, and is renamed over the target.
#include <optional>
#include <string>

namespace Morvik::Spider::Services {

class AtomicFile {
  public:
    // False (with a log line) when the file cannot be written; the old file is then untouched.
    [[nodiscard]] static bool Write(const std::string& path, const std::string& content);
    // The whole file, or nothing when it cannot be read.
    [[nodiscard]] static std::optional<std::string> Read(const std::string& path);
};

}  // namespace Morvik::Spider::Services
