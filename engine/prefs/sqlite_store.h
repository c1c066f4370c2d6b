// The file behind Prefs: one SQLite database with a versioned schema and one row per key.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/prefs/prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class DirLock;

class SqliteStore {
public:
    enum class Status {
        Ok,
        Damaged,      // not a usable store: moving the file aside and starting again is the cure
        Newer,        // a schema version after ours: left alone, never moved
        Unavailable,  // maybe sound, but not usable now (disk full, I/O, permissions, locks)
    };
    struct Opened {
        Status status = Status::Unavailable;
        std::unique_ptr<SqliteStore> store;  // set when Ok and opened for writing
        std::vector<Prefs::Entry> entries;   // sorted by key
        std::vector<std::string> warnings;   // one line per value that was replaced or left out
        std::vector<std::string> repaired;   // keys whose value was brought into range
        std::string problem;                 // one line, when not Ok
    };

    // Opens or creates the database at path for reading and writing, checks it and reads
    // every entry.
    static Opened Open(const std::string& path);
    // Reads every entry without writing, locking out writers or creating any file. An absent
    // file reads as an empty store.
    static Opened Read(const std::string& path);
    ~SqliteStore();
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // Writes the entries in one transaction: all of them or, on failure, none; *problem
    // then says why. Waits at most a few tens of milliseconds for a lock. Refuses, for good,
    // once another program has written since this one read the store (see overtaken()).
    // With `claim`, the directory's lock is read again inside the write transaction, so a
    // second program that claimed the directory is seen as late as possible.
    bool Write(const std::vector<const Prefs::Entry*>& entries, std::string* problem,
               const DirLock* claim = nullptr);
    // Another writer moved the store on behind this one's back: writing again would
    // overwrite what it saved.
    bool overtaken() const { return overtaken_; }
    // Closes without folding the log into the file: another writer's log may hold commits
    // this connection never saw, and its fold would drop them.
    void Abandon();
    // How long a later Write may wait for a lock.
    void SetBusyTimeout(int milliseconds);

private:
    explicit SqliteStore(sqlite3* db) : db_(db) {}
    static Opened Finish(std::unique_ptr<SqliteStore> store, bool ok, bool keep);
    bool QuickCheck();
    bool CheckSchema();
    bool CreateSchema();
    bool Writable();
    bool Configure();
    bool Prepare();
    bool Load(Opened* out);
    bool Put(const Prefs::Entry& entry);
    bool WriteOnce(const std::vector<const Prefs::Entry*>& entries, const DirLock* claim);
    bool ReadGeneration(int64_t* generation);
    bool MoveGeneration();
    bool Exec(const char* sql);
    bool Fail(int rc, std::string what, bool damage = false);
    bool FailSql(int rc, std::string_view context = {}, bool damage = false);

    sqlite3* db_;
    sqlite3_stmt* put_ = nullptr;
    int rc_ = 0;  // code of the last failure, to tell damage from a passing condition
    bool damage_ = false;
    bool newer_ = false;
    bool empty_ = false;  // no tables yet
    bool overtaken_ = false;
    int64_t generation_ = 0;  // as this writer last read or wrote it
    std::string problem_;
};

}  // namespace eng
