// The file behind Prefs: one SQLite database with a versioned schema and one row per key.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/prefs/prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class SqliteStore {
public:
    enum class Status {
        Ok,
        Damaged,  // not a usable store: moving the file aside and starting again is the cure
        Busy,     // usable maybe, but not now (locked by another process, out of memory or disk)
    };
    struct Opened {
        Status status = Status::Busy;
        std::unique_ptr<SqliteStore> store;  // set when Ok
        std::vector<Prefs::Entry> entries;   // sorted by key
        std::string problem;                 // one line, when not Ok
    };

    // Opens or creates the database at path, checks it and reads every entry.
    static Opened Open(const std::string& path);
    ~SqliteStore();
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // Writes one entry in its own transaction; on failure says why in *problem.
    bool Put(const Prefs::Entry& entry, std::string* problem);

private:
    explicit SqliteStore(sqlite3* db) : db_(db) {}
    bool QuickCheck();
    bool CheckSchema();
    bool CreateSchema();
    bool Configure();
    bool Prepare();
    bool Load(std::vector<Prefs::Entry>* entries);
    bool Fail(int rc, std::string what);
    bool FailSql(int rc, std::string_view context = {});

    sqlite3* db_;
    sqlite3_stmt* put_ = nullptr;
    int rc_ = 0;  // code of the last failure, to tell damage from a passing condition
    std::string problem_;
};

}  // namespace eng
