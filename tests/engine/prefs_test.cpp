/*
 * Checks the preference store through its public interface: values go in, the store is destroyed
 * and opened again on a temporary directory, and what comes back is compared by bits. A base
 * fixture supplies the directory and an open helper that accepts neither an error nor a warning.
 * Fixtures derived from it run one set of rules against the file and in-memory stores, and one
 * recovery scenario against several kinds of damage. The last test forks a writer and kills it.
 * Apart from that case, a store is closed by destroying it before its file is opened again or
 * altered.
 */
#include "engine/prefs/prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>  // only to build foreign databases for the schema cases
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>

namespace eng {
// Entries are written with designated initializers naming only the fields that matter.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

namespace fs = std::filesystem;
using Type = Prefs::Entry::Type;

// Yields an empty string when the file cannot be opened, so a missing file and an empty one look
// the same to callers.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes it, so
// the bytes are on disk before the caller's next step.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Uses its own SQLite connection, so run it only while no store is open on db. A failed ASSERT
// leaves this helper but not the calling test.
void Exec(const fs::path& db, const char* sql) {
    sqlite3* handle = nullptr;
    // Creates the database when the file is absent; the ForeignDatabase case depends on that.
    ASSERT_EQ(sqlite3_open(db.c_str(), &handle), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(handle, sql, nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(handle);
    sqlite3_close(handle);
}

// Compares floats by bits, so -0.0 and NaN payloads count.
void ExpectSameEntry(const Prefs::Entry& want, const Prefs::Entry& got) {
    EXPECT_EQ(want.key, got.key);
    EXPECT_EQ(want.type, got.type) << want.key;
    // The value fields are compared whatever the type is, so an entry must also match in the
    // fields its type does not use.
    EXPECT_EQ(want.i, got.i) << want.key;
    EXPECT_EQ(std::bit_cast<uint32_t>(want.f), std::bit_cast<uint32_t>(got.f)) << want.key;
    EXPECT_EQ(want.s, got.s) << want.key;
}

// Lets a table of entries drive the typed setters: only the field selected by the type tag is
// passed on, the others are ignored.
void Set(Prefs& prefs, const Prefs::Entry& e) {
    switch (e.type) {
        case Type::Int:
            prefs.SetInt(e.key, e.i);
            break;
        case Type::Float:
            prefs.SetFloat(e.key, e.f);
            break;
        case Type::Text:
            prefs.SetString(e.key, e.s);
            break;
    }
}

class PrefsDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer;
        // afterwards name holds the path of the directory it made.
        std::string name = (fs::path(::testing::TempDir()) / "prefs_test_XXXXXX").string();
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        dir_ = name;
        // Only the expected location of the database; nothing is created here, so a test can put
        // its own file there before the first open.
        file_ = dir_ / "prefs.sqlite3";
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Opens the store in dir_ and expects it to be healthy.
    std::unique_ptr<Prefs> OpenHealthy() {
        Prefs::Opened opened = Prefs::Open(dir_.string());
        // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a
        // value. The result may therefore be null, and callers check it before use.
        EXPECT_EQ(opened.status, Prefs::Opened::Status::Ok) << opened.error;
        EXPECT_EQ(opened.error, "");
        EXPECT_TRUE(opened.warnings.empty()) << ::testing::PrintToString(opened.warnings);
        if (opened.prefs) {
            EXPECT_EQ(opened.prefs->saving(), Prefs::Saving::On);
        }
        return std::move(opened.prefs);
    }

    // Lists the main database files that recovery has set aside. Their -wal and -shm companions
    // share the prefix and are skipped, so one recovery counts as one copy even when a journal
    // moved with it.
    std::vector<fs::path> CorruptCopies() const {
        std::vector<fs::path> copies;
        for (const auto& item : fs::directory_iterator(dir_)) {
            std::string name = item.path().filename().string();
            if (name.rfind("prefs.sqlite3.corrupt-", 0) == 0 && name.find("-wal") == name.npos &&
                name.find("-shm") == name.npos) {
                copies.push_back(item.path());
            }
        }
        return copies;
    }

    fs::path dir_;
    fs::path file_;
};

TEST_F(PrefsDirTest, EveryKindOfValueSurvivesReopenExactly) {
    // Each value breaks under some lossy path: 0.1f changes if printed with too few digits, -0.0f
    // and the NaN payload vanish under ordinary comparison, "a\0b" shrinks to "a" if treated as a
    // C string, and the key with a quote breaks SQL assembled by concatenation.
    const std::vector<Prefs::Entry> entries = {
        {.key = "int.max", .type = Type::Int, .i = INT_MAX},
        {.key = "int.min", .type = Type::Int, .i = INT_MIN},
        {.key = "int.zero", .type = Type::Int, .i = 0},
        {.key = "float.tenth", .type = Type::Float, .f = 0.1f},
        {.key = "float.one", .type = Type::Float, .f = 1.0f},
        {.key = "float.negzero", .type = Type::Float, .f = -0.0f},
        {.key = "float.denorm", .type = Type::Float, .f = std::numeric_limits<float>::denorm_min()},
        {.key = "float.max", .type = Type::Float, .f = FLT_MAX},
        {.key = "float.neginf", .type = Type::Float, .f = -std::numeric_limits<float>::infinity()},
        {.key = "float.nan", .type = Type::Float, .f = std::bit_cast<float>(0x7fc01234u)},
        {.key = "text.chinese", .type = Type::Text, .s = "输入名字"},
        {.key = "text.empty", .type = Type::Text, .s = ""},
        {.key = "text.nul", .type = Type::Text, .s = std::string("a\0b", 3)},
        {.key = "名字", .type = Type::Text, .s = "陀螺"},
        {.key = "q'); DROP TABLE entries; --", .type = Type::Text, .s = "it's \"quoted\""},
    };
    {
        // The inner scope destroys this store before the second open, so the values checked below
        // come from the file and not from memory.
        auto prefs = OpenHealthy();
        ASSERT_NE(prefs, nullptr);
        EXPECT_EQ(prefs->path(), file_.string());
        for (const auto& e : entries) Set(*prefs, e);
    }
    auto prefs = OpenHealthy();
    ASSERT_NE(prefs, nullptr);

    std::vector<Prefs::Entry> sorted = entries;
    // All() is expected in key order. std::string compares bytes as unsigned, so the Chinese key,
    // whose first byte is above 0x7f, sorts after the ASCII ones.
    std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.key < b.key; });
    std::vector<Prefs::Entry> all = prefs->All();
    // Must stop the test on a mismatch, since the loop indexes both vectors with the same n.
    ASSERT_EQ(all.size(), sorted.size());
    for (size_t n = 0; n < all.size(); ++n) ExpectSameEntry(sorted[n], all[n]);

