// A fault-injecting SQLite VFS for tests, over the platform's own VFS: while installed it is
// the default, so every store opened by the code under test goes through it. Faults are
// armed and disarmed at any moment; a disarmed FaultVfs passes everything straight through.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>

namespace testing_vfs {

struct Faults {
    // Writes to any file fail with this code (SQLITE_FULL, SQLITE_IOERR_WRITE …) once this
    // many more bytes have been written; -1 for never.
    int64_t writeBudget = -1;
    int writeError = SQLITE_FULL;
    // Growing the shared-memory file fails as on a full disk (SQLITE_IOERR_SHMSIZE).
    bool shmFull = false;
    // Opening the main database file fails with this code (SQLITE_CANTOPEN, SQLITE_PERM);
    // 0 for never.
    int openError = 0;
    // Taking a write lock (file or WAL lock) reports SQLITE_BUSY this many more times;
    // -1 for always.
    int busyLocks = 0;
};

class FaultVfs {
public:
    // Registers itself as the default VFS; the previous default comes back on destruction.
    FaultVfs();
    ~FaultVfs();
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    Faults& faults() { return faults_; }
    void Clear() { faults_ = Faults(); }
    // How many times a fault was injected since the last call.
    int TakeInjected();
    void NoteInjected() { ++injected_; }

private:
    friend struct FaultFile;
    bool ConsumeWrite(int64_t bytes);
    bool ConsumeBusy();

    sqlite3_vfs vfs_{};
    sqlite3_vfs* real_ = nullptr;
    Faults faults_;
    int injected_ = 0;
};

}  // namespace testing_vfs
