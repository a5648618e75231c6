/*
 * Keeps analytics events as lines in a folder, within a size limit per file and one for the whole
 * queue. New lines go to one current file; when the next would make it too large, it is sealed by
 * renaming it to a numbered file. Sealed files can be listed, rewritten or removed, and when the
 * total passes its cap they are deleted from the lowest number up. Methods ending in Locked take
 * no lock themselves and expect the caller to hold mutex_, which lets Append chain them under one
 * lock.
 */
#include "services/analytics_event_queue.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "engine/data_folder.h"
#include "engine/log.h"
#include "services/atomic_file.h"

namespace Morvik::Spider::Services {
namespace fs = std::filesystem;
namespace {

constexpr const char* kSealedPrefix = "events-";
constexpr const char* kSealedSuffix = ".jsonl";

// The number n of "events-<n>.jsonl", or nothing for any other file.
std::optional<unsigned long long> SealNumber(const fs::path& file) {
    std::string name = file.filename().string();
    std::string prefix = kSealedPrefix;
    std::string suffix = kSealedSuffix;
    // The size test turns away "events-.jsonl", which has no digits, and keeps the length computed
    // below from wrapping around.
    if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) ||
        !name.ends_with(suffix)) {
        return std::nullopt;
    }
    // For "events-000000000012.jsonl" this takes 25 - 7 - 6 = 12 characters, which stoull reads as
    // 12.
    std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    if (digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoull(digits);
}

// A file that is missing or cannot be measured counts as 0, so a current file not yet created
// looks empty.
std::size_t FileBytes(const fs::path& file) {
    std::error_code error;
    auto size = fs::file_size(file, error);
    return error ? 0 : static_cast<std::size_t>(size);
}

}  // namespace

AnalyticsEventQueue::AnalyticsEventQueue(std::string folder, AnalyticsQueueLimits limits)
    : folder_(std::move(folder)), limits_(limits) {
    usable_ = engine::DataFolder::EnsureExists(folder_);
}

std::string AnalyticsEventQueue::DefaultFolder() {
    return engine::DataFolder::Path() + "/analytics";
}

fs::path AnalyticsEventQueue::CurrentFile() const {
    return fs::path(folder_) / kCurrentFileName;
}

bool AnalyticsEventQueue::Append(const std::string& line) {
    std::lock_guard lock(mutex_);
    if (!usable_)
        return false;
    // The 1 is the newline. With a limit of 100 and 90 bytes in the file, a line of 9 still fits,
    // while a line of 10 makes 101 and seals the file first.
    if (FileBytes(CurrentFile()) + line.size() + 1 > limits_.maxFileBytes)
        SealCurrentLocked();
    std::ofstream out(CurrentFile(), std::ios::app | std::ios::binary);
    out << line << '\n';
    out.flush();
    if (!out) {
        engine::Log::Error("AnalyticsEventQueue: cannot append to " + CurrentFile().string());
        return false;
    }
    EnforceTotalCapLocked();
    return true;
}

void AnalyticsEventQueue::SealCurrent() {
    std::lock_guard lock(mutex_);
    SealCurrentLocked();
}

unsigned long long AnalyticsEventQueue::NextSealNumberLocked() const {
    unsigned long long next = 1;
    // One above the highest number present, so 3 and 7 give 8 and a gap is not refilled; that
    // keeps number order equal to age. The dereference holds because SealedFilesLocked lists only
    // names that SealNumber accepts.
    for (const fs::path& file : SealedFilesLocked())
        next = std::max(next, *SealNumber(file) + 1);
    return next;
}

void AnalyticsEventQueue::SealCurrentLocked() {
    // Without this, a line longer than the limit would seal an empty file before being written.
    if (FileBytes(CurrentFile()) == 0)
        return;
    char name[64];
    std::snprintf(name, sizeof name, "%s%012llu%s", kSealedPrefix, NextSealNumberLocked(),
                  kSealedSuffix);
    std::error_code error;
    fs::rename(CurrentFile(), fs::path(folder_) / name, error);
    if (error) {
        engine::Log::Error("AnalyticsEventQueue: cannot seal " + CurrentFile().string() + ": " +
                           error.message());
    }
}

std::vector<fs::path> AnalyticsEventQueue::SealedFilesLocked() const {
    std::vector<std::pair<unsigned long long, fs::path>> numbered;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_, error)) {
        if (auto number = SealNumber(entry.path()))
            numbered.emplace_back(*number, entry.path());
    }
    std::sort(numbered.begin(), numbered.end());
    std::vector<fs::path> files;
    for (auto& [number, path] : numbered)
        files.push_back(std::move(path));
    return files;
}

std::vector<fs::path> AnalyticsEventQueue::SealedFiles() const {
    std::lock_guard lock(mutex_);
    return SealedFilesLocked();
}

std::size_t AnalyticsEventQueue::TotalBytesLocked() const {
    std::size_t total = FileBytes(CurrentFile());
    for (const fs::path& file : SealedFilesLocked())
        total += FileBytes(file);
    return total;
}

std::size_t AnalyticsEventQueue::TotalBytes() const {
    std::lock_guard lock(mutex_);
    return TotalBytesLocked();
}

void AnalyticsEventQueue::EnforceTotalCapLocked() {
    std::size_t total = TotalBytesLocked();
    if (total <= limits_.maxTotalBytes)
        return;
    // The current file is not a candidate. With a cap of 100, sealed files of 40 and 40 and a
    // current file of 30, the total of 110 drops to 70 after the first removal and the loop stops.
    for (const fs::path& file : SealedFilesLocked()) {
        if (total <= limits_.maxTotalBytes)
            break;
        std::size_t bytes = FileBytes(file);
        std::error_code error;
        fs::remove(file, error);
        total -= std::min(total, bytes);
        engine::Log::Warning("AnalyticsEventQueue: the queue is full; the oldest events (" +
                             file.filename().string() + ") were dropped");
    }
}

bool AnalyticsEventQueue::ReplaceSealed(const fs::path& file, const std::string& content) {
    std::lock_guard lock(mutex_);
    std::error_code error;
    // Paths from SealedFiles are used after its lock is released, and an Append may have dropped
    // the file meanwhile; writing it then would bring dropped events back.
    if (!fs::exists(file, error))
        return false;
    return AtomicFile::Write(file.string(), content);
}

void AnalyticsEventQueue::RemoveSealed(const fs::path& file) {
    std::lock_guard lock(mutex_);
    std::error_code error;
    fs::remove(file, error);
}

}  // namespace Morvik::Spider::Services