    for (const auto& e : entries) {
        EXPECT_TRUE(prefs->HasKey(e.key)) << e.key;
        Prefs::Entry read{.key = e.key, .type = e.type};
        // All the getters are called for every key, so the comparison also proves that the ones of
        // another type return zero or empty: "int.max" must read INT_MAX, 0.0f and "".
        read.i = prefs->GetInt(e.key);
        read.f = prefs->GetFloat(e.key);
        read.s = prefs->GetString(e.key);
        ExpectSameEntry(e, read);
    }
}

// The same rules hold for the file store (across a reopen) and the in-memory one.
class PrefsRulesTest : public PrefsDirTest, public ::testing::WithParamInterface<bool> {
protected:
    bool onFile() const { return GetParam(); }
    void SetUp() override {
        // Has to come first: it sets dir_, which OpenHealthy reads.
        PrefsDirTest::SetUp();
        prefs_ = onFile() ? OpenHealthy() : Prefs::InMemory();
        ASSERT_NE(prefs_, nullptr);
    }
    // What a later run sees.
    Prefs& Reopened() {
        // The old store is destroyed before the new one opens; a plain assignment would open the
        // second while the first was still live. References obtained earlier dangle after this
        // call, so callers take the returned one. The in-memory store is handed back as it is,
        // because its data would die with it.
        if (onFile()) {
            prefs_.reset();
            prefs_ = OpenHealthy();
        }
        return *prefs_;
    }
    std::unique_ptr<Prefs> prefs_;
};

TEST_P(PrefsRulesTest, AbsentKeysAndOtherTypesReadZero) {
    prefs_->SetInt("n", 7);
    prefs_->SetFloat("f", 2.5f);
    prefs_->SetString("s", "x");
    Prefs& prefs = Reopened();

    EXPECT_FALSE(prefs.HasKey("missing"));
    EXPECT_EQ(prefs.GetInt("missing"), 0);
    // Compared as bits because -0.0f == 0.0f would hide a negative zero.
    EXPECT_EQ(std::bit_cast<uint32_t>(prefs.GetFloat("missing")), 0u);
    EXPECT_EQ(prefs.GetString("missing"), "");

    // No conversion between types: the 7 stored as an int reads as 0.0f, not 7.0f.
    EXPECT_EQ(prefs.GetFloat("n"), 0.0f);
    EXPECT_EQ(prefs.GetString("n"), "");
    EXPECT_EQ(prefs.GetInt("f"), 0);
    EXPECT_EQ(prefs.GetString("f"), "");
    EXPECT_EQ(prefs.GetInt("s"), 0);
    EXPECT_EQ(prefs.GetFloat("s"), 0.0f);
    // Reading a missing key or asking for the wrong type must not add an entry, so only the three
    // that were set remain.
    EXPECT_EQ(prefs.All().size(), 3u);
}

