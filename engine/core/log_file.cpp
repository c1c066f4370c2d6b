#include "engine/core/log_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/statvfs.h>

namespace eng {

LogFile::~LogFile() {
    Close();
}

bool LogFile::Open(const std::string& path, uint64_t maxBytes, std::string* error) {
    Close();
    path_ = path;
    maxBytes_ = maxBytes;
    if (!Rotate(error)) return false;
    // The log shares its disk with the saves: on a nearly full one its two files together
    // keep to a quarter of the room left, so progress still finds space.
    struct statvfs disk;
    if (fstatvfs(fileno(file_), &disk) == 0) {
        uint64_t room = uint64_t{disk.f_bavail} * disk.f_frsize;
        maxBytes_ = std::min<uint64_t>(maxBytes_, std::max<uint64_t>(room / 8, kMinBytes));
    }
    return true;
}

void LogFile::Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    written_ = 0;
}

bool LogFile::Rotate(std::string* error) {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    written_ = 0;
    // A file that cannot be moved aside (or is not there) is simply started over.
    std::rename(path_.c_str(), (path_ + ".1").c_str());
    file_ = std::fopen(path_.c_str(), "w");
    if (!file_) {
        if (error) *error = "cannot write " + path_ + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool LogFile::WriteLine(std::string_view line) {
    if (!file_) return false;
    uint64_t size = line.size() + 1;
    // With a cap of 100 and 90 written, a 20-character line counts 21 and rotates first. The
    // written_ > 0 test lets an oversized line go whole into a fresh file instead of rotating an
    // empty one.
    if (written_ > 0 && written_ + size > maxBytes_ && !Rotate(nullptr)) return false;
    bool ok = std::fwrite(line.data(), 1, line.size(), file_) == line.size() &&
              std::fputc('\n', file_) != EOF && std::fflush(file_) == 0;
    if (!ok) {
        Close();
        return false;
    }
    written_ += size;
    return true;
}

}  // namespace eng
