// The store attacked as an unlucky user or a hostile file would: a full disk, failing
// reads and writes, a file that cannot be opened, locks held outside, a second writer,
// values that cannot be settings, and things that are not a store at all. Whatever happens,
// a good file is never replaced or moved, and the player is told in one line.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "fault_vfs.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using Status = Prefs::Opened::Status;
using testing_vfs::FaultVfs;

// Puts a player's store through failing disks, outside locks, foreign files and odd values, then
// checks both what the running game sees and what is left on disk. Most tests write known progress
// with WriteProgress, bring in the trouble, open the store again, and finish with ExpectOnDisk,
// which reads it as a later run would. FaultVfs supplies the faults and has to be installed before
// the open it should affect. A store counts as in use while its Prefs lives, so a writer must be
// gone before the next one opens.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file in dir with its bytes (FIFOs and directories by kind only).
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
    std::map<std::string, std::string> files;
    // A missing directory gives an empty map, which makes it comparable like any other.
    if (!fs::exists(dir)) return files;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        // A FIFO must not be opened here, since reading one with no writer would block the test.
        files[name] = e.is_regular_file() ? ReadFile(e.path()) : std::string("<not a file>");
    }
    return files;
}

// Goes to SQLite directly, past Prefs, to put things into a file that Prefs itself would not
// write. The handle is closed at the end, so it holds no lock when the store is opened next.
void Exec(const fs::path& db, const char* sql) {
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &handle), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(handle, sql, nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(handle);
    sqlite3_close(handle);
}

// Log lines by level, for what the player is told.
class LogCapture {
public:
    LogCapture() {
        // The sink is one global slot and holds `this`, so a single capture can be active at a
        // time, and the destructor has to take it out.
        Log::SetSink([this](LogLevel level, std::string_view, std::string_view line) {
            lines_[level].emplace_back(line);
        });
    }
    ~LogCapture() { Log::SetSink(nullptr); }
    // Not const, because looking up a level with no lines adds an empty list, so callers can ask
    // for its size without checking first.
    const std::vector<std::string>& operator[](LogLevel level) { return lines_[level]; }

private:
    std::map<LogLevel, std::vector<std::string>> lines_;
};

class PrefsFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the X's in place, which gives each test a directory of its own.
        std::string name = (fs::path(::testing::TempDir()) / "prefs_faults_XXXXXX").string();
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        dir_ = name;
        file_ = dir_ / "prefs.sqlite3";
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A store holding a player's progress, closed cleanly.
    void WriteProgress() {
        // The store closes when `opened` leaves the function, so the caller can open it again at
        // once. Level 5, gold 588 and the non-ASCII name are the values the tests later compare
        // with.
        Prefs::Opened opened = Prefs::Open(dir_.string());
        ASSERT_NE(opened.prefs, nullptr) << opened.error;
        opened.prefs->SetInt("Player_level", 5);
        opened.prefs->SetInt("Player_total_gold", 588);
        opened.prefs->SetString("Player_Name", "小明");
    }
    void ExpectProgress(const Prefs& prefs, int level, int gold) {
        EXPECT_EQ(prefs.GetInt("Player_level"), level);
        EXPECT_EQ(prefs.GetInt("Player_total_gold"), gold);
        EXPECT_EQ(prefs.GetString("Player_Name"), "小明");
    }
    // What a later healthy run finds.
    void ExpectOnDisk(int level, int gold) {
        // Goes through whatever VFS is the default at that moment, so faults must be cleared or
        // the FaultVfs gone. An earlier writer still alive would make this InUse and not Ok.
        Prefs::Opened opened = Prefs::Open(dir_.string());
        ASSERT_EQ(opened.status, Status::Ok) << opened.error;
        EXPECT_EQ(opened.error, "");
        ASSERT_EQ(opened.prefs->saving(), Prefs::Saving::On);
        ExpectProgress(*opened.prefs, level, gold);
    }
    bool AnyCorruptCopy() const {
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().filename().string().find(".corrupt-") != std::string::npos) return true;
        return false;
    }

    fs::path dir_;
    fs::path file_;
};

// ---- faults at start-up: the file is kept byte for byte, the run goes on with saving off ----