TEST_P(PrefsRulesTest, SettingAnotherTypeReplacesValueAndType) {
    prefs_->SetInt("k", 5);
    prefs_->SetFloat("k", 5.0f);
    prefs_->SetString("k", "five");
    Prefs& prefs = Reopened();

    ASSERT_EQ(prefs.All().size(), 1u);
    // The key is shared across types: the int and float set earlier are gone rather than kept
    // beside the text.
    ExpectSameEntry({.key = "k", .type = Type::Text, .s = "five"}, prefs.All()[0]);
    EXPECT_EQ(prefs.GetInt("k"), 0);
    EXPECT_EQ(prefs.GetFloat("k"), 0.0f);

    prefs.SetInt("k", 9);
    // Reopened() may destroy the store that prefs refers to, so from here on only its return value
    // is used.
    EXPECT_EQ(Reopened().GetInt("k"), 9);
    EXPECT_EQ(Reopened().GetString("k"), "");
}

TEST_P(PrefsRulesTest, LatestSetWinsEvenWhenValuesLookEqual) {
    prefs_->SetInt("n", 1);
    prefs_->SetInt("n", 2);
    // Back to the first value: a store that skipped this write because 1 had been written before
    // would read 2.
    prefs_->SetInt("n", 1);
    prefs_->SetFloat("z", 0.0f);
    prefs_->SetFloat("z", -0.0f);  // equal under ==, different bits
    prefs_->SetString("s", "a");
    prefs_->SetString("s", "a");
    Prefs& prefs = Reopened();

    EXPECT_EQ(prefs.GetInt("n"), 1);
    // A setter that skipped writes comparing equal under == would keep +0.0 here, and signbit
    // would be false.
    EXPECT_TRUE(std::signbit(prefs.GetFloat("z")));
    EXPECT_EQ(prefs.GetString("s"), "a");
}

INSTANTIATE_TEST_SUITE_P(Stores, PrefsRulesTest, ::testing::Values(true, false),
                         [](const auto& test) { return test.param ? "File" : "InMemory"; });

TEST_F(PrefsDirTest, OpenCreatesMissingDirectoriesAndInMemoryHasNoPath) {
    fs::path nested = dir_ / "a" / "b";
    Prefs::Opened opened = Prefs::Open(nested.string());
    ASSERT_NE(opened.prefs, nullptr) << opened.error;
    auto& prefs = opened.prefs;
    prefs->SetInt("k", 1);
    // Checked while the store is still open, so the file has to exist by the first set and not
    // just after closing.
    EXPECT_TRUE(fs::exists(nested / "prefs.sqlite3"));
    EXPECT_EQ(Prefs::InMemory()->path(), "");
}

TEST_F(PrefsDirTest, ADirectoryThatCannotBeMadeMeansSavingOff) {
    // A regular file in the middle of the path makes directory creation fail whatever the
    // permissions of the user running the test.
    WriteFile(dir_ / "file", "not a directory");
    Prefs::Opened opened = Prefs::Open((dir_ / "file" / "sub").string());
    // Even a failed open hands back a usable store; the failure shows in saving() and in the error
    // text.
    ASSERT_NE(opened.prefs, nullptr);
    EXPECT_EQ(opened.prefs->saving(), Prefs::Saving::Off);
    EXPECT_NE(opened.error.find((dir_ / "file" / "sub").string()), std::string::npos)
        << opened.error;
    opened.prefs->SetInt("k", 1);
    EXPECT_EQ(opened.prefs->GetInt("k"), 1) << "the run goes on in memory";
    EXPECT_EQ(ReadFile(dir_ / "file"), "not a directory");
}

