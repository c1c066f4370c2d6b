#include "engine/prefs/dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/platform/capabilities.h"

namespace eng {

DirLock::Result DirLock::Acquire(const std::string& dir, std::unique_ptr<DirLock>* out,
                                 std::string* problem) {
    if constexpr (!capabilities::kDataDirLock) {
        out->reset(new DirLock(-1));
        return Result::Held;
    }
    std::string path = (dir.empty() ? std::string(".") : dir) + "/prefs.lock";
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A lock file left by another user or on read-only media still locks when opened to read.
    if (fd < 0 && (errno == EACCES || errno == EROFS))
        fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *problem = "cannot open " + path + ": " + std::strerror(errno);
        return Result::NoAccess;
    }
    // flock, not fcntl: SQLite's own fcntl locks on the database stay out of its way, and a
    // second open of the file in this process cannot silently drop it.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int err = errno;
        close(fd);
        if (err == EWOULDBLOCK) {
            *problem = path + " is held by another process";
            return Result::InUse;
        }
        *problem = "cannot lock " + path + ": " + std::strerror(err);
        return Result::NoAccess;
    }
    out->reset(new DirLock(fd));
    return Result::Held;
}

DirLock::~DirLock() {
    if (fd_ >= 0) close(fd_);
}

}  // namespace eng
