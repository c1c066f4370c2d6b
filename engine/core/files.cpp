/*
 * Reads regular files whole and replaces output files through a temporary sibling. ReadRegularFile
 * judges the descriptor it has already opened and turns to NotARegularFile, which looks at the
 * path, for the wording of a refusal. OutputFile expects Open, Write, then Commit; Discard, run by
 * the destructor and at the start of Open, closes the descriptor and unlinks a temporary file that
 * was not committed.
 */
#include "engine/core/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace eng {

namespace {

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

}  // namespace

std::string NotARegularFile(const std::string& path) {
    struct stat st;
    // Any stat failure counts as no objection here, not just a missing file; the later open
    // reports the real error.
    if (::stat(path.c_str(), &st) != 0) return {};
    if (S_ISREG(st.st_mode)) return {};
    std::string kind = KindOf(st.st_mode);
    // KindOf's fallback already says "not a regular file", so the suffix goes on the kinds that
    // begin with "a ".
    return path + " is " + kind + (kind.rfind("a ", 0) == 0 ? ", not a regular file" : "");
}

bool ReadRegularFile(const std::string& path, std::string* bytes, std::string* error,
                     size_t maxBytes) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Saved at once, because building the message may change errno.
        int err = errno;
        *error = "cannot open " + path + ": " + std::strerror(err);
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        *error = NotARegularFile(path);
        // The path is looked up afresh, so it may give no reason: fstat itself failed, or the name
        // now leads elsewhere.
        if (error->empty()) *error = "cannot read " + path;
        return false;
    }
    if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        *error = path + " is larger than " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    bytes->clear();
    bytes->reserve(static_cast<size_t>(st.st_size));
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int err = errno;
            ::close(fd);
            *error = "cannot read " + path + ": " + std::strerror(err);
            return false;
        }
        if (n == 0) break;
        bytes->append(buffer, static_cast<size_t>(n));
        // The file can grow after fstat, so the limit is also held against the bytes really read.
        if (bytes->size() > maxBytes) {
            ::close(fd);
            *error = path + " is larger than " + std::to_string(maxBytes) + " bytes";
            return false;
        }
    }
    ::close(fd);
    return true;
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
    // Inode numbers are unique only within one device, hence the pair.
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

OutputFile::~OutputFile() {
    Discard();
}

bool OutputFile::Open(const std::string& target, std::string* error) {
    Discard();
    if (std::string why = NotARegularFile(target); !why.empty()) {
        *error = why;
        return false;
    }
    target_ = target;
    std::filesystem::path p(target);
    // Same folder as the target, so the rename stays within one directory. "out/a.txt" gives
    // "out/.a.txt.tmp-XXXXXX", whose X's mkostemp overwrites in place.
    temp_ = (p.parent_path() / ("." + p.filename().string() + ".tmp-XXXXXX")).string();
    fd_ = ::mkostemp(temp_.data(), O_CLOEXEC);
    if (fd_ < 0) {
        int err = errno;
        *error = "cannot write " + target + ": " + std::strerror(err);
        temp_.clear();
        return false;
    }
    committed_ = false;
    ::fchmod(fd_, 0644);
    return true;
}

bool OutputFile::Write(const void* data, size_t size, std::string* error) {
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd_, at, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno, so it is reported as a full disk.
            int err = n < 0 ? errno : ENOSPC;
            *error = "cannot write " + target_ + ": " + std::strerror(err);
            return false;
        }
        at += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool OutputFile::Commit(std::string* error, bool keepOpen) {
    if (fd_ < 0 || committed_) return committed_;
    // Data must reach the disk before the rename, or a crash could leave the target's name on
    // incomplete contents.
    if (::fsync(fd_) != 0) {
        int err = errno;
        *error = "cannot write " + target_ + ": " + std::strerror(err);
        return false;
    }
    if (std::rename(temp_.c_str(), target_.c_str()) != 0) {
        int err = errno;
        *error = "cannot put " + target_ + " in place: " + std::strerror(err);
        return false;
    }
    committed_ = true;
    // The descriptor follows the file, not its name, so it stays valid across the rename.
    if (!keepOpen) {
        ::close(fd_);
        fd_ = -1;
    }
    return true;
}

void OutputFile::Discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!committed_ && !temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
    committed_ = false;
}

}  // namespace eng
