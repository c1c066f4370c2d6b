/*
 * Keeps typed settings in memory and writes changes through to a SQLite file. Getters read
 * entries_ only; a setter goes through Put, which notes the key in unsaved_ and, unless a Together
 * is alive or writes are failing, calls Flush at once. Flush writes the waiting keys as one batch
 * and moves saving_ between On, Retrying and Off. Update has to be called regularly for retries to
 * happen. Opening runs the steps of opening a store, and many of its failures still give a usable
 * Prefs that simply does not save.
 */
#include "engine/prefs/prefs.h"

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/prefs/dir_lock.h"
#include "engine/prefs/sqlite_store.h"
#include "engine/prefs/store_files.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "prefs.sqlite3";
constexpr const char* kSavingOff = "; saving is off for this run";
// At exit there is no frame to keep smooth: the last attempt may wait longer for a lock.
constexpr int kLastAttemptBusyMs = 500;

// Decides whether Put has anything to do. The same number under another type is a change: Int 1
// and Float 1 differ.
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

}  // namespace

Prefs::Prefs(std::string path, std::unique_ptr<SqliteStore> store, std::vector<Entry> entries)
    : path_(std::move(path)), store_(std::move(store)) {
    for (Entry& entry : entries) {
        // Copied, not moved, out of the entry: the stored entry keeps its own key as well. If a
        // key comes twice, the later entry wins.
        std::string key = entry.key;
        entries_.insert_or_assign(std::move(key), std::move(entry));
    }
}

Prefs::~Prefs() {
    // An earlier FlushAtExit that left nothing waiting is not repeated; keys that still wait get
    // one more attempt.
    if (!exitAttempted_ || !unsaved_.empty()) FlushAtExit();
}

Prefs::Together::~Together() {
    // Only the last of nested guards flushes, so all changes made under them go out in one batch.
    // While writes are failing it leaves them to Update; a failing durable copy alone does not
    // hold the write back.
    if (--prefs_.together_ == 0 && (prefs_.saving_ == Saving::On ||
                                    (prefs_.saving_ == Saving::Retrying && !prefs_.writeFailing_)))
        prefs_.Flush();
}

void Prefs::FlushAtExit() {
    bool first = !exitAttempted_;
    exitAttempted_ = true;
    // Reported on the first call only, since the destructor may call this again.
    if (first && lostWhileOff_ > 0) {
        Log::Error("Prefs", Str(lostWhileOff_, " settings changed in this run were not saved (",
                                savingProblem_, ")"));
    }
    if (!store_ || unsaved_.empty()) return;
    // Count and names are taken before Flush, which empties unsaved_ on success and also when it
    // gives up on the store.
    size_t count = unsaved_.size();
    std::string keys;
    for (const std::string& key : unsaved_) keys += (keys.empty() ? "" : ", ") + key;
    store_->SetBusyTimeout(kLastAttemptBusyMs);
    if (Flush()) {
        Log::Info("Prefs", Str("saved the last ", count, " settings to ", path_));
    } else {
        Log::Error("Prefs", Str(count, " settings could not be saved to ", path_, " (",
                                savingProblem_, "): ", keys));
    }
}

// Open's steps: what is being opened, the claim on its directory, and the outcome so far.
class Prefs::Opening {
public:
    explicit Opening(const std::string& dataDir) : dataDir_(dataDir), path_(FileIn(dataDir)) {}
    Opened ToRead();
    Opened ToWrite();

private:
    void Make(std::unique_ptr<SqliteStore> store, std::vector<Entry> entries,
              std::string offReason);
    void Newer(const std::string& problem);
    void ReadWhatCanBeRead(const std::string& why);
    bool ReplaceDamaged(SqliteStore::Opened* opened);
    // Needs Make to have run, as it writes into out_.prefs. The claim then lasts as long as the
    // Prefs; on paths that skip this, it is released together with the Opening.
    void KeepLock() { out_.prefs->lock_ = std::move(lock_); }

    std::string dataDir_, path_;
    Opened out_;
    std::unique_ptr<DirLock> lock_;
};

void Prefs::Opening::Make(std::unique_ptr<SqliteStore> store, std::vector<Entry> entries,
                          std::string offReason) {
    // Ok means that there is a Prefs to use, not that it saves: a reason in offReason turns saving
    // off. Callers that give a reason pass no store.
    out_.status = Opened::Status::Ok;
    out_.prefs.reset(new Prefs(path_, std::move(store), std::move(entries)));
    if (!offReason.empty()) {
        out_.prefs->saving_ = Saving::Off;
        out_.prefs->savingProblem_ = std::move(offReason);
    }
}