struct OpenFault {
    const char* name;
    // Run on the installed VFS's faults just before the store is opened.
    std::function<void(testing_vfs::Faults&)> arm;
    bool valuesRead;   // the progress could still be read for this run
    const char* says;  // in the one error line, besides the path
};

// GoogleTest finds this overload by the argument's type. Without it a failing case would be shown
// as raw bytes and not by its name.
void PrintTo(const OpenFault& f, std::ostream* os) {
    *os << f.name;
}

class PrefsOpenFaultTest : public PrefsFaultTest,
                           public ::testing::WithParamInterface<OpenFault> {};

TEST_P(PrefsOpenFaultTest, KeepsTheFileAndRunsWithSavingOff) {
    // Done before the FaultVfs exists, so the store on disk is sound and the fault meets only the
    // second open.
    WriteProgress();
    const std::map<std::string, std::string> before = Snapshot(dir_);
    const std::string bytes = ReadFile(file_);
    {
        // Declared before `opened`, so it is destroyed after it: the store must close its files
        // while the VFS they were opened through is still there.
        FaultVfs vfs;
        GetParam().arm(vfs.faults());
        Prefs::Opened opened = Prefs::Open(dir_.string());
        // Shows that the open really reached the armed call, so the results below are due to the
        // fault. Reading the count also resets it.
        EXPECT_GT(vfs.TakeInjected(), 0) << "the fault never fired";
        // Trouble with the file does not fail the open: the status stays Ok so that the game can
        // run, and the reason is in `error`.
        ASSERT_EQ(opened.status, Status::Ok) << opened.error;
        ASSERT_NE(opened.prefs, nullptr);
        Prefs& prefs = *opened.prefs;
        EXPECT_EQ(prefs.saving(), Prefs::Saving::Off);
        EXPECT_NE(opened.error.find(file_.string()), std::string::npos) << opened.error;
        EXPECT_NE(opened.error.find(GetParam().says), std::string::npos) << opened.error;
        EXPECT_NE(opened.error.find("saving is off"), std::string::npos) << opened.error;
        EXPECT_EQ(opened.error.find('\n'), std::string::npos);
        // With the shared-memory fault the values could still be read. With the two open errors
        // nothing could, so the run starts empty and the file alone holds the progress.
        if (GetParam().valuesRead) {
            ExpectProgress(prefs, 5, 588);
        } else {
            EXPECT_TRUE(prefs.All().empty());
        }
        // Play goes on in memory and nothing reaches the file.
        prefs.SetInt("Player_level", 6);
        EXPECT_EQ(prefs.GetInt("Player_level"), 6);
        // With saving off nothing waits to be written, so Flush reports success.
        EXPECT_TRUE(prefs.Flush());
    }
    EXPECT_EQ(ReadFile(file_), bytes) << "the save must be kept exactly";
    EXPECT_FALSE(AnyCorruptCopy());
    // Compares names only, since the files beside the store may change in content. The store
    // itself was compared byte for byte above.
    for (const auto& [name, content] : before) EXPECT_TRUE(Snapshot(dir_).count(name)) << name;
    // Once the fault is gone, the progress is all there.
    ExpectOnDisk(5, 588);
}

// The last argument turns each case's name into the end of the test's name, so the names must be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Faults, PrefsOpenFaultTest,
    ::testing::Values(
        // A full disk: the shared-memory file beside a WAL store cannot grow.
        OpenFault{"DiskFull", [](auto& f) { f.shmFull = true; }, true, "shared-memory"},
        OpenFault{"CannotOpen", [](auto& f) { f.openError = SQLITE_CANTOPEN; }, false,
                  "unable to open"},
        OpenFault{"NoPermission", [](auto& f) { f.openError = SQLITE_PERM; }, false, "permission"}),
    [](const auto& test) { return test.param.name; });

// ---- faults while playing: nothing set is dropped; it is written once writing works ----

struct WriteFault {
    const char* name;
    // Run after a healthy open, so the fault first shows when a value is set.
    std::function<void(testing_vfs::Faults&)> arm;
};

void PrintTo(const WriteFault& f, std::ostream* os) {
    *os << f.name;
}

