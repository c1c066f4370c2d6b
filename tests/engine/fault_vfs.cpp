/*
 * Wraps SQLite's default VFS in one that fails on demand: refused opens, writes past a byte
 * budget, busy locks and shared memory that cannot grow. While a FaultVfs lives it is the default
 * VFS, so connections that name no other go through Open, which pairs each file with one from the
 * real VFS. The file methods consult the active FaultVfs through a global pointer, then either
 * return an error or forward the call. Connections opened this way must be closed before the
 * FaultVfs is destroyed.
 */
#include "fault_vfs.h"

#include <cstring>

namespace testing_vfs {

namespace {
// SQLite hands the file methods only a file, so they find the fault settings here. There is one
// slot, so only one FaultVfs may exist at a time, and it is null outside its lifetime.
FaultVfs* g_active = nullptr;
}  // namespace

// A file of the real VFS followed by what the faults need to know about it.
struct FaultFile {
    sqlite3_file base;  // first: SQLite sees a FaultFile as an sqlite3_file
    // Allocated in Open at the size the real VFS asks for, and freed in Close.
    sqlite3_file* real;

    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<FaultFile*>(f)->real; }

    static int Close(sqlite3_file* f) {
        sqlite3_file* real = Real(f);
        // A file without methods was never opened by the real VFS, so there is nothing to close.
        // The memory is released whatever the close returns.
        int rc = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
        sqlite3_free(real);
        return rc;
    }
    static int Read(sqlite3_file* f, void* buf, int amount, sqlite3_int64 offset) {
        return Real(f)->pMethods->xRead(Real(f), buf, amount, offset);
    }
    static int Write(sqlite3_file* f, const void* buf, int amount, sqlite3_int64 offset) {
        // A refused write is refused whole: none of its bytes reach the real file.
        if (!g_active->ConsumeWrite(amount)) return g_active->faults_.writeError;
        return Real(f)->pMethods->xWrite(Real(f), buf, amount, offset);
    }
    static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
        return Real(f)->pMethods->xTruncate(Real(f), size);
    }
    static int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
    static int FileSize(sqlite3_file* f, sqlite3_int64* size) {
        return Real(f)->pMethods->xFileSize(Real(f), size);
    }
    static int Lock(sqlite3_file* f, int level) {
        // Shared locks pass untouched, so readers still get in; only the stronger locks that
        // writing needs can be reported busy.
        if (level > SQLITE_LOCK_SHARED && g_active->ConsumeBusy()) return SQLITE_BUSY;
        return Real(f)->pMethods->xLock(Real(f), level);
    }
    static int Unlock(sqlite3_file* f, int level) {
        return Real(f)->pMethods->xUnlock(Real(f), level);
    }
    static int CheckReservedLock(sqlite3_file* f, int* out) {
        return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
    }
    static int FileControl(sqlite3_file* f, int op, void* arg) {
        return Real(f)->pMethods->xFileControl(Real(f), op, arg);
    }
    static int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
    static int DeviceCharacteristics(sqlite3_file* f) {
        return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
    }
    static int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
        // Only requests that may grow the shared memory fail; mapping what already exists still
        // works.
        if (extend && g_active->faults_.shmFull) {
            ++g_active->injected_;
            return SQLITE_IOERR_SHMSIZE;
        }
        return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
    }
    static int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
        // In WAL mode these locks do the work of the file locks. Releases and shared locks are let
        // through, and do not use up the busy count.
        if ((flags & SQLITE_SHM_LOCK) && (flags & SQLITE_SHM_EXCLUSIVE) && g_active->ConsumeBusy())
            return SQLITE_BUSY;
        return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
    }
    static void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
    static int ShmUnmap(sqlite3_file* f, int deleteFlag) {
        return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
    }
    static int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
        // No memory-mapped reads: every page goes through Read.
        (void)f, (void)offset, (void)amount;
        *out = nullptr;
        // Success with a null page tells SQLite that no mapping is available and that it should
        // read normally; an error code would fail the read instead.
        return SQLITE_OK;
    }
    static int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
        (void)f, (void)offset, (void)page;
        // Fetch gives out no pages, so there is nothing to release.
        return SQLITE_OK;
    }
};

namespace {

// Filled by position, so the order must match sqlite3_io_methods. Version 3 tells SQLite that the
// shared-memory and fetch entries are present.
const sqlite3_io_methods kMethods = {
    3,
    FaultFile::Close,
    FaultFile::Read,
    FaultFile::Write,
    FaultFile::Truncate,
    FaultFile::Sync,
    FaultFile::FileSize,
    FaultFile::Lock,
    FaultFile::Unlock,
    FaultFile::CheckReservedLock,
    FaultFile::FileControl,
    FaultFile::SectorSize,
    FaultFile::DeviceCharacteristics,
    FaultFile::ShmMap,
    FaultFile::ShmLock,
    FaultFile::ShmBarrier,
    FaultFile::ShmUnmap,
    FaultFile::Fetch,
    FaultFile::Unfetch,
};

// The real VFS travels in pAppData. Calls must pass it as their first argument, not the wrapper,
// because its functions expect their own object.
sqlite3_vfs* Real(sqlite3_vfs* vfs) {
    return static_cast<sqlite3_vfs*>(vfs->pAppData);
}

int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* ours = reinterpret_cast<FaultFile*>(file);
    // SQLite calls xClose only on a file whose methods are set, so this stays null until the open
    // has fully succeeded.
    ours->base.pMethods = nullptr;
    // Only the main database is refused; journals, WAL and temporary files still open. Checking
    // before the allocation leaves nothing to free.
    if ((flags & SQLITE_OPEN_MAIN_DB) && g_active->faults().openError) {
        g_active->NoteInjected();
        return g_active->faults().openError;
    }
    sqlite3_vfs* real = Real(vfs);
    ours->real = static_cast<sqlite3_file*>(sqlite3_malloc(real->szOsFile));
    if (!ours->real) return SQLITE_NOMEM;
    // Zeroed so that the real file has null methods, not garbage, until its own xOpen sets them.
    std::memset(ours->real, 0, static_cast<size_t>(real->szOsFile));
    int rc = real->xOpen(real, name, ours->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        sqlite3_free(ours->real);
        return rc;
    }
    ours->base.pMethods = &kMethods;
    return SQLITE_OK;
}

