#include "engine/prefs/dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "engine/platform/capabilities.h"

namespace eng {

DirLock::Result DirLock::Acquire(const std::string& dir, std::unique_ptr<DirLock>* out,
                                 std::string* problem) {
    if constexpr (!capabilities::kDataDirLock) {
        out->reset(new DirLock(-1, {}, {}));
        return Result::Held;
    }
    std::string path = (dir.empty() ? std::string(".") : dir) + "/prefs.lock";
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // The first refusal is the real cause: a second open of a lock file that is not there
    // would only say "No such file or directory".
    int err = errno;
    // A lock file left by another user or on read-only media still locks when opened to read.
    if (fd < 0 && (err == EACCES || err == EROFS)) {
        fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 && errno != ENOENT) err = errno;
    }
    if (fd < 0) {
        *problem = "cannot open " + path + ": " + std::strerror(err);
        return Result::NoAccess;
    }
    // flock, not fcntl: SQLite's own fcntl locks on the database stay out of its way, and a
    // second open of the file in this process cannot silently drop it.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        err = errno;
        close(fd);
        if (err == EWOULDBLOCK) {
            *problem = path + " is held by another process";
            return Result::InUse;
        }
        *problem = "cannot lock " + path + ": " + std::strerror(err);
        return Result::NoAccess;
    }
    // Who holds it, for StillOurs: a lock file read-only to us keeps no name.
    std::random_device seed;
    std::string token = "tuoluo " + std::to_string(getpid()) + " " + std::to_string(seed()) +
                        std::to_string(seed()) + "\n";
    bool named = ftruncate(fd, 0) == 0 &&
                 pwrite(fd, token.data(), token.size(), 0) == static_cast<ssize_t>(token.size());
    out->reset(new DirLock(fd, path, named ? token : std::string()));
    return Result::Held;
}

bool DirLock::StillOurs() const {
    if constexpr (!capabilities::kDataDirLock) return true;
    if (token_.empty()) return true;
    int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // Gone and not made again, or unreadable for now: nothing says another program has it.
    if (fd < 0) return true;
    char buffer[128];
    ssize_t n = pread(fd, buffer, sizeof buffer, 0);
    close(fd);
    return n < 0 || std::string(buffer, static_cast<size_t>(n)) == token_;
}

DirLock::~DirLock() {
    if (fd_ >= 0) close(fd_);
}

}  // namespace eng