// Makes no Prefs, so out_.prefs stays null and callers must check it before using it.
void Prefs::Opening::Newer(const std::string& problem) {
    out_.status = Opened::Status::Newer;
    out_.error = problem;
}

// Reads what can be read when writing is impossible; the files stay exactly as they are.
void Prefs::Opening::ReadWhatCanBeRead(const std::string& why) {
    SqliteStore::Opened read = SqliteStore::Read(path_);
    if (read.status == SqliteStore::Status::Newer) return Newer(read.problem);
    if (read.status == SqliteStore::Status::Ok) {
        out_.warnings = std::move(read.warnings);
        out_.error =
            Str("cannot write ", path_, " (", why, "); its settings were read", kSavingOff);
        Make(nullptr, std::move(read.entries), why);
    } else {
        out_.error = Str("cannot use ", path_, " (", why, "); it is left as it is", kSavingOff);
        // Nothing could be read, so the run starts with no settings; changes live in memory only.
        Make(nullptr, {}, why);
    }
}

// Takes no claim and creates no directory. Unlike ToWrite, it reports a damaged store as Failed
// and leaves it in place.
Prefs::Opened Prefs::Opening::ToRead() {
    SqliteStore::Opened read = SqliteStore::Read(path_);
    out_.warnings = std::move(read.warnings);
    if (read.status == SqliteStore::Status::Ok) {
        Make(nullptr, std::move(read.entries), "opened to read only");
    } else if (read.status == SqliteStore::Status::Newer) {
        Newer(read.problem);
    } else {
        out_.status = Opened::Status::Failed;
        // Some problems already name the file; the path is added only when it is absent.
        bool named = read.problem.find(path_) != std::string::npos;
        out_.error = read.status == SqliteStore::Status::Damaged
                         ? Str(path_, " is damaged (", read.problem, ")")
                     : named ? read.problem
                             : Str("cannot read ", path_, ": ", read.problem);
    }
    // out_ is a member, so it is not moved implicitly, and it holds a unique_ptr that cannot be
    // copied. The Opening is spent after this.
    return std::move(out_);
}

// Moves a damaged store aside and opens a fresh one in its place; false when that fails
// (the outcome is then final: saving off).
bool Prefs::Opening::ReplaceDamaged(SqliteStore::Opened* opened) {
    // Copied first, because *opened is overwritten by the fresh open and the later messages still
    // tell of the original damage.
    std::string damage = opened->problem;
    std::string moved, why;
    if (!MoveStoreAside(path_, &moved, &why)) {
        out_.error = Str(path_, " is damaged (", damage, ") and cannot be moved aside (", why, ")",
                         kSavingOff);
        Make(nullptr, {}, damage);
        KeepLock();
        return false;
    }
    *opened = SqliteStore::Open(path_);
    if (opened->status != SqliteStore::Status::Ok) {
        out_.error =
            Str(path_, " was damaged (", damage, ") and was moved to ", moved,
                ", but a fresh store cannot be made either (", opened->problem, ")", kSavingOff);
        Make(nullptr, {}, opened->problem);
        KeepLock();
        return false;
    }
    out_.error = Str(path_, " was damaged (", damage, "); moved it to ", moved,
                     " and started a fresh store");
    return true;
}