int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    return Real(vfs)->xDelete(Real(vfs), name, syncDir);
}
int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    return Real(vfs)->xAccess(Real(vfs), name, flags, out);
}
int FullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
    return Real(vfs)->xFullPathname(Real(vfs), name, size, out);
}
void* DlOpen(sqlite3_vfs* vfs, const char* name) {
    return Real(vfs)->xDlOpen(Real(vfs), name);
}
void DlError(sqlite3_vfs* vfs, int size, char* out) {
    Real(vfs)->xDlError(Real(vfs), size, out);
}
void (*DlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void) {
    return Real(vfs)->xDlSym(Real(vfs), handle, symbol);
}
void DlClose(sqlite3_vfs* vfs, void* handle) {
    Real(vfs)->xDlClose(Real(vfs), handle);
}
int Randomness(sqlite3_vfs* vfs, int size, char* out) {
    return Real(vfs)->xRandomness(Real(vfs), size, out);
}
int Sleep(sqlite3_vfs* vfs, int micros) {
    return Real(vfs)->xSleep(Real(vfs), micros);
}
int CurrentTime(sqlite3_vfs* vfs, double* out) {
    return Real(vfs)->xCurrentTime(Real(vfs), out);
}
int GetLastError(sqlite3_vfs* vfs, int size, char* out) {
    return Real(vfs)->xGetLastError(Real(vfs), size, out);
}
int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
    return Real(vfs)->xCurrentTimeInt64(Real(vfs), out);
}

}  // namespace

FaultVfs::FaultVfs() {
    // A null name asks for the current default. This has to run before the registration below, or
    // it would find the wrapper itself.
    real_ = sqlite3_vfs_find(nullptr);
    // Version 2 is the one that adds xCurrentTimeInt64, the last entry set here.
    vfs_.iVersion = 2;
    // SQLite allocates this many bytes for each file it passes to Open, which is what makes the
    // cast to FaultFile there valid.
    vfs_.szOsFile = sizeof(FaultFile);
    vfs_.mxPathname = real_->mxPathname;
    vfs_.zName = "tuoluo-fault";
    vfs_.pAppData = real_;
    vfs_.xOpen = Open;
    vfs_.xDelete = Delete;
    vfs_.xAccess = Access;
    vfs_.xFullPathname = FullPathname;
    vfs_.xDlOpen = DlOpen;
    vfs_.xDlError = DlError;
    vfs_.xDlSym = DlSym;
    vfs_.xDlClose = DlClose;
    vfs_.xRandomness = Randomness;
    vfs_.xSleep = Sleep;
    vfs_.xCurrentTime = CurrentTime;
    vfs_.xGetLastError = GetLastError;
    vfs_.xCurrentTimeInt64 = CurrentTimeInt64;
    g_active = this;
    // The 1 makes this the default VFS. The global pointer is set first, so it is ready for the
    // first open.
    sqlite3_vfs_register(&vfs_, 1);
}

FaultVfs::~FaultVfs() {
    sqlite3_vfs_unregister(&vfs_);
    // Registering the real VFS again puts it back explicitly as the default for later connections.
    sqlite3_vfs_register(real_, 1);
    g_active = nullptr;
}

// Reading also resets, so each call reports the faults injected since the previous one.
int FaultVfs::TakeInjected() {
    int n = injected_;
    injected_ = 0;
    return n;
}

// A negative budget means no limit. With 100 bytes, a write of 60 leaves 40; a write of 50 is then
// refused and the budget drops to 0, so a later write of 10 fails too, although it would have
// fitted in the 40. The disk stays full once it has filled up.
bool FaultVfs::ConsumeWrite(int64_t bytes) {
    if (faults_.writeBudget < 0) return true;
    if (bytes > faults_.writeBudget) {
        faults_.writeBudget = 0;
        ++injected_;
        return false;
    }
    faults_.writeBudget -= bytes;
    return true;
}

// Zero means no fault, a positive number that many refusals, and a negative one refusal without
// end. With 2, the first two lock attempts are busy and the third goes through.
bool FaultVfs::ConsumeBusy() {
    if (faults_.busyLocks == 0) return false;
    if (faults_.busyLocks > 0) --faults_.busyLocks;
    ++injected_;
    return true;
}

}  // namespace testing_vfs
