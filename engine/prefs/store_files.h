// The files of a saved-settings store seen from outside SQLite: what lies at the path before
// anything opens it, and moving a damaged store aside.
#pragma once

#include <string>

namespace eng {

struct StoreFile {
    enum class Kind {
        Absent,
        Empty,      // 0 bytes: a first open cut short, or a file emptied by someone else
        Database,   // a readable regular file that starts like an SQLite database
        NotSqlite,  // readable, but not an SQLite database: damage
        Unusable,   // not a regular file, or cannot be read: never opened, never moved
    };
    Kind kind = Kind::Absent;
    std::string problem;  // for NotSqlite and Unusable
};

// Looks at path and the journal files beside it without blocking (a FIFO is never opened).
StoreFile InspectStore(const std::string& path);

// Renames path and its journal files to path.corrupt-<unix seconds>[-n]; *moved is the new
// name. The journal files go first: a stale WAL left beside a fresh file would be replayed
// into it.
bool MoveStoreAside(const std::string& path, std::string* moved, std::string* problem);

// Why nothing can be written in dir ("a read-only file system", a folder the user may not
// write), or "" when that is not the reason. SQLite's own words for it name the wrong cause
// ("unable to open database file", or the last file it tried).
std::string WhyDirNotWritable(const std::string& dir);

// True when path-wal exists and holds data, i.e. the database file alone is not the whole
// store.
bool HasWalData(const std::string& path);

}  // namespace eng
