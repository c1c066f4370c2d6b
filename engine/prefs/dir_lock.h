// An exclusive claim on a data directory for the lifetime of the holder, so that two copies
// of a program never write the same saved settings. The operating system drops the claim
// when the process ends in any way, a kill included. In a browser there is one program per
// page and the claim always succeeds.
#pragma once

#include <memory>
#include <string>

namespace eng {

class DirLock {
public:
    enum class Result {
        Held,     // ours until the DirLock goes
        InUse,    // another process holds it
        NoAccess  // the lock file cannot be made or opened (read-only media, permissions)
    };
    // Claims <dir>/prefs.lock without waiting. *problem says why when not Held.
    static Result Acquire(const std::string& dir, std::unique_ptr<DirLock>* out,
                          std::string* problem);
    ~DirLock();
    DirLock(const DirLock&) = delete;
    DirLock& operator=(const DirLock&) = delete;

    // False when another program has claimed the directory since: the lock file now names
    // someone else (it was deleted and made again, or the directory is reached through a
    // second mount whose locks this one never sees). Read afresh each time, so it holds on
    // file systems that keep other clients' data only until the next open.
    bool StillOurs() const;

private:
    DirLock(int fd, std::string path, std::string token)
        : fd_(fd), path_(std::move(path)), token_(std::move(token)) {}
    int fd_;
    std::string path_;
    std::string token_;  // what this holder wrote into the lock file; empty: could not write
};

}  // namespace eng