class PrefsWriteFaultTest : public PrefsFaultTest,
                            public ::testing::WithParamInterface<WriteFault> {};

TEST_P(PrefsWriteFaultTest, FailedWritesAreKeptAndRetriedWithTheLatestValue) {
    WriteProgress();
    LogCapture log;
    // Lives to the end of the test, so the closing ExpectOnDisk also goes through it and relies on
    // the faults having been cleared. The log capture above it outlives the store as well, and
    // catches what is logged while the store closes.
    FaultVfs vfs;
    {
        Prefs::Opened opened = Prefs::Open(dir_.string());
        ASSERT_EQ(opened.status, Status::Ok) << opened.error;
        Prefs& prefs = *opened.prefs;
        ASSERT_EQ(prefs.saving(), Prefs::Saving::On);

        // Armed only now: the store opened with saving on, and the next set is the first write to
        // meet the fault.
        GetParam().arm(vfs.faults());
        prefs.SetInt("Player_level", 6);
        // Read straight after SetInt, with no Flush or Update between, so the set itself must have
        // tried to write.
        EXPECT_GT(vfs.TakeInjected(), 0) << "the fault never fired";
        EXPECT_EQ(prefs.saving(), Prefs::Saving::Retrying);
        EXPECT_FALSE(prefs.savingProblem().empty());
        // More play while writes fail: the latest values wait, none is lost.
        for (int gold = 600; gold <= 978; gold += 1) prefs.SetInt("Player_total_gold", gold);
        prefs.SetInt("Player_level", 7);
        // Counts keys and not sets: the gold and the level wait, each with its latest value, 978
        // and 7.
        EXPECT_EQ(prefs.unsaved(), 2u);
        // The fault is still armed, so this attempt fails too, and the values have to remain
        // readable and waiting.
        EXPECT_FALSE(prefs.Flush());
        ExpectProgress(prefs, 7, 978);
        // 381 sets and a flush have failed by now, and the player has been told once.
        ASSERT_EQ(log[LogLevel::Warning].size(), 1u) << "warned once while failing";
        EXPECT_NE(log[LogLevel::Warning][0].find(file_.string()), std::string::npos);

        // Puts all faults back to their defaults, while the VFS stays installed under the open
        // store.
        vfs.Clear();
        // Tries at once, without waiting for the retry interval as Update does.
        EXPECT_TRUE(prefs.Flush());
        EXPECT_EQ(prefs.saving(), Prefs::Saving::On);
        EXPECT_EQ(prefs.unsaved(), 0u);
        ASSERT_EQ(log[LogLevel::Info].size(), 1u) << "says when saving works again";
        EXPECT_NE(log[LogLevel::Info][0].find("works again"), std::string::npos);
        prefs.SetInt("Player_level", 8);
        EXPECT_EQ(prefs.unsaved(), 0u) << "written at once again";
    }
    // Checked after the block, when the store has closed: with nothing left unsaved, closing must
    // log no error. The [0] is evaluated only if the check fails, and then there is a line to
    // show.
    EXPECT_TRUE(log[LogLevel::Error].empty()) << log[LogLevel::Error][0];
    EXPECT_FALSE(AnyCorruptCopy());
    ExpectOnDisk(8, 978);
}

TEST_P(PrefsWriteFaultTest, TheLastAttemptAtExitIsReported) {
    WriteProgress();
    LogCapture log;
    FaultVfs vfs;
    {
        Prefs::Opened opened = Prefs::Open(dir_.string());
        ASSERT_EQ(opened.status, Status::Ok) << opened.error;
        GetParam().arm(vfs.faults());
        opened.prefs->SetInt("Player_total_gold", 978);
        // The block ends with the fault still armed, so the attempt made as the store closes fails
        // as well.
        EXPECT_EQ(opened.prefs->saving(), Prefs::Saving::Retrying);
    }
    // One error line is expected after closing, naming the key that was lost and the file.
    ASSERT_EQ(log[LogLevel::Error].size(), 1u);
    EXPECT_NE(log[LogLevel::Error][0].find("Player_total_gold"), std::string::npos)
        << log[LogLevel::Error][0];
    EXPECT_NE(log[LogLevel::Error][0].find(file_.string()), std::string::npos);
    // Needed before ExpectOnDisk, which opens the store through this same VFS.
    vfs.Clear();
    EXPECT_FALSE(AnyCorruptCopy());
    ExpectOnDisk(5, 588);  // the old value, in a sound file
}

