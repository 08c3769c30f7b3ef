// Atomic file writes: temporary file, sync, rename, folder sync.
#include "engine/base/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace eng {

// Replaces a file in one step: the bytes go to a temporary file beside the target, which is synced
// and closed before a rename puts it in place. writeAll feeds the descriptor and leaves its reason
// in errno; writeFileAtomically keeps the first failing step with its errno and builds the error
// text from them. The sync has to come before the rename, or a crash could leave the new name on
// unwritten data.
bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            // A zero-byte result sets no errno, so one is supplied for the caller; retrying could
            // loop forever.
            errno = EIO;
            return false;
        }
        // A write may take only part: if 4 of 10 bytes went out, the next turn sends 6 from offset
        // 4.
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
    const std::string tmp = path + ".tmp";
    const char* step = nullptr;
    int err = 0;
    ::unlink(tmp.c_str());
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        step = "create";
        err = errno;
    } else {
        if (!writeAll(fd, bytes.data(), bytes.size()))
            step = "write", err = errno;
        else if (::fsync(fd) != 0)
            step = "sync", err = errno;
        // The descriptor is closed even after a failed write or sync, but the earlier error is the
        // one kept.
        if (::close(fd) != 0 && !step) step = "close", err = errno;
        if (!step && std::rename(tmp.c_str(), path.c_str()) != 0) step = "rename", err = errno;
        if (step) ::unlink(tmp.c_str());
    }
    if (step) {
        error = std::string(step) + ": " + std::strerror(err ? err : EIO);
        return false;
    }
    // The rename is durable once the folder is synced; a failure here loses nothing already written.
    const size_t slash = path.rfind('/');
    // Keeping the slash turns "/a" into "/" instead of an empty name; a bare "a" gives ".".
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    if (const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace eng
