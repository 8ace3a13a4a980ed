/*
 * Writes all the bytes to a temporary file, syncs it, renames it over the target and then syncs
 * the folder. The first sync must come before the rename, or a power cut could leave the target's
 * name on data that never reached the disk. A failure in writing or renaming removes the temporary
 * file.
 */
#include "engine/services/DurableFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace Engine {
namespace {

// One write may take only part of the bytes, so the view is shortened by what was taken until
// nothing is left.
bool WriteAll(int fd, std::string_view contents) {
    while (!contents.empty()) {
        const ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        contents.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

} // namespace

bool DurableFile::Write(const std::filesystem::path& file, std::string_view contents, std::string& error) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    const std::filesystem::path temporary = file.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    const bool written = WriteAll(fd, contents) && ::fsync(fd) == 0;
    // close may change errno, so the cause of a failed write or sync is kept first.
    const int savedErrno = errno;
    ::close(fd);
    if (!written) {
        error = std::strerror(savedErrno);
        std::filesystem::remove(temporary, ec);
        return false;
    }
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        error = ec.message();
        std::filesystem::remove(temporary, ec);
        return false;
    }
    // The rename itself reaches the disk with the folder's entry.
    if (const int dir = ::open(file.has_parent_path() ? file.parent_path().c_str() : ".", O_RDONLY | O_CLOEXEC);
        dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace Engine