// The order matters: the directory must exist before its lock file can be made, and the claim must
// be held before the store is inspected, moved or written, so that another copy is not at work on
// the same files.
Prefs::Opened Prefs::Opening::ToWrite() {
    std::error_code ec;
    // A symbolic link to nothing would read as "File exists" below.
    if (!dataDir_.empty() && fs::is_symlink(fs::symlink_status(dataDir_, ec)) &&
        !fs::exists(fs::status(dataDir_, ec))) {
        std::string why = Str("it is a symbolic link to ", fs::read_symlink(dataDir_, ec).string(),
                              ", which does not exist");
        out_.error = Str("cannot use data directory ", dataDir_, ": ", why, kSavingOff);
        Make(nullptr, {}, why);
        return std::move(out_);
    }
    // The probes above may set ec for a directory that is not there yet. That is no failure here,
    // since create_directories makes it.
    ec.clear();
    if (!dataDir_.empty()) fs::create_directories(dataDir_, ec);
    if (ec) {
        out_.error = Str("cannot create data directory ", dataDir_, ": ", ec.message(), kSavingOff);
        Make(nullptr, {}, out_.error);
        return std::move(out_);
    }

    std::string lockProblem;
    DirLock::Result locked = DirLock::Acquire(dataDir_, &lock_, &lockProblem);
    // Another copy is running on this directory: no Prefs is made, and the caller learns it from
    // the status.
    if (locked == DirLock::Result::InUse) {
        out_.status = Opened::Status::InUse;
        out_.error = lockProblem;
        return std::move(out_);
    }
    if (locked == DirLock::Result::NoAccess) {
        // Without the claim another copy could write too: look, but never write.
        ReadWhatCanBeRead(lockProblem);
        return std::move(out_);
    }

    StoreFile file = InspectStore(path_);
    if (file.kind == StoreFile::Kind::Unusable) {
        out_.error = Str(file.problem, "; it is left as it is", kSavingOff);
        Make(nullptr, {}, file.problem);
        KeepLock();
        return std::move(out_);
    }
    if (file.kind == StoreFile::Kind::Empty)
        out_.warnings.push_back(path_ + " was empty (0 bytes); starting a new store in it");

    SqliteStore::Opened opened;
    if (file.kind == StoreFile::Kind::NotSqlite) {
        // A file that is not SQLite is never opened; marking it Damaged sends it down the same
        // path of moving it aside and starting afresh.
        opened.status = SqliteStore::Status::Damaged;
        opened.problem = file.problem;
    } else {
        opened = SqliteStore::Open(path_);
    }
    // On success ReplaceDamaged has put an Ok result into opened, so the checks below pass and the
    // fresh store is used like a sound one.
    if (opened.status == SqliteStore::Status::Damaged && !ReplaceDamaged(&opened))
        return std::move(out_);
    if (opened.status == SqliteStore::Status::Newer) {
        Newer(opened.problem);
        return std::move(out_);
    }
    if (opened.status == SqliteStore::Status::Unavailable) {
        std::string why = WhyDirNotWritable(dataDir_);
        ReadWhatCanBeRead(why.empty() ? opened.problem : why + "; " + opened.problem);
        // Reading may have found a newer store, and then there is no Prefs to hold the claim.
        if (out_.prefs) KeepLock();
        return std::move(out_);
    }
    // Appended rather than assigned: the notice about an empty file may already be in the list.
    for (std::string& warning : opened.warnings) out_.warnings.push_back(std::move(warning));
    Make(std::move(opened.store), std::move(opened.entries), {});
    // Must come before the Flush below, which passes the lock to the store's Write.
    KeepLock();
    // A value brought into range is written back, so the next start finds it sound.
    for (std::string& key : opened.repaired) out_.prefs->unsaved_.insert(std::move(key));
    // The result may be ignored: a failed write leaves the keys in unsaved_ for Update to retry,
    // or turns saving off.
    out_.prefs->Flush();
    return std::move(out_);
}

Prefs::Opened Prefs::Open(const std::string& dataDir, Access access) {
    Opening opening(dataDir);
    return access == Access::ReadOnly ? opening.ToRead() : opening.ToWrite();
}

// An empty dataDir gives the bare file name, relative to the working directory, which is also
// where DirLock then puts its lock file.
std::string Prefs::FileIn(const std::string& dataDir) {
    return (fs::path(dataDir) / kFileName).string();
}

// The empty path marks a Prefs that was never meant to reach a disk: Put does not count its
// changes as lost, even when a reason turns saving off.
std::unique_ptr<Prefs> Prefs::InMemory(std::string offReason) {
    std::unique_ptr<Prefs> prefs(new Prefs("", nullptr, {}));
    if (!offReason.empty()) {
        prefs->saving_ = Saving::Off;
        prefs->savingProblem_ = std::move(offReason);
    }
    return prefs;
}

// A key stored under another type counts as missing, with no conversion. After SetFloat("volume",
// 1), GetInt("volume") gives 0 although HasKey is true.
const Prefs::Entry* Prefs::Find(std::string_view key, Entry::Type type) const {
    auto it = entries_.find(key);
    return it != entries_.end() && it->second.type == type ? &it->second : nullptr;
}

