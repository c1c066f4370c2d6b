#include "engine/prefs/sqlite_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <string_view>

#include "engine/prefs/dir_lock.h"
#include "engine/prefs/store_files.h"

namespace eng {

namespace {

// Version 1 is the first layout; a later one migrates from here in CheckSchema.
constexpr int kSchemaVersion = 1;
// Opening happens once, before the first frame, and may wait for a reader to finish.
constexpr int kOpenBusyMs = 1000;
// Writes happen during frames: a held lock fails fast and the write is tried again later.
constexpr int kWriteBusyMs = 50;
// The log is folded back into the store this often (pages) and cut back to this size, so
// it never takes much more room than the store itself: on a nearly full disk a log allowed
// to grow to SQLite's 4 MB would fill it and stop every later save.
constexpr int kWalCheckpointPages = 16;
constexpr int kWalLimitBytes = 64 * 1024;

constexpr const char* kCreateSchema =
    "BEGIN;"
    "CREATE TABLE schema_version(version INTEGER NOT NULL);"
    "INSERT INTO schema_version(version) VALUES(1);"
    // No declared type on value: SQLite then keeps each value's own storage class, which is
    // what tells the entry's type apart, and never turns a REAL like -0.0 into an integer.
    "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE generation(value INTEGER NOT NULL);"
    "INSERT INTO generation(value) VALUES(0);"
    "COMMIT;";
// Moved on by every write. A writer that finds a generation other than the one it last read
// or wrote knows another program wrote in between (a lock file deleted, the folder reached
// through a second mount) and must not overwrite what it has not seen. Stores made before
// the table existed get it with their first write.
constexpr const char* kReadGeneration = "SELECT value FROM generation";
constexpr const char* kMakeGeneration =
    "CREATE TABLE IF NOT EXISTS generation(value INTEGER NOT NULL)";
constexpr const char* kPut =
    "INSERT INTO entries(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kLoad = "SELECT key, value FROM entries ORDER BY key";

std::string OneLine(std::string s) {
    for (char& c : s) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return s;
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    int size = sqlite3_column_bytes(stmt, column);
    return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

// A key as it appears in a warning: on one line and not endless.
std::string KeyForLine(const std::string& key) {
    constexpr size_t kMax = 80;
    std::string shown = OneLine(key.size() > kMax ? key.substr(0, kMax) + "..." : key);
    return "\"" + shown + "\"";
}

// The path as an SQLite URI: only these three characters mean something there.
std::string FileUri(const std::string& path) {
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%')
            uri += "%25";
        else if (c == '?')
            uri += "%3f";
        else if (c == '#')
            uri += "%23";
        else
            uri += c;
    }
    return uri;
}

// Finalizes on every way out of a scope.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

}  // namespace

SqliteStore::Opened SqliteStore::Open(const std::string& path) {
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::unique_ptr<SqliteStore> store(new SqliteStore(db));
    bool ok = false;
    if (rc != SQLITE_OK) {
        store->FailSql(rc);
    } else {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kOpenBusyMs);
        // Checks read only, so a damaged file is moved aside exactly as it was found. A new
        // file gets its tables after WAL is on: one commit to the log instead of two synced
        // rollback-journal transactions.
        ok = store->QuickCheck() && store->CheckSchema() && store->Writable() &&
             store->Configure() && (!store->empty_ || store->CreateSchema()) && store->Prepare();
    }
    Opened out;
    // The entries and the generation from one snapshot of the store.
    if (ok) ok = store->Exec("BEGIN");
    if (ok) ok = store->Load(&out) && store->ReadGeneration(&store->generation_);
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (ok) sqlite3_busy_timeout(db, kWriteBusyMs);
    Opened finished = Finish(std::move(store), ok, true);
    finished.entries = std::move(out.entries);
    finished.warnings = std::move(out.warnings);
    finished.repaired = std::move(out.repaired);
    return finished;
}

SqliteStore::Opened SqliteStore::Read(const std::string& path) {
    Opened out;
    StoreFile file = InspectStore(path);
    if (file.kind == StoreFile::Kind::Absent || file.kind == StoreFile::Kind::Empty) {
        out.status = Status::Ok;
        return out;
    }
    if (file.kind != StoreFile::Kind::Database) {
        out.status =
            file.kind == StoreFile::Kind::NotSqlite ? Status::Damaged : Status::Unavailable;
        out.problem = file.problem;
        return out;
    }
    // Without WAL data the database file is the whole store, and an immutable open reads it
    // without the shared-memory file that a read-only directory could not hold.
    std::string uri = FileUri(path) + (HasWalData(path) ? "?mode=ro" : "?mode=ro&immutable=1");
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    std::unique_ptr<SqliteStore> store(new SqliteStore(db));
    bool ok = false;
    if (rc != SQLITE_OK) {
        store->FailSql(rc);
    } else {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kOpenBusyMs);
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        ok = store->QuickCheck() && store->CheckSchema();
    }
    if (ok && !store->empty_) ok = store->Load(&out);
    Opened finished = Finish(std::move(store), ok, false);
    finished.entries = std::move(out.entries);
    finished.warnings = std::move(out.warnings);
    return finished;
}

