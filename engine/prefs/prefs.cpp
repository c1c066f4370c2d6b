#include "engine/prefs/prefs.h"

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/prefs/sqlite_store.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "prefs.sqlite3";

bool SameValue(const Prefs::Entry& a, const Prefs::Entry& b) {
    if (a.type != b.type) return false;
    switch (a.type) {
        case Prefs::Entry::Type::Int:
            return a.i == b.i;
        case Prefs::Entry::Type::Float:
            // Bitwise, so -0 and NaN count as changes; memcmp since not every C++ library
            // the game builds with has std::bit_cast yet.
            return std::memcmp(&a.f, &b.f, sizeof a.f) == 0;
        case Prefs::Entry::Type::Text:
            return a.s == b.s;
    }
    return false;
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

// Keeps a damaged store for a later look, under a name that no later open reuses. The
// journal files go first: a stale WAL left beside a fresh file would be replayed into it.
bool MoveAside(const std::string& path, std::string* moved, std::string* why) {
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
    std::string base = path + ".corrupt-" + std::to_string(seconds);
    std::string target = base;
    for (int n = 2; Exists(target) || Exists(target + "-wal"); ++n) {
        target = base + "-" + std::to_string(n);
    }
    for (const char* suffix : {"-wal", "-shm", ""}) {
        std::string from = path + suffix;
        if (!Exists(from)) continue;
        std::error_code ec;
        fs::rename(from, target + suffix, ec);
        if (ec) {
            *why = "cannot rename " + from + ": " + ec.message();
            return false;
        }
    }
    *moved = target;
    return true;
}

}  // namespace

Prefs::Prefs(std::string path, std::unique_ptr<SqliteStore> store, std::vector<Entry> entries)
    : path_(std::move(path)), store_(std::move(store)) {
    for (Entry& entry : entries) {
        std::string key = entry.key;
        entries_.insert_or_assign(std::move(key), std::move(entry));
    }
}

Prefs::~Prefs() = default;

std::unique_ptr<Prefs> Prefs::Open(const std::string& dataDir, std::string* error) {
    std::string scratch;
    if (!error) error = &scratch;
    error->clear();

    std::error_code ec;
    if (!dataDir.empty()) fs::create_directories(dataDir, ec);
    if (ec) {
        *error = Str("cannot create data directory ", dataDir, ": ", ec.message());
        return nullptr;
    }
    std::string path = (fs::path(dataDir) / kFileName).string();

    SqliteStore::Opened opened = SqliteStore::Open(path);
    if (opened.status == SqliteStore::Status::Damaged) {
        std::string damage = opened.problem;
        std::string moved, why;
        if (!MoveAside(path, &moved, &why)) {
            *error = Str(path, " is unusable (", damage, ") and could not be moved aside: ", why);
            return nullptr;
        }
        opened = SqliteStore::Open(path);
        if (opened.status != SqliteStore::Status::Ok) {
            *error = Str(path, " was unusable (", damage, ") and was moved to ", moved,
                         ", but a fresh store cannot be made either: ", opened.problem);
            return nullptr;
        }
        *error = Str(path, " was unusable (", damage, "); moved it to ", moved,
                     " and started a fresh store");
    } else if (opened.status != SqliteStore::Status::Ok) {
        *error = Str("cannot open ", path, ": ", opened.problem);
        return nullptr;
    }
    return std::unique_ptr<Prefs>(
        new Prefs(std::move(path), std::move(opened.store), std::move(opened.entries)));
}

std::unique_ptr<Prefs> Prefs::InMemory() {
    return std::unique_ptr<Prefs>(new Prefs("", nullptr, {}));
}

const Prefs::Entry* Prefs::Find(std::string_view key, Entry::Type type) const {
    auto it = entries_.find(key);
    return it != entries_.end() && it->second.type == type ? &it->second : nullptr;
}

bool Prefs::HasKey(std::string_view key) const {
    return entries_.find(key) != entries_.end();
}

int Prefs::GetInt(std::string_view key) const {
    const Entry* entry = Find(key, Entry::Type::Int);
    return entry ? entry->i : 0;
}

float Prefs::GetFloat(std::string_view key) const {
    const Entry* entry = Find(key, Entry::Type::Float);
    return entry ? entry->f : 0.0f;
}

std::string Prefs::GetString(std::string_view key) const {
    const Entry* entry = Find(key, Entry::Type::Text);
    return entry ? entry->s : std::string();
}

void Prefs::SetInt(std::string_view key, int value) {
    Put(Entry{.key = std::string(key), .type = Entry::Type::Int, .i = value, .f = 0, .s = {}});
}

void Prefs::SetFloat(std::string_view key, float value) {
    Put(Entry{.key = std::string(key), .type = Entry::Type::Float, .i = 0, .f = value, .s = {}});
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    Put(Entry{.key = std::string(key), .type = Entry::Type::Text, .s = std::string(value)});
}

void Prefs::Put(Entry entry) {
    auto it = entries_.find(entry.key);
    // Callers often set the same value every frame; that needs no disk write.
    if (it != entries_.end() && SameValue(it->second, entry)) return;
    std::string problem;
    if (store_ && !store_->Put(entry, &problem)) {
        // The value still holds for this run; only its persistence failed.
        Log::Error("Prefs", Str("cannot save ", entry.key, " to ", path_, ": ", problem));
    }
    if (it != entries_.end()) {
        it->second = std::move(entry);
    } else {
        std::string key = entry.key;
        entries_.emplace(std::move(key), std::move(entry));
    }
}

std::vector<Prefs::Entry> Prefs::All() const {
    std::vector<Entry> all;
    all.reserve(entries_.size());
    for (const auto& [key, entry] : entries_) all.push_back(entry);
    return all;
}

}  // namespace eng
