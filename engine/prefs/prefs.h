// Saved settings: typed key-value pairs kept in one SQLite file per data directory.
// Reads come from memory; every Set is written through at once, so a crash loses nothing
// that was already set. Not thread-safe: use it from one thread.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class SqliteStore;

class Prefs {
public:
    struct Entry {
        std::string key;
        enum class Type { Int, Float, Text } type = Type::Int;
        int i = 0;
        float f = 0;
        std::string s;
    };

    // Opens or creates <dataDir>/prefs.sqlite3, creating dataDir if needed. A damaged store
    // is moved aside as prefs.sqlite3.corrupt-<unix seconds> and replaced by a fresh one;
    // *error then holds one line saying what was wrong and where the copy went (and is empty
    // otherwise). Returns nullptr only when no store can be made; *error says why.
    static std::unique_ptr<Prefs> Open(const std::string& dataDir, std::string* error);
    // Same behaviour without a file.
    static std::unique_ptr<Prefs> InMemory();

    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    bool HasKey(std::string_view key) const;
    // An absent key, or one holding another type, reads 0 / 0.0f / "".
    int GetInt(std::string_view key) const;
    float GetFloat(std::string_view key) const;
    std::string GetString(std::string_view key) const;
    // A key holds one type: setting replaces both value and type.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    // Every key, sorted by key.
    std::vector<Entry> All() const;
    // "" for an in-memory store.
    const std::string& path() const { return path_; }

private:
    Prefs(std::string path, std::unique_ptr<SqliteStore> store, std::vector<Entry> entries);
    const Entry* Find(std::string_view key, Entry::Type type) const;
    void Put(Entry entry);

    std::string path_;
    std::unique_ptr<SqliteStore> store_;
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace eng
