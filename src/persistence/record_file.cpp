/*
 * Reads record files whole and replaces them by rename. A save runs in a fixed order: the text
 * goes to a temporary file and is flushed, the present file becomes the backup, the temporary is
 * renamed over the record, and the folder is flushed. The record is not written in place, and the
 * backup depends on that, since it may be a hard link to the same data. A failed write or rename
 * is returned to the caller, while a failed backup is merely logged.
 */
#include "persistence/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/data_folder.h"
#include "engine/log.h"

namespace ZUserData {
namespace {

constexpr mode_t kFileMode = 0600;

RecordFile::StepHook stepHook = nullptr;

void Step(const char* step) {
    if (stepHook != nullptr)
        stepHook(step);
}

std::string Reason(const std::string& what, int savedErrno) {
    return what + ": " + std::strerror(savedErrno);
}

std::string FolderOf(const std::string& path) {
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

bool WriteAll(int fd, const std::string& text) {
    const char* data = text.data();
    std::size_t left = text.size();
    // write may take fewer bytes than asked, so the loop moves on by what was taken: of 100 bytes
    // with 60 written, the next call gets the last 40. A call interrupted by a signal (EINTR)
    // wrote nothing and is repeated.
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// Makes a rename inside the folder durable: without it a power cut can bring the old name back.
void SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)::fsync(fd);
    ::close(fd);
}

// Writes text to a new file at path (replacing one left over), flushed to the disk.
bool WriteDurableFile(const std::string& path, const std::string& text, std::string* error) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kFileMode);
    if (fd < 0) {
        if (error != nullptr)
            *error = Reason("cannot create " + path, errno);
        return false;
    }
    // The mode given to open is reduced by the umask and ignored for a file that already
    // existed; the records are the player's own, so make them owner-only explicitly.
    bool ok = ::fchmod(fd, kFileMode) == 0;
    if (ok)
        ok = WriteAll(fd, text);
    if (ok)
        ok = ::fsync(fd) == 0;
    // Saved before close and unlink can overwrite errno, so the message gives the cause of the
    // first failure.
    int savedErrno = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        if (error != nullptr)
            *error = Reason("cannot write " + path, savedErrno);
        ::unlink(path.c_str());
    }
    return ok;
}

// Makes the current content of path the backup, without a moment when no backup exists: a
// hard link (or, where links are not supported, a copy) is made under a temporary name and
// renamed over the backup.
void KeepAsBackup(const std::string& path, const std::string& backupPath) {
    struct stat info {};
    // With no record yet, or after MoveAside took a damaged one away, there is nothing to keep and
    // an existing backup stays.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return;
    // link fails when the new name already exists, so a staging file left by an interrupted save
    // has to go first.
    const std::string staging = RecordFile::TempPathFor(backupPath);
    ::unlink(staging.c_str());
    bool staged = ::link(path.c_str(), staging.c_str()) == 0;
    if (!staged) {
        RecordFile::ReadResult current = RecordFile::Read(path);
        staged = current.exists && current.error.empty() &&
                 WriteDurableFile(staging, current.text, nullptr);
    }
    // A failure here leaves the former backup in place and does not stop the save.
    if (!staged || ::rename(staging.c_str(), backupPath.c_str()) != 0) {
        ::unlink(staging.c_str());
        engine::Log::Warning("RecordFile: could not keep a backup of " + path + " as " +
                             backupPath);
    }
}

std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

}  // namespace

RecordFile::ReadResult RecordFile::Read(const std::string& path) {
    ReadResult result;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file is a normal answer: exists stays false and error empty. Other failures,
        // such as denied permission, set both, so the caller can tell an unreadable record from an
        // absent one.
        if (errno != ENOENT) {
            result.exists = true;
            result.error = Reason("cannot open " + path, errno);
        }
        return result;
    }
    result.exists = true;
    struct stat info {};
    // Exactly 33554432 bytes is still accepted; one more is refused.
    if (::fstat(fd, &info) == 0 && info.st_size > kMaxRecordBytes) {
        result.error =
            path + " is " + std::to_string(info.st_size) + " bytes, more than any record";
        ::close(fd);
        return result;
    }
    char buffer[16384];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            result.error = Reason("cannot read " + path, errno);
            // Drops the part read so far, so that half a record cannot pass for a whole one.
            result.text.clear();
            break;
        }
        if (got == 0)
            break;
        result.text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return result;
}

bool RecordFile::WriteAtomically(const std::string& path, const std::string& text,
                                 const std::string& backupPath, std::string* error) {
    const std::string temp = TempPathFor(path);
    if (!WriteDurableFile(temp, text, error))
        return false;
    Step("temp-written");
    if (!backupPath.empty() && backupPath != path)
        KeepAsBackup(path, backupPath);
    Step("backup-kept");
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        if (error != nullptr)
            *error = Reason("cannot replace " + path, errno);
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(FolderOf(path));
    Step("replaced");
    engine::DataFolder::NotifyChanged();
    return true;
}

// rename silently replaces an existing target, hence the search for a free name: the second file
// within one second ends in "-2", the third in "-3".
std::optional<std::string> RecordFile::MoveAside(const std::string& path) {
    const std::string base = path + ".damaged-" + TimeStamp();
    std::string aside = base;
    std::error_code error;
    // Several damaged files within one second each keep their own name.
    for (int n = 2; std::filesystem::exists(aside, error); ++n)
        aside = base + "-" + std::to_string(n);
    if (::rename(path.c_str(), aside.c_str()) != 0)
        return std::nullopt;
    SyncFolder(FolderOf(path));
    return aside;
}

void RecordFile::SetStepHookForTests(StepHook hook) {
    stepHook = hook;
}

std::string RecordFile::TempPathFor(const std::string& path) {
    return path + ".tmp";
}

// Call this only when no save of path is running, since it would take away the file that save is
// about to rename. A failed unlink, as when there is no leftover, is ignored.
void RecordFile::RemoveLeftoverTemp(const std::string& path) {
    const std::string temp = TempPathFor(path);
    if (::unlink(temp.c_str()) == 0) {
        engine::Log::Info("RecordFile: removed " + temp + " left by an interrupted save");
    }
}

}  // namespace ZUserData
