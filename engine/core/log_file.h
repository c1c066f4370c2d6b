// The log's file: every line, appended and flushed as it comes, so a crash loses nothing
// already written. Opening keeps the file of the previous run as "<path>.1"; a file that
// reaches its size cap is moved there too and a fresh one begun, so the two together never
// hold much more than twice the cap. No thread of its own: the caller serialises writes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace eng {

class LogFile {
public:
    LogFile() = default;
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // False with the reason in *error when the file cannot be created. The cap shrinks to
    // fit a disk with little room left.
    bool Open(const std::string& path, uint64_t maxBytes, std::string* error);
    void Close();
    bool isOpen() const { return file_ != nullptr; }
    const std::string& path() const { return path_; }

    // One line; the newline is added. A write that fails closes the file: false then.
    bool WriteLine(std::string_view line);

private:
    // A cap never goes below this, so a run still logs its first lines on a full disk.
    static constexpr uint64_t kMinBytes = 4096;
    bool Rotate(std::string* error);

    std::FILE* file_ = nullptr;
    std::string path_;
    uint64_t maxBytes_ = 0;
    uint64_t written_ = 0;
};

}  // namespace eng