INSTANTIATE_TEST_SUITE_P(Faults, PrefsWriteFaultTest,
                         ::testing::Values(WriteFault{"DiskFull",
                                                      [](auto& f) {
                                                          // With no budget at all, the first write already
                                                          // fails.
                                                          f.writeBudget = 0;
                                                          f.writeError = SQLITE_FULL;
                                                      }},
                                           WriteFault{"DiskFullPartway",
                                                      [](auto& f) {
                                                          // Lets some bytes through before the disk is full,
                                                          // so a save may break off partway. The old values
                                                          // must still be readable afterwards.
                                                          f.writeBudget = 600;
                                                          f.writeError = SQLITE_FULL;
                                                      }},
                                           WriteFault{"WriteIoError",
                                                      [](auto& f) {
                                                          f.writeBudget = 0;
                                                          // A different error from a full disk, for which the
                                                          // same keeping and retrying is expected.
                                                          f.writeError = SQLITE_IOERR_WRITE;
                                                      }},
                                           WriteFault{"LockedOutside",
                                                      [](auto& f) { f.busyLocks = -1; }}),
                         [](const auto& test) { return test.param.name; });

TEST_F(PrefsFaultTest, ARetryIsDueAfterTheIntervalAndUpdateMakesIt) {
    WriteProgress();
    FaultVfs vfs;
    Prefs::Opened opened = Prefs::Open(dir_.string());
    ASSERT_NE(opened.prefs, nullptr);
    Prefs& prefs = *opened.prefs;
    // Set after the open, so that the set below is what fails and starts the wait.
    vfs.faults().writeBudget = 0;
    prefs.SetInt("Player_level", 6);
    ASSERT_EQ(prefs.saving(), Prefs::Saving::Retrying);
    // Writing would work from here on, so what still keeps the value back at the next line is the
    // time.
    vfs.Clear();
    prefs.Update();  // too early: nothing is tried
    EXPECT_EQ(prefs.saving(), Prefs::Saving::Retrying);
    // The failed write came before this sleep, so at least a whole interval has passed when Update
    // is called again.
    std::this_thread::sleep_for(Prefs::kRetryInterval);
    prefs.Update();
    EXPECT_EQ(prefs.saving(), Prefs::Saving::On);
    // Closes the store first, because ExpectOnDisk opens it for writing and would find it in use.
    opened.prefs.reset();
    ExpectOnDisk(6, 588);
}