SqliteStore::Opened SqliteStore::Finish(std::unique_ptr<SqliteStore> store, bool ok, bool keep) {
    Opened out;
    if (ok) {
        out.status = Status::Ok;
        if (keep) out.store = std::move(store);
        return out;
    }
    int primary = store->rc_ & 0xff;
    if (store->newer_)
        out.status = Status::Newer;
    else if (store->damage_ || primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
        out.status = Status::Damaged;
    else
        out.status = Status::Unavailable;
    out.problem = OneLine(store->problem_);
    return out;
}

SqliteStore::~SqliteStore() {
    sqlite3_finalize(put_);
    sqlite3_close(db_);
}

void SqliteStore::Abandon() {
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

void SqliteStore::SetBusyTimeout(int milliseconds) {
    sqlite3_busy_timeout(db_, milliseconds);
}

bool SqliteStore::Fail(int rc, std::string what, bool damage) {
    rc_ = rc;
    damage_ = damage;
    problem_ = std::move(what);
    return false;
}

bool SqliteStore::FailSql(int rc, std::string_view context, bool damage) {
    std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    int extended = db_ ? sqlite3_extended_errcode(db_) : rc;
    // SQLite says "disk I/O error" for a full disk when the shared-memory file cannot grow.
    if (extended == SQLITE_IOERR_SHMSIZE) message += ", no room for the shared-memory file";
    if (extended != (extended & 0xff)) message += " (code " + std::to_string(extended) + ")";
    return Fail(extended ? extended : rc,
                context.empty() ? message : std::string(context) + ": " + message, damage);
}

bool SqliteStore::Exec(const char* sql) {
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK || FailSql(rc);
}

bool SqliteStore::QuickCheck() {
    Statement check;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check(1)", -1, &check.stmt, nullptr);
    if (rc != SQLITE_OK) return FailSql(rc);
    rc = sqlite3_step(check.stmt);
    if (rc != SQLITE_ROW) return FailSql(rc);
    std::string verdict = ColumnText(check.stmt, 0);
    if (verdict != "ok") return Fail(SQLITE_CORRUPT, "failed quick check: " + verdict, true);
    return true;
}

bool SqliteStore::CheckSchema() {
    Statement count;
    int rc =
        sqlite3_prepare_v2(db_, "SELECT count(*) FROM sqlite_schema", -1, &count.stmt, nullptr);
    if (rc != SQLITE_OK) return FailSql(rc);
    rc = sqlite3_step(count.stmt);
    if (rc != SQLITE_ROW) return FailSql(rc);
    // An empty database is a new file, or one whose creation was cut short.
    if (sqlite3_column_int64(count.stmt, 0) == 0) {
        empty_ = true;
        return true;
    }

    // "No such table" and the like mean the file is not a store of ours: damage. Anything
    // else (a read that failed, a lock) says nothing about the file.
    auto schemaFailure = [this](int code) {
        return FailSql(code, "wrong schema", (code & 0xff) == SQLITE_ERROR);
    };
    Statement version;
    rc = sqlite3_prepare_v2(db_, "SELECT version FROM schema_version", -1, &version.stmt, nullptr);
    if (rc != SQLITE_OK) return schemaFailure(rc);
    rc = sqlite3_step(version.stmt);
    if (rc != SQLITE_ROW) {
        return rc == SQLITE_DONE ? Fail(SQLITE_CORRUPT, "wrong schema: no version", true)
                                 : schemaFailure(rc);
    }
    bool integer = sqlite3_column_type(version.stmt, 0) == SQLITE_INTEGER;
    sqlite3_int64 number = sqlite3_column_int64(version.stmt, 0);
    if (integer && number > kSchemaVersion) {
        newer_ = true;
        return Fail(SQLITE_OK, "schema " + std::to_string(number) + "; this version reads up to " +
                                   std::to_string(kSchemaVersion));
    }
    if (!integer || number != kSchemaVersion) {
        return Fail(SQLITE_CORRUPT,
                    "wrong schema: version " + ColumnText(version.stmt, 0) + ", expected " +
                        std::to_string(kSchemaVersion),
                    true);
    }
    return true;
}

bool SqliteStore::CreateSchema() {
    int rc = sqlite3_exec(db_, kCreateSchema, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        FailSql(rc, "cannot create schema");
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    empty_ = false;
    return true;
}

bool SqliteStore::Configure() {
    // WAL with synchronous=NORMAL: each commit survives the process being killed; only a
    // power cut may lose the last commits, never the file's consistency. Where WAL is not
    // available (a browser's file system) SQLite keeps its rollback journal, which is as safe.
    std::string limits = "PRAGMA wal_autocheckpoint=" + std::to_string(kWalCheckpointPages) +
                         "; PRAGMA journal_size_limit=" + std::to_string(kWalLimitBytes);
    return Exec("PRAGMA journal_mode=WAL") && Exec("PRAGMA synchronous=NORMAL") &&
           Exec(limits.c_str());
}

// SQLite opens a file it may not write read-only without a word; every write would then
// fail for the whole run. Saving is off at once instead.
bool SqliteStore::Writable() {
    if (sqlite3_db_readonly(db_, "main") != 1) return true;
    return Fail(SQLITE_READONLY, "it can only be read (a read-only file, folder or medium)");
}

bool SqliteStore::ReadGeneration(int64_t* generation) {
    Statement read;
    int rc = sqlite3_prepare_v2(db_, kReadGeneration, -1, &read.stmt, nullptr);
    // No table yet: a store from before generations, which no one has moved on.
    if ((rc & 0xff) == SQLITE_ERROR) {
        *generation = 0;
        return true;
    }
    if (rc != SQLITE_OK) return FailSql(rc);
    rc = sqlite3_step(read.stmt);
    if (rc == SQLITE_DONE) {
        *generation = 0;
        return true;
    }
    if (rc != SQLITE_ROW) return FailSql(rc);
    *generation = sqlite3_column_int64(read.stmt, 0);
    return true;
}

bool SqliteStore::MoveGeneration() {
    Statement update;
    int rc = sqlite3_prepare_v2(db_, "UPDATE generation SET value = ?1", -1, &update.stmt, nullptr);
    if ((rc & 0xff) == SQLITE_ERROR) {
        if (!Exec(kMakeGeneration)) return false;
        rc = sqlite3_prepare_v2(db_, "UPDATE generation SET value = ?1", -1, &update.stmt, nullptr);
    }
    if (rc != SQLITE_OK) return FailSql(rc);
    sqlite3_bind_int64(update.stmt, 1, generation_ + 1);
    rc = sqlite3_step(update.stmt);
    if (rc != SQLITE_DONE) return FailSql(rc);
    if (sqlite3_changes(db_) > 0) return true;
    // A new table, or one emptied by hand: the row again.
    Statement insert;
    rc = sqlite3_prepare_v2(db_, "INSERT INTO generation(value) VALUES(?1)", -1, &insert.stmt,
                            nullptr);
    if (rc != SQLITE_OK) return FailSql(rc);
    sqlite3_bind_int64(insert.stmt, 1, generation_ + 1);
    rc = sqlite3_step(insert.stmt);
    return rc == SQLITE_DONE || FailSql(rc);
}

bool SqliteStore::Prepare() {
    int rc = sqlite3_prepare_v3(db_, kPut, -1, SQLITE_PREPARE_PERSISTENT, &put_, nullptr);
    return rc == SQLITE_OK || FailSql(rc, "wrong schema", (rc & 0xff) == SQLITE_ERROR);
}

bool SqliteStore::Load(Opened* out) {
    std::vector<Prefs::Entry>* entries = &out->entries;
    std::vector<std::string>* warnings = &out->warnings;
    Statement load;
    int rc = sqlite3_prepare_v2(db_, kLoad, -1, &load.stmt, nullptr);
    if (rc != SQLITE_OK) return FailSql(rc, "wrong schema", (rc & 0xff) == SQLITE_ERROR);
    // Each value stands alone: one that cannot be a setting is left out or brought into
    // range with a warning, and the others are kept.
    while ((rc = sqlite3_step(load.stmt)) == SQLITE_ROW) {
        Prefs::Entry entry;
        entry.key = ColumnText(load.stmt, 0);
        const std::string shown = KeyForLine(entry.key);
        switch (sqlite3_column_type(load.stmt, 1)) {
            case SQLITE_INTEGER: {
                sqlite3_int64 value = sqlite3_column_int64(load.stmt, 1);
                entry.type = Prefs::Entry::Type::Int;
                entry.i = static_cast<int>(std::clamp<sqlite3_int64>(value, INT_MIN, INT_MAX));
                if (entry.i != value) {
                    out->repaired.push_back(entry.key);
                    warnings->push_back(shown + " holds " + std::to_string(value) +
                                        ", beyond the 32-bit range; read as " +
                                        std::to_string(entry.i));
                }
                break;
            }
            case SQLITE_FLOAT: {
                double value = sqlite3_column_double(load.stmt, 1);
                entry.type = Prefs::Entry::Type::Float;
                if (std::isfinite(value) && std::fabs(value) > FLT_MAX) {
                    entry.f = value > 0 ? FLT_MAX : -FLT_MAX;
                    out->repaired.push_back(entry.key);
                    warnings->push_back(shown + " holds " + ColumnText(load.stmt, 1) +
                                        ", beyond the float range; read as " +
                                        (value > 0 ? "" : "-") + "3.4028235e38");
                } else {
                    entry.f = static_cast<float>(value);
                }
                break;
            }
            case SQLITE_TEXT:
                entry.type = Prefs::Entry::Type::Text;
                entry.s = ColumnText(load.stmt, 1);
                break;
            case SQLITE_BLOB:
                // A float whose bits SQLite could not keep as REAL (a NaN).
                if (sqlite3_column_bytes(load.stmt, 1) == sizeof(float)) {
                    entry.type = Prefs::Entry::Type::Float;
                    std::memcpy(&entry.f, sqlite3_column_blob(load.stmt, 1), sizeof(float));
                    break;
                }
                warnings->push_back(shown + " holds a " +
                                    std::to_string(sqlite3_column_bytes(load.stmt, 1)) +
                                    "-byte blob, which is no setting; left out");
                continue;
            default:
                warnings->push_back(shown + " holds no value; left out");
                continue;
        }
        entries->push_back(std::move(entry));
    }
    return rc == SQLITE_DONE || FailSql(rc);
}

bool SqliteStore::Put(const Prefs::Entry& entry) {
    sqlite3_reset(put_);
    sqlite3_clear_bindings(put_);
    // SQLITE_STATIC: the bound bytes outlive the step below, and the bindings are cleared.
    sqlite3_bind_text64(put_, 1, entry.key.data(), entry.key.size(), SQLITE_STATIC, SQLITE_UTF8);
    switch (entry.type) {
        case Prefs::Entry::Type::Int:
            sqlite3_bind_int(put_, 2, entry.i);
            break;
        case Prefs::Entry::Type::Float:
            // SQLite stores NaN as NULL, so a NaN keeps its exact bits in a blob instead.
            if (std::isnan(entry.f)) {
                sqlite3_bind_blob(put_, 2, &entry.f, sizeof(float), SQLITE_STATIC);
            } else {
                sqlite3_bind_double(put_, 2, static_cast<double>(entry.f));
            }
            break;
        case Prefs::Entry::Type::Text:
            sqlite3_bind_text64(put_, 2, entry.s.data(), entry.s.size(), SQLITE_STATIC,
                                SQLITE_UTF8);
            break;
    }
    int rc = sqlite3_step(put_);
    bool ok = rc == SQLITE_DONE || FailSql(rc);
    sqlite3_reset(put_);
    sqlite3_clear_bindings(put_);
    return ok;
}

bool SqliteStore::WriteOnce(const std::vector<const Prefs::Entry*>& entries, const DirLock* claim) {
    bool ok = Exec("BEGIN IMMEDIATE");
    if (ok && claim && !claim->StillOurs()) {
        overtaken_ = true;
        ok = Fail(SQLITE_OK,
                  "another copy of the game has claimed its folder since (its prefs.lock was "
                  "made again, or the folder is reached through another mount); not "
                  "overwriting what it saves");
    }
    int64_t found = 0;
    if (ok) ok = ReadGeneration(&found);
    if (ok && found != generation_) {
        overtaken_ = true;
        ok = Fail(SQLITE_OK,
                  "another program wrote to it since this one last did (a second "
                  "copy of the game, its lock file removed or the folder reached "
                  "another way); not overwriting what it wrote");
    }
    for (size_t n = 0; ok && n < entries.size(); ++n) ok = Put(*entries[n]);
    if (ok) ok = MoveGeneration();
    if (ok) ok = Exec("COMMIT");
    if (ok) ++generation_;
    if (!ok && !sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return ok;
}

bool SqliteStore::Write(const std::vector<const Prefs::Entry*>& entries, std::string* problem,
                        const DirLock* claim) {
    if (entries.empty()) return true;
    if (overtaken_) {
        if (problem) *problem = OneLine(problem_);
        return false;
    }
    bool ok = WriteOnce(entries, claim);
    // A full disk may be full of our own log: fold it into the store, cut it to nothing and
    // try once more before the write has to wait.
    if (!ok && (rc_ & 0xff) == SQLITE_FULL) {
        sqlite3_exec(db_, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
        ok = WriteOnce(entries, claim);
    }
    if (!ok && problem) *problem = OneLine(problem_);
    return ok;
}

}  // namespace eng
