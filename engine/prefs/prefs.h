// Saved settings: typed key-value pairs kept in one SQLite file per data directory.
// Reads come from memory; every Set is written through at once, so a crash loses nothing
// that was already set. A write that fails is kept and tried again with the latest value.
// Not thread-safe: use it from one thread.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class DirLock;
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

    enum class Access {
        ReadWrite,  // the one writer of the directory: holds its lock for its lifetime
        ReadOnly,   // looks only: creates, locks, changes and moves nothing
    };
    // Whether what is set reaches the disk.
    enum class Saving {
        On,
        Retrying,  // the last write failed; it is kept and tried again
        Off,       // the store could not be opened for writing: nothing is saved this run
    };
    struct Opened {
        enum class Status {
            Ok,     // prefs is set (ReadWrite: perhaps with saving off, see prefs->saving())
            InUse,  // ReadWrite: another process holds the directory
            Newer,  // the store was made by a newer version; left exactly as it is (error
                    // says which schema)
            Failed  // ReadOnly: the store cannot be read (damaged or unreadable)
        };
        Status status = Status::Failed;
        std::unique_ptr<Prefs> prefs;
        // One line when something about the store was wrong: damage moved aside, saving off,
        // or why it could not be opened. Empty when all was well.
        std::string error;
        // Lines about single values that were replaced or left out, and an emptied file.
        std::vector<std::string> warnings;
    };

    // Opens <dataDir>/prefs.sqlite3. ReadWrite creates dataDir and the file when needed and
    // claims the directory. Only damage (not an SQLite file, a failed check, a schema that is
    // not ours) moves the file aside as prefs.sqlite3.corrupt-<unix seconds> and starts a
    // fresh store. Anything else that stops writing (full disk, I/O errors, permissions,
    // read-only media, a file that is not a regular file) leaves every file as it is: the
    // values that can be read are loaded and saving is off.
    static Opened Open(const std::string& dataDir, Access access = Access::ReadWrite);
    // The store's file in a data directory.
    static std::string FileIn(const std::string& dataDir);
    // A store without a file. With a reason it counts as saving off.
    static std::unique_ptr<Prefs> InMemory(std::string offReason = {});

    // Makes one last attempt at what is still unsaved and logs the outcome.
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    bool HasKey(std::string_view key) const;
    // The key's entry with its type; nullptr when absent.
    const Entry* Lookup(std::string_view key) const;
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

    Saving saving() const { return saving_; }
    // Why saving is off or retrying; empty while it is on.
    const std::string& savingProblem() const { return savingProblem_; }
    // Settings set but not yet on disk.
    size_t unsaved() const { return unsaved_.size(); }
    // Writes what is unsaved now; true when nothing is left unsaved (or saving is off).
    bool Flush();
    // The last attempt a run makes, as at destruction: waits longer for a lock and logs the
    // outcome. Later sets are still written as usual.
    void FlushAtExit();
    // Whether something set in this run has not reached the disk: still unsaved, or set
    // while saving was off. The store made by InMemory() without a reason loses nothing.
    bool progressLost() const { return !unsaved_.empty() || lostWhileOff_ > 0; }

    // Sets made while one of these lives reach the disk together when the last one goes, in
    // one transaction: after a crash either all of them are there or none is.
    class Together {
    public:
        explicit Together(Prefs& prefs) : prefs_(prefs) { ++prefs_.together_; }
        ~Together();
        Together(const Together&) = delete;
        Together& operator=(const Together&) = delete;

    private:
        Prefs& prefs_;
    };
    // Once a frame: tries the unsaved settings again when a retry is due. Cheap otherwise.
    void Update();
    // From a host that keeps its own durable copy of the store's file (a browser's
    // IndexedDB): whether the latest copy took. A failed copy counts as a failing write,
    // Retrying with `problem`, until a copy succeeds again.
    void ReportDurableCopy(bool ok, std::string_view problem = {});

    // Time between attempts while writes fail.
    static constexpr std::chrono::milliseconds kRetryInterval{1000};

private:
    class Opening;  // Open's steps
    Prefs(std::string path, std::unique_ptr<SqliteStore> store, std::vector<Entry> entries);
    const Entry* Find(std::string_view key, Entry::Type type) const;
    void Put(Entry entry);

    std::string path_;
    std::unique_ptr<DirLock> lock_;
    std::unique_ptr<SqliteStore> store_;
    std::map<std::string, Entry, std::less<>> entries_;
    std::set<std::string, std::less<>> unsaved_;
    Saving saving_ = Saving::On;
    std::string savingProblem_;
    std::string durableProblem_;  // the host's copy failed: why
    bool writeFailing_ = false;   // the store's own last write failed
    std::chrono::steady_clock::time_point nextTry_;
    int together_ = 0;
    size_t lostWhileOff_ = 0;  // values changed while saving was off
    bool exitAttempted_ = false;
};

}  // namespace eng
