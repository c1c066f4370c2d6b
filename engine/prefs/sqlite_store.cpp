#include "engine/prefs/sqlite_store.h"

#include <sqlite3.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string_view>

namespace eng {

namespace {

// Version 1 is the first layout; a later one migrates from here in CheckSchema.
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 2000;

constexpr const char* kCreateSchema =
    "BEGIN;"
    "CREATE TABLE schema_version(version INTEGER NOT NULL);"
    "INSERT INTO schema_version(version) VALUES(1);"
    // No declared type on value: SQLite then keeps each value's own storage class, which is
    // what tells the entry's type apart, and never turns a REAL like -0.0 into an integer.
    "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
    "COMMIT;";
constexpr const char* kPut =
    "INSERT INTO entries(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kLoad = "SELECT key, value FROM entries ORDER BY key";

// Conditions that pass by themselves; the file must not be moved aside for them.
bool IsPassing(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_FULL:
        case SQLITE_INTERRUPT:
        case SQLITE_READONLY:
            return true;
        default:
            return false;
    }
}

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

// Finalizes on every way out of a scope.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

}  // namespace

namespace {
bool LooksLikeSqlite(const std::string& path, std::string* why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return true;  // absent: a fresh store is made
    char header[16] = {};
    in.read(header, sizeof header);
    std::streamsize got = in.gcount();
    if (got == 0) return true;  // empty files are valid empty databases
    if (got < 16 || std::memcmp(header, "SQLite format 3", 16) != 0) {
        *why = "file is not a database";
        return false;
    }
    return true;
}
}  // namespace

SqliteStore::Opened SqliteStore::Open(const std::string& path) {
    Opened out;
    // A file that is not SQLite at all is judged before SQLite touches it: opening it
    // would reset a journal lying beside it, and that journal belongs to the damaged copy.
    if (std::string why; !LooksLikeSqlite(path, &why)) {
        out.status = Status::Damaged;
        out.problem = why;
        return out;
    }
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::unique_ptr<SqliteStore> store(new SqliteStore(db));
    bool ok = false;
    if (rc != SQLITE_OK) {
        store->FailSql(rc);
    } else {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        // Checks read only, so a damaged file is moved aside exactly as it was found.
        ok = store->QuickCheck() && store->CheckSchema() && store->Configure() &&
             store->Prepare() && store->Load(&out.entries);
    }
    if (!ok) {
        out.status = IsPassing(store->rc_) ? Status::Busy : Status::Damaged;
        out.problem = OneLine(store->problem_);
        return out;
    }
    out.status = Status::Ok;
    out.store = std::move(store);
    return out;
}

SqliteStore::~SqliteStore() {
    sqlite3_finalize(put_);
    sqlite3_close(db_);
}

bool SqliteStore::Fail(int rc, std::string what) {
    rc_ = rc;
    problem_ = std::move(what);
    return false;
}

bool SqliteStore::FailSql(int rc, std::string_view context) {
    std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    return Fail(rc, context.empty() ? message : std::string(context) + ": " + message);
}

bool SqliteStore::QuickCheck() {
    Statement check;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check(1)", -1, &check.stmt, nullptr);
    if (rc != SQLITE_OK) return FailSql(rc);
    rc = sqlite3_step(check.stmt);
    if (rc != SQLITE_ROW) return FailSql(rc);
    std::string verdict = ColumnText(check.stmt, 0);
    if (verdict != "ok") return Fail(SQLITE_CORRUPT, "failed quick check: " + verdict);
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
    if (sqlite3_column_int64(count.stmt, 0) == 0) return CreateSchema();

    Statement version;
    rc = sqlite3_prepare_v2(db_, "SELECT version FROM schema_version", -1, &version.stmt, nullptr);
    if (rc != SQLITE_OK) return FailSql(rc, "wrong schema");
    rc = sqlite3_step(version.stmt);
    if (rc != SQLITE_ROW) {
        return rc == SQLITE_DONE ? Fail(SQLITE_CORRUPT, "wrong schema: no version")
                                 : FailSql(rc, "wrong schema");
    }
    if (sqlite3_column_type(version.stmt, 0) != SQLITE_INTEGER ||
        sqlite3_column_int64(version.stmt, 0) != kSchemaVersion) {
        return Fail(SQLITE_CORRUPT, "wrong schema: version " + ColumnText(version.stmt, 0) +
                                        ", expected " + std::to_string(kSchemaVersion));
    }
    return true;
}

bool SqliteStore::CreateSchema() {
    int rc = sqlite3_exec(db_, kCreateSchema, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        std::string problem = sqlite3_errmsg(db_);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return Fail(rc, "cannot create schema: " + problem);
    }
    return true;
}

bool SqliteStore::Configure() {
    // WAL with synchronous=NORMAL: each commit survives the process being killed; only a
    // power cut may lose the last commits, never the file's consistency.
    int rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr,
                          nullptr, nullptr);
    return rc == SQLITE_OK || FailSql(rc);
}

bool SqliteStore::Prepare() {
    int rc = sqlite3_prepare_v3(db_, kPut, -1, SQLITE_PREPARE_PERSISTENT, &put_, nullptr);
    return rc == SQLITE_OK || FailSql(rc, "wrong schema");
}

bool SqliteStore::Load(std::vector<Prefs::Entry>* entries) {
    Statement load;
    int rc = sqlite3_prepare_v2(db_, kLoad, -1, &load.stmt, nullptr);
    if (rc != SQLITE_OK) return FailSql(rc, "wrong schema");
    while ((rc = sqlite3_step(load.stmt)) == SQLITE_ROW) {
        Prefs::Entry entry;
        entry.key = ColumnText(load.stmt, 0);
        switch (sqlite3_column_type(load.stmt, 1)) {
            case SQLITE_INTEGER: {
                sqlite3_int64 value = sqlite3_column_int64(load.stmt, 1);
                if (value < INT_MIN || value > INT_MAX) {
                    return Fail(SQLITE_CORRUPT, "integer out of range for key " + entry.key);
                }
                entry.type = Prefs::Entry::Type::Int;
                entry.i = static_cast<int>(value);
                break;
            }
            case SQLITE_FLOAT: {
                double value = sqlite3_column_double(load.stmt, 1);
                if (std::isfinite(value) && std::fabs(value) > FLT_MAX) {
                    return Fail(SQLITE_CORRUPT, "float out of range for key " + entry.key);
                }
                entry.type = Prefs::Entry::Type::Float;
                entry.f = static_cast<float>(value);
                break;
            }
            case SQLITE_TEXT:
                entry.type = Prefs::Entry::Type::Text;
                entry.s = ColumnText(load.stmt, 1);
                break;
            case SQLITE_BLOB:
                if (sqlite3_column_bytes(load.stmt, 1) == sizeof(float)) {
                    entry.type = Prefs::Entry::Type::Float;
                    std::memcpy(&entry.f, sqlite3_column_blob(load.stmt, 1), sizeof(float));
                    break;
                }
                [[fallthrough]];
            default:
                return Fail(SQLITE_CORRUPT, "value of unknown type for key " + entry.key);
        }
        entries->push_back(std::move(entry));
    }
    return rc == SQLITE_DONE || FailSql(rc);
}

bool SqliteStore::Put(const Prefs::Entry& entry, std::string* problem) {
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
    if (rc != SQLITE_DONE && problem) *problem = OneLine(sqlite3_errmsg(db_));
    sqlite3_reset(put_);
    sqlite3_clear_bindings(put_);
    return rc == SQLITE_DONE;
}

}  // namespace eng
