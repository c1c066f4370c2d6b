// Files as a program's inputs and outputs meet them: named paths that may be anything (a FIFO
// that would block forever, a folder, a device), and outputs that must never leave a half
// written file in place of a good one.
#pragma once

#include <cstddef>
#include <string>

namespace eng {

// Reads the whole file at path. Anything but a regular file is refused by name without
// blocking (a FIFO is opened without waiting for a writer). False with one line in *error.
bool ReadRegularFile(const std::string& path, std::string* bytes, std::string* error,
                     size_t maxBytes = static_cast<size_t>(-1));
// "" when path is absent or a regular file; otherwise why it cannot be used as one.
std::string NotARegularFile(const std::string& path);
// True when a and b name one existing file (hard links, symlinks and ./ included).
bool SameFile(const std::string& a, const std::string& b);

// A file written beside its target under a temporary name and renamed into place by
// Commit, so the target is either what it was or the complete new file. Destroyed without
// Commit, the temporary file goes.
class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Refuses a target that exists and is not a regular file. False with *error.
    bool Open(const std::string& target, std::string* error);
    // The descriptor to write to; -1 before Open.
    int fd() const { return fd_; }
    const std::string& temporaryPath() const { return temp_; }
    const std::string& target() const { return target_; }
    // Writes everything or fails (a full disk); false with *error.
    bool Write(const void* data, size_t size, std::string* error);
    // Syncs, closes and renames into place. With keepOpen the descriptor stays usable and
    // goes on writing to the target itself (a file that grows as a run goes).
    bool Commit(std::string* error, bool keepOpen = false);
    void Discard();

private:
    int fd_ = -1;
    bool committed_ = false;
    std::string target_, temp_;
};

}  // namespace eng
