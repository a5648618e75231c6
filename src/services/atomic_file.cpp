/*
 * Write builds the new content in a uniquely named sibling file and renames it over the target as
 * the last step, so each earlier failure leaves the target alone; Read loads a file in one go.
 */
#include "services/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/data_folder.h"
#include "engine/log.h"

namespace Morvik::Spider::Services {
namespace {

bool WriteAll(int fd, const std::string& content) {
    std::size_t written = 0;
    while (written < content.size()) {
        // write may take only part of the data, so the loop continues from the count so far; a
        // call interrupted by a signal is repeated.
        ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

bool AtomicFile::Write(const std::string& path, const std::string& content) {
    std::string temporary = path + ".tmp-XXXXXX";
    int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        engine::Log::Error("AtomicFile: cannot create a temporary file for " + path + ": " +
                           std::strerror(errno));
        return false;
    }
    // The data must reach the disk before the rename, or a crash could leave the new name on
    // incomplete content.
    bool ok = WriteAll(fd, content) && ::fsync(fd) == 0;
    int savedErrno = errno;
    ok = (::close(fd) == 0) && ok;
    if (ok && std::rename(temporary.c_str(), path.c_str()) == 0) {
        engine::DataFolder::NotifyChanged();
        return true;
    }
    // ok is still true here only when the rename failed, so errno is the rename's.
    if (ok)
        savedErrno = errno;
    ::unlink(temporary.c_str());
    engine::Log::Error("AtomicFile: cannot write " + path + ": " + std::strerror(savedErrno));
    return false;
}

std::optional<std::string> AtomicFile::Read(const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        return std::nullopt;
    std::ostringstream buffer;
    buffer << stream.rdbuf();
    // An empty file passes this check and gives an empty string, not nullopt.
    if (stream.bad())
        return std::nullopt;
    return buffer.str();
}

}  // namespace Morvik::Spider::Services