// A crash during the very first open can leave an empty file; that is a new store, not damage,
// but it is said: an emptied file may also have been someone's save.
TEST_F(PrefsDirTest, EmptyFileOpensAsNewStoreWithAWarning) {
    WriteFile(file_, "");
    Prefs::Opened opened = Prefs::Open(dir_.string());
    // Opened directly because OpenHealthy would reject the expected warning.
    ASSERT_EQ(opened.status, Prefs::Opened::Status::Ok);
    EXPECT_EQ(opened.error, "");
    ASSERT_EQ(opened.warnings.size(), 1u);
    EXPECT_NE(opened.warnings[0].find(file_.string()), std::string::npos) << opened.warnings[0];
    auto prefs = std::move(opened.prefs);
    ASSERT_NE(prefs, nullptr);
    prefs->SetString("k", "v");
    prefs.reset();
    // The warning is given once: after a value is saved, the same file has to open with no
    // warning.
    EXPECT_EQ(OpenHealthy()->GetString("k"), "v");
    EXPECT_TRUE(CorruptCopies().empty());
}

// One way to spoil a store. The name becomes the test's suffix, so it must be unique and made of
// characters gtest accepts in test names.
struct Damage {
    const char* name;
    // Damages the healthy store at file (closed); may leave other files beside it.
    std::function<void(const fs::path& file)> apply;
};

// gtest finds this by argument-dependent lookup when it prints the parameter; otherwise it would
// dump the struct's raw bytes.
void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

class PrefsDamageTest : public PrefsDirTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(PrefsDamageTest, DamagedStoreIsMovedAsideAndReplaced) {
    {
        auto prefs = OpenHealthy();
        ASSERT_NE(prefs, nullptr);
        // Enough data for several pages, so cutting the file loses structure.
        for (int n = 0; n < 300; ++n) {
            // 300 values of 100 characters give 30,000 bytes before keys and overhead.
            prefs->SetString("key" + std::to_string(n),
                             std::string(100, static_cast<char>('a' + n % 26)));
        }
    }
    GetParam().apply(file_);
    // Taken after the damage but before the open, which moves the file; the copy is later compared
    // with these bytes.
    const std::string damaged = ReadFile(file_);
    const std::string staleWal =
        fs::exists(file_.string() + "-wal") ? ReadFile(file_.string() + "-wal") : std::string();

    // OpenHealthy does not fit here, since an error message is expected along with a working
    // store.
    Prefs::Opened opened = Prefs::Open(dir_.string());
    const std::string& error = opened.error;
    auto& prefs = opened.prefs;
    ASSERT_NE(prefs, nullptr) << error;
    EXPECT_EQ(prefs->saving(), Prefs::Saving::On);

    std::vector<fs::path> copies = CorruptCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadFile(copies[0]), damaged);
    if (!staleWal.empty()) {
        // The journal has to travel with its database. Left under the old name it would sit beside
        // the replacement, where SQLite looks for that database's journal. ReadFile returns "" for
        // a missing file, so the next check passes whether the journal is gone or new.
        EXPECT_EQ(ReadFile(copies[0].string() + "-wal"), staleWal);
        EXPECT_NE(ReadFile(file_.string() + "-wal"), staleWal);
    }
    // The message must fit on one line and name both the original path and the copy, so the
    // player's data can be found.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_NE(error.find(file_.string()), std::string::npos) << error;
    EXPECT_NE(error.find(copies[0].string()), std::string::npos) << error;

    // Nothing is carried over, even in cases such as ZeroSchemaVersion where the rows themselves
    // were left intact.
    EXPECT_TRUE(prefs->All().empty());
    prefs->SetInt("fresh", 3);
    prefs.reset();
    auto reopened = OpenHealthy();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetInt("fresh"), 3);
    // Still one copy: opening the replacement must not trigger a second recovery.
    EXPECT_EQ(CorruptCopies().size(), 1u);
}

// A linear congruential generator with a fixed seed, so each run sees the same bytes. The top byte
// is used because the low bits of such a generator repeat quickly; unsigned overflow wraps by
// definition.
std::string Garbage(size_t size) {
    std::string bytes(size, '\0');
    uint32_t x = 12345;
    for (char& c : bytes) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
    return bytes;
}

void Truncate(const fs::path& file, uintmax_t size) {
    // resize_file would extend a shorter file, so the size must be a real cut or the helper stops
    // here.
    ASSERT_GT(fs::file_size(file), size);
    fs::resize_file(file, size);
}