// Finds the key whatever its type. The pointer leads into entries_, so a later change to that key
// shows through it.
const Prefs::Entry* Prefs::Lookup(std::string_view key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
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
    // Kept aside because the entry, key included, is moved into the map before unsaved_ needs the
    // key.
    std::string key = entry.key;
    if (it != entries_.end()) {
        it->second = std::move(entry);
    } else {
        entries_.emplace(key, std::move(entry));
    }
    // Without a store the value still counts for this run, but it is not put into unsaved_, which
    // nothing would empty.
    if (!store_) {
        if (saving_ == Saving::Off && !path_.empty()) ++lostWhileOff_;
        return;
    }
    // Only the key is noted; Flush looks up the value. A setting changed from 1 to 2 to 3 before a
    // write is saved once, as 3.
    unsaved_.insert(std::move(key));
    // While writes fail, the value waits for the next retry instead of stalling this frame.
    if (together_ == 0 &&
        (saving_ == Saving::On || (saving_ == Saving::Retrying && !writeFailing_)))
        Flush();
}

// True means that nothing is left waiting, which is also the answer without a store. False means
// that the write failed: either the keys wait for a retry or saving is off for good.
bool Prefs::Flush() {
    if (!store_ || unsaved_.empty()) return true;
    std::vector<const Entry*> batch;
    batch.reserve(unsaved_.size());
    // Relies on every key in unsaved_ being in entries_, which Put ensures by storing the value
    // first. The pointers stay good because entries_ does not change until Write returns.
    for (const std::string& key : unsaved_) batch.push_back(&entries_.find(key)->second);
    std::string problem;
    if (store_->Write(batch, &problem, lock_.get())) {
        if (writeFailing_) {
            Log::Info("Prefs", Str("saving to ", path_, " works again; wrote ", unsaved_.size(),
                                   " waiting settings"));
        }
        unsaved_.clear();
        writeFailing_ = false;
        // The file is written, but the host's copy of it may still be failing.
        saving_ = durableProblem_.empty() ? Saving::On : Saving::Retrying;
        savingProblem_ = durableProblem_;
        return true;
    }
    if (store_->overtaken()) {
        // Trying again cannot help, and writing over the other program's saves would lose
        // them: this run plays on with saving off.
        Log::Error("Prefs", Str("cannot save to ", path_, ": ", problem, kSavingOff));
        saving_ = Saving::Off;
        savingProblem_ = problem;
        // These changes join the count that FlushAtExit reports, and Put adds later ones to it.
        lostWhileOff_ += unsaved_.size();
        unsaved_.clear();
        store_->Abandon();
        store_.reset();
        return false;
    }
    // Counted from the end of the attempt, so a write that was slow to fail is not due again at
    // once.
    nextTry_ = std::chrono::steady_clock::now() + kRetryInterval;
    // One warning per outage: writeFailing_ is still false only at the first failure, and later
    // retries stay quiet until a write succeeds.
    if (!writeFailing_) {
        Log::Warning("Prefs", Str("cannot save to ", path_, " (", problem,
                                  "); keeping the settings and trying again"));
    }
    writeFailing_ = true;
    saving_ = Saving::Retrying;
    savingProblem_ = problem;
    return false;
}

// Tracks a second cause of trouble beside writeFailing_: the file may be written while the host's
// copy of it fails. Each cause is cleared on its own.
void Prefs::ReportDurableCopy(bool ok, std::string_view problem) {
    // Off is final for the run, so a good copy must not turn saving back on.
    if (saving_ == Saving::Off) return;
    if (!ok) {
        if (durableProblem_.empty())
            Log::Warning("Prefs", Str("the saved game could not be copied to lasting storage (",
                                      problem, "); trying again"));
        // A non-empty durableProblem_ is itself the sign that the copy is failing, so an empty
        // problem gets a default text.
        durableProblem_ = problem.empty() ? std::string("the copy failed") : std::string(problem);
        saving_ = Saving::Retrying;
        savingProblem_ = durableProblem_;
        return;
    }
    if (durableProblem_.empty()) return;
    durableProblem_.clear();
    Log::Info("Prefs", "the saved game reaches lasting storage again");
    // If writes still fail, saving_ stays Retrying and the next successful Flush sets it to On.
    if (!writeFailing_) {
        saving_ = Saving::On;
        savingProblem_.clear();
    }
}

// With nothing in unsaved_, Flush returns at once and saving_ stays as it is: a Retrying caused by
// the durable copy alone ends through ReportDurableCopy, not here.
void Prefs::Update() {
    if (saving_ == Saving::Retrying && std::chrono::steady_clock::now() >= nextTry_) Flush();
}

// Returns copies, including values not yet saved, so the caller can change them without affecting
// the settings.
std::vector<Prefs::Entry> Prefs::All() const {
    std::vector<Entry> all;
    all.reserve(entries_.size());
    for (const auto& [key, entry] : entries_) all.push_back(entry);
    return all;
}

}  // namespace eng