// Another program (the sqlite3 shell, a backup tool) holds the write lock: the game starts
// with every value, and what it sets waits until the lock is gone.
TEST_F(PrefsFaultTest, AnOutsideWriteLockHoldsBackWritesButNotTheStart) {
    WriteProgress();
    sqlite3* outside = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &outside), SQLITE_OK);
    // In WAL mode an exclusive transaction keeps other writers out but still lets them read, which
    // is why the store can start with its values.
    ASSERT_EQ(sqlite3_exec(outside, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    Prefs::Opened opened = Prefs::Open(dir_.string());
    ASSERT_EQ(opened.status, Status::Ok) << opened.error;
    Prefs& prefs = *opened.prefs;
    // Nothing has been written yet, so the lock has not been met and saving still counts as on.
    EXPECT_EQ(prefs.saving(), Prefs::Saving::On);
    ExpectProgress(prefs, 5, 588);
    prefs.SetInt("Player_total_gold", 978);
    EXPECT_EQ(prefs.saving(), Prefs::Saving::Retrying);
    // The problem text has to let the player see that a lock is the cause, and not a full or
    // broken disk.
    EXPECT_NE(prefs.savingProblem().find("locked"), std::string::npos) << prefs.savingProblem();
    EXPECT_FALSE(prefs.Flush());
    // Ends the transaction and with it the lock; the value set meanwhile goes out with the next
    // Flush.
    ASSERT_EQ(sqlite3_exec(outside, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(outside);
    EXPECT_TRUE(prefs.Flush());
    opened.prefs.reset();
    ExpectOnDisk(5, 978);
}

// ---- one game per data directory ----

TEST_F(PrefsFaultTest, ASecondWriterIsRefusedAndAReaderStillReads) {
    WriteProgress();
    Prefs::Opened first = Prefs::Open(dir_.string());
    ASSERT_EQ(first.status, Status::Ok);
    // Written at once, which lets the reader below find 978 and not the 588 from WriteProgress.
    first.prefs->SetInt("Player_total_gold", 978);

    Prefs::Opened second = Prefs::Open(dir_.string());
    // Unlike a broken file, a store in use gives no Prefs at all, not even one with saving off:
    // two games must not run on one directory.
    EXPECT_EQ(second.status, Status::InUse);
    EXPECT_EQ(second.prefs, nullptr);

    // Read-only access is let in beside the living writer and sees the value it has already
    // written.
    Prefs::Opened reader = Prefs::Open(dir_.string(), Prefs::Access::ReadOnly);
    ASSERT_EQ(reader.status, Status::Ok) << reader.error;
    ExpectProgress(*reader.prefs, 5, 978);

    first.prefs.reset();
    // The temporary store closes at the end of this statement. It can open because the reader,
    // which is still alive, does not count as a writer.
    EXPECT_EQ(Prefs::Open(dir_.string()).status, Status::Ok) << "free once the first is gone";
}

// A lock file deleted while a game plays (it outlives every run, so it looks stale) lets a
// second writer in; the store itself notices and the one that would overwrite stops.
TEST_F(PrefsFaultTest, AWriterLetInPastTheLockIsNoticedAndNothingIsOverwritten) {
    WriteProgress();
    LogCapture log;
    Prefs::Opened first = Prefs::Open(dir_.string());
    ASSERT_EQ(first.status, Status::Ok);
    fs::remove(dir_ / "prefs.lock");
    Prefs::Opened second = Prefs::Open(dir_.string());
    ASSERT_EQ(second.status, Status::Ok) << second.error;

    second.prefs->SetInt("Player_total_gold", 183257);
    EXPECT_EQ(second.prefs->saving(), Prefs::Saving::On);
    first.prefs->SetInt("Player_total_gold", 80577);
    first.prefs->SetInt("Player_level", 9);
    EXPECT_EQ(first.prefs->saving(), Prefs::Saving::Off);
    EXPECT_NE(first.prefs->savingProblem().find("another copy of the game has claimed"),
              std::string::npos)
        << first.prefs->savingProblem();
    EXPECT_TRUE(first.prefs->progressLost());
    EXPECT_EQ(first.prefs->GetInt("Player_total_gold"), 80577) << "the run plays on";
    ASSERT_EQ(log[LogLevel::Error].size(), 1u);
    EXPECT_NE(log[LogLevel::Error][0].find("saving is off"), std::string::npos);

    // The one that saw every write goes on saving.
    second.prefs->SetInt("Player_level", 6);
    EXPECT_EQ(second.prefs->saving(), Prefs::Saving::On);
    EXPECT_FALSE(second.prefs->progressLost());
    first.prefs.reset();
    second.prefs.reset();
    ExpectOnDisk(6, 183257);
}

// Each write moves the store's generation on; a writer that finds it moved by someone else
// (whose lock it could not see) stops instead of writing over what that one saved.
TEST_F(PrefsFaultTest, AWriteThatFindsAnotherWritersGenerationStops) {
    for (bool oldStore : {false, true}) {
        SCOPED_TRACE(oldStore ? "a store from before generations" : "a store with generations");
        fs::remove_all(dir_);
        WriteProgress();
        if (oldStore) Exec(file_, "DROP TABLE generation");
        LogCapture log;
        Prefs::Opened opened = Prefs::Open(dir_.string());
        ASSERT_EQ(opened.status, Status::Ok) << opened.error;
        Prefs& prefs = *opened.prefs;
        prefs.SetInt("Player_level", 6);
        ASSERT_EQ(prefs.saving(), Prefs::Saving::On) << "the first write makes its generation";
        // Another copy, as it writes: its values and the generation moved on, together.
        Exec(file_,
             "BEGIN; UPDATE entries SET value = 183257 WHERE key = 'Player_total_gold';"
             "UPDATE generation SET value = value + 1; COMMIT;");
        prefs.SetInt("Player_total_gold", 80577);
        EXPECT_EQ(prefs.saving(), Prefs::Saving::Off);
        EXPECT_NE(prefs.savingProblem().find("another program wrote"), std::string::npos)
            << prefs.savingProblem();
        EXPECT_TRUE(prefs.progressLost());
        prefs.SetInt("Player_level", 7);
        EXPECT_EQ(log[LogLevel::Error].size(), 1u) << "said once";
        opened.prefs.reset();
        ExpectOnDisk(6, 183257);
    }
}

// SQLite lets its log grow to about 4 MB before folding it back; on a nearly full disk that
// alone fills it.
TEST_F(PrefsFaultTest, TheLogStaysSmallWhateverIsWritten) {
    Prefs::Opened opened = Prefs::Open(dir_.string());
    ASSERT_EQ(opened.status, Status::Ok);
    uintmax_t largest = 0;
    for (int n = 0; n < 3000; ++n) {
        opened.prefs->SetInt("Player_total_gold", n);
        opened.prefs->SetString("Player_Name", std::string(static_cast<size_t>(n % 200), 'x'));
        std::error_code ec;
        largest = std::max(largest, fs::file_size(fs::path(file_.string() + "-wal"), ec));
    }
    EXPECT_EQ(opened.prefs->unsaved(), 0u);
    EXPECT_LE(largest, 160u * 1024u) << "the log grew to " << largest << " bytes";
}

// What belongs together (a reward paid and its claim cleared) reaches the disk in one
// transaction: a write that fails leaves neither.
TEST_F(PrefsFaultTest, SetsMadeTogetherAreWrittenAllOrNone) {
    WriteProgress();
    FaultVfs vfs;
    {
        Prefs::Opened opened = Prefs::Open(dir_.string());
        ASSERT_EQ(opened.status, Status::Ok);
        Prefs& prefs = *opened.prefs;
        {
            Prefs::Together together(prefs);
            prefs.SetInt("Player_total_gold", 700);
            EXPECT_EQ(prefs.unsaved(), 1u) << "held until the last set of the group";
            // The disk fills between the two sets.
            vfs.faults().writeBudget = 0;
            prefs.SetInt("Player_level", 6);
        }
        EXPECT_EQ(prefs.saving(), Prefs::Saving::Retrying);
        EXPECT_EQ(prefs.unsaved(), 2u);
        Prefs::Opened reader = Prefs::Open(dir_.string(), Prefs::Access::ReadOnly);
        ASSERT_EQ(reader.status, Status::Ok) << reader.error;
        ExpectProgress(*reader.prefs, 5, 588);
        vfs.Clear();
        {
            Prefs::Together outer(prefs);
            Prefs::Together inner(prefs);
            prefs.SetInt("Player_total_gold", 701);
        }
        EXPECT_TRUE(prefs.Flush());
    }
    ExpectOnDisk(6, 701);
}

// ---- what lies at the path is not a store of ours ----

struct AtPath {
    const char* name;
    // Given the path where the store would be, in an empty directory, and puts something else
    // there.
    std::function<void(const fs::path& file)> make;
    Status status;
    bool savingOff;    // else the open is healthy or recovered
    const char* says;  // in the error line
};

void PrintTo(const AtPath& a, std::ostream* os) {
    *os << a.name;
}

class PrefsAtPathTest : public PrefsFaultTest, public ::testing::WithParamInterface<AtPath> {};

TEST_P(PrefsAtPathTest, IsLeftAsItIs) {
    GetParam().make(file_);
    const std::map<std::string, std::string> before = Snapshot(dir_);
    // Reading only comes first, while the directory holds just what `make` put there; the
    // read-write open may add its lock file.
    for (Prefs::Access access : {Prefs::Access::ReadOnly, Prefs::Access::ReadWrite}) {
        SCOPED_TRACE(access == Prefs::Access::ReadOnly ? "read-only" : "read-write");
        Prefs::Opened opened = Prefs::Open(dir_.string(), access);
        bool readOnly = access == Prefs::Access::ReadOnly;
        // A FIFO, for example, gives Failed when only reading but Ok with saving off when writing,
        // since a game must be able to start. A newer schema gives Newer both ways.
        Status want = readOnly && GetParam().savingOff ? Status::Failed : GetParam().status;
        EXPECT_EQ(opened.status, want) << opened.error;
        EXPECT_NE(opened.error.find(GetParam().says), std::string::npos) << opened.error;
        if (!readOnly && want == Status::Ok) {
            ASSERT_NE(opened.prefs, nullptr);
            EXPECT_EQ(opened.prefs->saving(), Prefs::Saving::Off);
        }
        // Taken while `opened` is still alive, so a file it had made beside the store would show
        // up.
        std::map<std::string, std::string> after = Snapshot(dir_);
        // The lock file is the one addition allowed. Erasing it does nothing if it is absent, as
        // after the read-only pass.
        after.erase("prefs.lock");
        EXPECT_EQ(after, before);
    }
}

// Opening a FIFO for reading waits for a writer, so those cases would hang if the kind of file
// were not checked before it is opened.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PrefsAtPathTest,
    ::testing::Values(AtPath{"Fifo",
                             [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0644), 0); },
                             Status::Ok, true, "not a regular file"},
                      AtPath{"Directory", [](const fs::path& f) { fs::create_directory(f); },
                             Status::Ok, true, "not a regular file"},
                      AtPath{"FifoJournal",
                             [](const fs::path& f) {
                                 // A real database, closed again before the FIFO is made. SQLite
                                 // opens the file named with -wal by itself, so checking the main
                                 // file alone would not be enough.
                                 Exec(f, "CREATE TABLE t(x);");
                                 ASSERT_EQ(mkfifo((f.string() + "-wal").c_str(), 0644), 0);
                             },
                             Status::Ok, true, "-wal is not a regular file"},
                      AtPath{"DanglingLink",
                             [](const fs::path& f) { fs::create_symlink(f.string() + ".gone", f); },
                             Status::Ok, true, "link to nothing"},
                      AtPath{"NewerSchema",
                             [](const fs::path& f) {
                                 // The version row says 2 and `entries` has one column more, as a
                                 // later game might leave it.
                                 Exec(f,
                                      "CREATE TABLE schema_version(version INTEGER NOT NULL);"
                                      "INSERT INTO schema_version VALUES(2);"
                                      "CREATE TABLE entries(key TEXT PRIMARY KEY, value, extra);");
                             },
                             Status::Newer, false, "schema 2"}),
    [](const auto& test) { return test.param.name; });