// The first three kinds break the bytes; a cut at 60 falls inside SQLite's 100-byte header. The
// other three leave valid SQLite databases with the wrong contents, which an integrity check alone
// would accept.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PrefsDamageTest,
    ::testing::Values(
        Damage{"Garbage",
               [](const fs::path& f) {
                   WriteFile(f, Garbage(8192));
                   WriteFile(f.string() + "-wal", "stale journal");
               }},
        Damage{"TruncatedToHalf", [](const fs::path& f) { Truncate(f, fs::file_size(f) / 2); }},
        Damage{"TruncatedInHeader", [](const fs::path& f) { Truncate(f, 60); }},
        Damage{"ForeignDatabase",
               [](const fs::path& f) {
                   // Without the removal, the statement below would merely add a table to the
                   // healthy store.
                   fs::remove(f);
                   Exec(f, "CREATE TABLE scores(name TEXT, points INTEGER);");
               }},
        Damage{"ZeroSchemaVersion",
               [](const fs::path& f) { Exec(f, "UPDATE schema_version SET version = 0;"); }},
        Damage{"NoEntriesTable", [](const fs::path& f) { Exec(f, "DROP TABLE entries;"); }}),
    [](const auto& test) { return test.param.name; });

// Decodes what generation wrote key n; each generation writes every key, in order, with a
// type that depends on the key so all three kinds of write are crossed by the kill.
int GenerationOf(const Prefs& prefs, int n) {
    // The inverse of WriteGeneration; change both together. A missing key decodes to 0 or -1,
    // which can't pass for a generation that the test accepts.
    std::string key = "k" + std::to_string(n);
    switch (n % 3) {
        case 0:
            return prefs.GetInt(key);
        case 1:
            // Generation 3 is stored as 3.5f; both the half and the subtraction are exact at these
            // sizes.
            return static_cast<int>(prefs.GetFloat(key) - 0.5f);
        default: {
            std::string s = prefs.GetString(key);
            // The prefix check also keeps stoi away from an empty string, on which it would throw.
            return s.rfind("gen ", 0) == 0 ? std::stoi(s.substr(4)) : -1;
        }
    }
}

void WriteGeneration(Prefs& prefs, int n, int generation) {
    std::string key = "k" + std::to_string(n);
    switch (n % 3) {
        case 0:
            prefs.SetInt(key, generation);
            break;
        case 1:
            prefs.SetFloat(key, static_cast<float>(generation) + 0.5f);
            break;
        default:
            prefs.SetString(key, "gen " + std::to_string(generation));
            break;
    }
}

// The child rewrites all the keys without end and the parent kills it at an arbitrary point, so
// the store must show a clean cut between two generations.
TEST_F(PrefsDirTest, KilledWriterLeavesOldOrNewValues) {
    constexpr int kKeys = 120;
    constexpr int kGenerationsBeforeKill = 3;
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        auto prefs = Prefs::Open(dir_.string()).prefs;
        // The child leaves by _exit so that it never returns into gtest or runs the exit handlers
        // inherited from the parent.
        if (!prefs) _exit(2);
        for (int generation = 1;; ++generation) {
            for (int n = 0; n < kKeys; ++n) WriteGeneration(*prefs, n, generation);
            char done = 'g';
            // Sent only after the last key is set, so each byte the parent reads stands for one
            // complete generation.
            if (write(pipeFds[1], &done, 1) != 1) _exit(3);
        }
    }
    // While the parent held a write end, a child that died early would never produce end-of-file
    // and the read loop would hang.
    close(pipeFds[1]);
    int finished = 0;
    char byte;
    while (finished < kGenerationsBeforeKill && read(pipeFds[0], &byte, 1) == 1) ++finished;
    kill(child, SIGKILL);
    int status = 0;
    // Waiting guarantees the child is gone, along with its file locks, before the parent opens the
    // store.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(pipeFds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
    ASSERT_EQ(finished, kGenerationsBeforeKill);

    // A kill is not damage: the open must give no error and no warning.
    auto prefs = OpenHealthy();
    ASSERT_NE(prefs, nullptr);
    ASSERT_EQ(prefs->All().size(), static_cast<size_t>(kKeys));
    // Keys 0..j-1 hold generation g+1 and the rest g: the kill cut one generation somewhere.
    const int older = GenerationOf(*prefs, kKeys - 1);
    // May exceed three, since the child keeps writing until the signal lands. Killed in generation
    // 6 after 40 keys, it leaves k0 to k39 at 6 and the rest at 5, so older is 5.
    EXPECT_GE(older, kGenerationsBeforeKill);
    bool seenOlder = false;
    for (int n = 0; n < kKeys; ++n) {
        int generation = GenerationOf(*prefs, n);
        ASSERT_TRUE(generation == older || generation == older + 1)
            << "k" << n << " holds generation " << generation << ", last key " << older;
        if (generation == older) seenOlder = true;
        // Once an old value is seen, no newer one may follow. k5 at 6, k6 at 5 and k7 at 6 would
        // mean an earlier write was lost while a later one survived.
        ASSERT_FALSE(seenOlder && generation == older + 1) << "k" << n << " out of order";
    }
}

}  // namespace
}  // namespace eng
