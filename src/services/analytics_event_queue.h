#pragma once
// AnalyticsEventQueue: analytics events kept on disk until they are uploaded, as JSON lines.
//
// New events are appended to "events.jsonl" in the queue folder. When that file would grow past
// maxFileBytes it is sealed: renamed to "events-<n>.jsonl" with a rising number n, and a new
// current file begins. The uploader only reads sealed files (it seals the current one first),
// so the two never write the same file. When all files together pass maxTotalBytes the oldest
// sealed files are deleted, with a log line: a player who never goes online loses the oldest
// events, not disk space. All methods may be called from any thread.
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Morvik::Spider::Services {

struct AnalyticsQueueLimits {
    std::size_t maxFileBytes = 64 * 1024;
    std::size_t maxTotalBytes = 1024 * 1024;
};

class AnalyticsEventQueue {
  public:
    explicit AnalyticsEventQueue(std::string folder, AnalyticsQueueLimits limits = {});

    // The data folder's "analytics" folder.
    [[nodiscard]] static std::string DefaultFolder();

    // True when the folder exists or could be made.
    [[nodiscard]] bool IsUsable() const { return usable_; }
    // Appends one event line (without its line end); false when it cannot be written.
    [[nodiscard]] bool Append(const std::string& line);
    // Seals the current file when it holds anything.
    void SealCurrent();
    // The sealed files, oldest first.
    [[nodiscard]] std::vector<std::filesystem::path> SealedFiles() const;
    // Replaces a sealed file's content (after part of it was uploaded); false when the file is
    // gone (deleted by the size cap meanwhile), in which case nothing is written.
    [[nodiscard]] bool ReplaceSealed(const std::filesystem::path& file, const std::string& content);
    void RemoveSealed(const std::filesystem::path& file);
    // Bytes in all files of the queue.
    [[nodiscard]] std::size_t TotalBytes() const;
    [[nodiscard]] const std::string& Folder() const { return folder_; }

    static constexpr const char* kCurrentFileName = "events.jsonl";

  private:
    [[nodiscard]] std::filesystem::path CurrentFile() const;
    void SealCurrentLocked();
    void EnforceTotalCapLocked();
    [[nodiscard]] std::vector<std::filesystem::path> SealedFilesLocked() const;
    [[nodiscard]] std::size_t TotalBytesLocked() const;
    [[nodiscard]] unsigned long long NextSealNumberLocked() const;

    std::string folder_;
    AnalyticsQueueLimits limits_;
    bool usable_ = false;
    mutable std::mutex mutex_;
};

}  // namespace Morvik::Spider::Services