TEST_F(PrefsFaultTest, ReadingOnlyCreatesLocksAndMovesNothing) {
    // The directory itself does not exist. Reading must report an empty store without creating it.
    fs::path absent = dir_ / "never";
    Prefs::Opened none = Prefs::Open(absent.string(), Prefs::Access::ReadOnly);
    ASSERT_EQ(none.status, Status::Ok) << none.error;
    EXPECT_TRUE(none.prefs->All().empty());
    EXPECT_FALSE(fs::exists(absent));

    WriteProgress();
    std::map<std::string, std::string> before = Snapshot(dir_);
    Prefs::Opened read = Prefs::Open(dir_.string(), Prefs::Access::ReadOnly);
    ASSERT_EQ(read.status, Status::Ok) << read.error;
    ExpectProgress(*read.prefs, 5, 588);
    // Compared while `read` is still alive, so lock or journal files made for reading would be
    // seen.
    EXPECT_EQ(Snapshot(dir_), before);

    // Overwrites the whole store with bytes that are no SQLite header. The temporary stream closes
    // at once, so the snapshot below sees the damage.
    std::ofstream(file_, std::ios::binary | std::ios::trunc) << std::string(4096, 'x');
    before = Snapshot(dir_);
    Prefs::Opened damaged = Prefs::Open(dir_.string(), Prefs::Access::ReadOnly);
    EXPECT_EQ(damaged.status, Status::Failed);
    EXPECT_NE(damaged.error.find("damaged"), std::string::npos) << damaged.error;
    EXPECT_EQ(Snapshot(dir_), before) << "a look never moves a file aside";
}

