/*
 * Classifies what lies at a store's path, moves a damaged store out of the way, and explains why a
 * folder refuses writes. InspectStore settles the file types of the store and its two journals
 * first, and only then opens the main file to compare its first 16 bytes. Failures come back as
 * message text for the caller to show. No state is kept between calls, so each answer describes
 * the disk only at that moment.
 */
#include "engine/prefs/store_files.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <sys/statvfs.h>
#include <unistd.h>

namespace eng {

namespace fs = std::filesystem;

namespace {

// Does not follow symbolic links, so a link whose target is gone still counts as existing.
bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

// Empty when the path is absent or a regular file (through any symlinks); otherwise why not.
std::string NotRegular(const std::string& path) {
    std::error_code ec;
    fs::file_status link = fs::symlink_status(path, ec);
    // Tested before ec because the library may also set ec for a missing path, and absence is
    // acceptable here.
    if (link.type() == fs::file_type::not_found) return {};
    if (ec) return "cannot look at " + path + ": " + ec.message();
    fs::file_status target = fs::status(path, ec);
    if (target.type() == fs::file_type::not_found) return path + " is a symbolic link to nothing";
    if (ec) return "cannot look at " + path + ": " + ec.message();
    if (target.type() != fs::file_type::regular) return path + " is not a regular file";
    return {};
}

}  // namespace

StoreFile InspectStore(const std::string& path) {
    StoreFile out;
    // One bad journal makes the whole store Unusable, even when the main file is absent or fine.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        if (std::string why = NotRegular(path + suffix); !why.empty()) {
            out.kind = StoreFile::Kind::Unusable;
            out.problem = why;
            return out;
        }
    }
    if (!Exists(path)) return out;
    // ISO C does not require fopen to set errno, so it is cleared to keep a stale error out of the
    // message; EIO fills in when it stays 0.
    errno = 0;
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) {
        out.kind = StoreFile::Kind::Unusable;
        out.problem = "cannot read " + path + ": " + std::strerror(errno ? errno : EIO);
        return out;
    }
    char header[16] = {};
    size_t got = std::fread(header, 1, sizeof header, in);
    bool atEnd = std::feof(in) != 0, failed = std::ferror(in) != 0;
    std::fclose(in);
    // A read error can also yield 0 bytes, so Empty needs end of file as well.
    if (got == 0 && atEnd) {
        out.kind = StoreFile::Kind::Empty;
    } else if (failed) {
        out.kind = StoreFile::Kind::Unusable;
        out.problem = "cannot read " + path;
    } else if (got < 16 || std::memcmp(header, "SQLite format 3", 16) != 0) {
        // The 16 compared bytes are 15 characters plus the literal's terminating zero. A 10-byte
        // file also ends here, since got is below 16.
        out.kind = StoreFile::Kind::NotSqlite;
        out.problem = "file is not a database";
    } else {
        out.kind = StoreFile::Kind::Database;
    }
    return out;
}

bool MoveStoreAside(const std::string& path, std::string* moved, std::string* problem) {
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
    std::string base = path + ".corrupt-" + std::to_string(seconds);
    std::string target = base;
    // With a base of s.db.corrupt-100 already taken, the next names tried are s.db.corrupt-100-2
    // and then -3.
    for (int n = 2; Exists(target) || Exists(target + "-wal"); ++n) {
        target = base + "-" + std::to_string(n);
    }
    for (const char* suffix : {"-wal", "-shm", ""}) {
        std::string from = path + suffix;
        if (!Exists(from)) continue;
        std::error_code ec;
        fs::rename(from, target + suffix, ec);
        // The main file is renamed last, so it is still at path whenever this returns false.
        if (ec) {
            *problem = "cannot rename " + from + ": " + ec.message();
            return false;
        }
    }
    *moved = target;
    return true;
}

bool HasWalData(const std::string& path) {
    std::error_code ec;
    // On failure file_size returns the largest uintmax_t, so size means something only when ec is
    // clear.
    uintmax_t size = fs::file_size(path + "-wal", ec);
    return !ec && size > 0;
}

std::string WhyDirNotWritable(const std::string& dir) {
    const std::string at = dir.empty() ? "." : dir;
    struct statvfs disk;
    // Asked before access, whose error would not single out the mount; if statvfs itself fails,
    // access decides.
    if (statvfs(at.c_str(), &disk) == 0 && (disk.f_flag & ST_RDONLY))
        return at + " is on a read-only file system";
    if (access(at.c_str(), W_OK) != 0) {
        // Saved at once because building the message may change errno.
        int err = errno;
        return at + " cannot be written: " + std::strerror(err);
    }
    return {};
}

}  // namespace eng