// ---- one bad value costs only itself ----

struct BadValue {
    const char* name;
    // Put into the INSERT unquoted, so that SQLite stores it as a blob, a real or an integer, just
    // as written.
    const char* sql;  // the value, as SQL
    bool kept;        // read, brought into range; else left out
    Prefs::Entry::Type type;
    // What GetInt and GetFloat must return for a kept value. The getter of the other type gives 0,
    // so float.huge reads as FLT_MAX through GetFloat and as 0 through GetInt.
    int i;
    float f;
};

TEST_F(PrefsFaultTest, EachBadValueIsReplacedOrLeftOutAloneWithAWarning) {
    // In key order, as the warnings come.
    const BadValue cases[] = {
        {"blob.empty", "x''", false, Prefs::Entry::Type::Int, 0, 0},
        {"blob.five", "x'0102030405'", false, Prefs::Entry::Type::Int, 0, 0},
        {"float.huge", "1e300", true, Prefs::Entry::Type::Float, 0, FLT_MAX},
        {"float.tiny", "-1e300", true, Prefs::Entry::Type::Float, 0, -FLT_MAX},
        {"int.huge", "1099511627776", true, Prefs::Entry::Type::Int, INT_MAX, 0},
        {"int.tiny", "-1099511627776", true, Prefs::Entry::Type::Int, INT_MIN, 0},
    };
    // The good values are written first, and the bad rows are added beside them once that store
    // has closed.
    WriteProgress();
    for (const BadValue& c : cases) {
        std::string sql =
            std::string("INSERT INTO entries(key, value) VALUES('") + c.name + "', " + c.sql + ");";
        Exec(file_, sql.c_str());
    }
    Prefs::Opened opened = Prefs::Open(dir_.string());
    ASSERT_EQ(opened.status, Status::Ok) << opened.error;
    // Bad values are no failure of the open: they come as warnings, and the file is not set aside.
    EXPECT_EQ(opened.error, "");
    EXPECT_FALSE(AnyCorruptCopy());
    Prefs& prefs = *opened.prefs;
    ExpectProgress(prefs, 5, 588);
    // One warning for each case. It stops the test on a mismatch, since the loop reads warnings by
    // the case's index.
    ASSERT_EQ(opened.warnings.size(), std::size(cases));
    for (size_t n = 0; n < std::size(cases); ++n) {
        const BadValue& c = cases[n];
        SCOPED_TRACE(c.name);
        EXPECT_NE(opened.warnings[n].find(std::string("\"") + c.name + "\""), std::string::npos)
            << opened.warnings[n];
        // Asserted, because Lookup below is dereferenced for the cases that are kept.
        ASSERT_EQ(prefs.HasKey(c.name), c.kept);
        if (!c.kept) continue;
        EXPECT_EQ(prefs.Lookup(c.name)->type, c.type);
        // 1099511627776 is above INT_MAX, 2147483647, so it is brought down to that limit. In the
        // same way 1e300 becomes FLT_MAX.
        EXPECT_EQ(prefs.GetInt(c.name), c.i);
        EXPECT_EQ(prefs.GetFloat(c.name), c.f);
    }
    // Index 4 is int.huge, as the cases stand in key order.
    EXPECT_NE(opened.warnings[4].find("1099511627776"), std::string::npos)
        << "the warning shows the value: " << opened.warnings[4];
    // Values brought into range were written back; only what is no setting is said again.
    opened.prefs.reset();
    Prefs::Opened again = Prefs::Open(dir_.string());
    ASSERT_EQ(again.status, Status::Ok);
    // The four numbers now lie in range on disk and pass silently, so of the six warnings the two
    // for the blobs remain.
    EXPECT_EQ(again.warnings.size(), 2u) << ::testing::PrintToString(again.warnings);
    EXPECT_EQ(again.prefs->GetInt("int.huge"), INT_MAX);
}

}  // namespace
}  // namespace eng
