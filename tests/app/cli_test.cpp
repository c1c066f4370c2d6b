// The program as a player or QA runs it: first start, a second start, a damaged store, two
// copies at once, and what the command line refuses.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Runs the built program as a child process and judges it by its exit code, its printed text and
// the files it leaves behind. Short runs go through Tuoluo, which returns once the program has
// ended, and Dump reads the saved settings back through a further run. Runs that must overlap go
// through Start, whose Running handle has to be reaped with Exited, Wait or Kill. The fixtures
// give each test its own directory, so the steps of a test share state only on disk. Exit code 2
// stands for a refused command line or replay, 1 for a store that cannot be used.
extern char** environ;

#include "run_program.h"

namespace {

namespace fs = std::filesystem;

using apptest::ReadFile;
using apptest::Result;

// `wrapper` goes in front of the command (a timeout, say).
Result Tuoluo(const std::string& args, const std::string& env = "",
              const std::string& wrapper = "") {
    // The line is read by a shell, so callers can pass '' for an empty argument or $(printf ...)
    // for raw bytes. The wrapper comes before env and needs its own trailing space. 2>&1 folds the
    // error stream into the one text the tests search.
    std::string cmd = wrapper + (env.empty() ? "" : "env " + env + " ") +
                      std::string(TUOLUO_BINARY) + " " + args + " 2>&1";
    return apptest::RunCommand(cmd);
}

// Reads the store through the program itself, so it also works while another copy is playing. A
// failed dump is recorded as a test failure but does not stop the caller.
nlohmann::json Dump(const fs::path& dir) {
    Result r = Tuoluo("--prefs-dump --data-dir " + dir.string());
    EXPECT_EQ(r.code, 0) << r.out;
    return apptest::PrefsDumpIn(r.out);
}

// Maps each file name to its bytes, so comparing two snapshots shows a file added, removed or
// changed. Subdirectories are noted but not entered, and a missing directory gives the same empty
// map as an empty one.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
    std::map<std::string, std::string> files;
    if (!fs::exists(dir)) return files;
    for (const auto& e : fs::directory_iterator(dir))
        files[e.path().filename().string()] = e.is_regular_file() ? ReadFile(e.path()) : "<dir>";
    return files;
}

// The program started in the background, its output going to a file.
struct Running {
    // -1 means there is no child to wait for: the start failed, or the child has been reaped. The
    // number must not be used after reaping, since the system may give it to another process.
    pid_t pid = -1;
    fs::path output;
    // Waits for the exit; -1 when it did not end within the limit (it is then killed).
    int Wait(std::chrono::seconds limit = std::chrono::seconds(60)) {
        auto until = std::chrono::steady_clock::now() + limit;
        int status = 0;
        // With WNOHANG, waitpid returns 0 while the child still runs, so this polls every 20 ms
        // and can notice the limit between polls.
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > until) {
                Kill();
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        pid = -1;
        // A child ended by a signal has no exit status and gives -1 too, the same answer as a
        // timeout.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // True only on the call that reaps the child, which also stores its exit code; later calls
    // return false because pid is then -1. That lets a loop add up the results and count each copy
    // once.
    bool Exited() {
        int status = 0;
        if (pid < 0 || waitpid(pid, &status, WNOHANG) == 0) return false;
        pid = -1;
        code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return true;
    }
    void Kill() {
        // Without this guard kill(-1, SIGKILL) would go to every process the user may signal.
        if (pid < 0) return;
        kill(pid, SIGKILL);
        // Blocks until the child is really gone, so its file lock is released and its output is
        // complete when Kill returns.
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
    std::string Output() const { return ReadFile(output); }
    // Set by Exited alone; Wait hands its result back and leaves this at -1.
    int code = -1;
};

Running Start(const std::vector<std::string>& args, const fs::path& output) {
    // These strings own the bytes argv points into, so the list must be complete before the
    // pointers are taken and must outlive the spawn call.
    std::vector<std::string> all = {TUOLUO_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    // The argument array has to end with a null pointer.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // The order matters: descriptor 1 is opened on the file first, then copied to 2. The other way
    // round, errors would go to the test's own output.
    posix_spawn_file_actions_addopen(&files, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    Running r;
    r.output = output;
    // posix_spawn returns an error number and may leave the pid unset on failure, so -1 is put
    // back for callers to check.
    if (posix_spawn(&r.pid, TUOLUO_BINARY, &files, nullptr, argv.data(), environ) != 0) r.pid = -1;
    posix_spawn_file_actions_destroy(&files);
    return r;
}

// True once some process holds the data directory's lock.
bool Claimed(const fs::path& dir) {
    int fd = open((dir / "prefs.lock").c_str(), O_RDONLY | O_CLOEXEC);
    // No lock file yet means that no copy has got as far as claiming the directory.
    if (fd < 0) return false;
    // flock belongs to the open file, so this fresh descriptor conflicts with a lock held
    // elsewhere. LOCK_NB makes it fail at once instead of waiting; if the lock was free, the close
    // below gives it back.
    bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
    close(fd);
    return held;
}

// Runs SQL on the store behind the program's back. SQLite creates a missing file but not a missing
// directory, so the directory must exist. A failed ASSERT leaves only this helper, not the calling
// test.
void Plant(const fs::path& db, const std::string& sql) {
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &handle), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(handle);
    sqlite3_close(handle);
}

// Gives each test a directory named after it. The directory is not created here: the program has
// to make it, and several tests check that it does not.
class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("tuoluo-cli-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted earlier run may have left; otherwise a first start would find
        // an old store.
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Headless(int frames) {
        // The frame count makes the run end by itself. More options can be appended to the
        // returned text.
        return "--headless --frames " + std::to_string(frames) + " --data-dir " + dir_.string();
    }
    fs::path dir_;
};

TEST_F(CliTest, FirstRunWritesDefaultsAndASecondRunChangesNothing) {
    Result first = Tuoluo(Headless(3));
    ASSERT_EQ(first.code, 0) << first.out;
    nlohmann::json saved = Dump(dir_);
    ASSERT_TRUE(saved.is_object());
    // The fallback 0 differs from the expected 1, so a missing key fails just as a wrong value
    // does.
    EXPECT_EQ(saved.value("TuoLuoSelect", 0), 1);
    EXPECT_EQ(saved.value("TuoLuoShopId_1", 0), 1);
    // The shop entries end at 19: both sides of the bound are checked.
    EXPECT_TRUE(saved.contains("TuoLuoShopId_19"));
    EXPECT_FALSE(saved.contains("TuoLuoShopId_20"));
    EXPECT_EQ(saved.value("data_audio_state", 0), 1);
    EXPECT_EQ(saved.value("enemy_number", 0), 1);
    EXPECT_DOUBLE_EQ(saved.value("scene_size", 0.0), 2.0);

    ASSERT_EQ(Tuoluo(Headless(3)).code, 0);
    // Compares the whole object, so a key added or a value altered by the second start fails too.
    EXPECT_EQ(Dump(dir_), saved);
}

TEST_F(CliTest, PrefsSetIsAppliedBeforeStartAndBadValuesAreRefused) {
    Result set = Tuoluo(
        "--prefs-set Player_total_gold:int=500 --prefs-set Player_Name:text=小明 "
        "--prefs-dump --data-dir " +
        dir_.string());
    ASSERT_EQ(set.code, 0) << set.out;
    EXPECT_NE(set.out.find("\"Player_total_gold\": 500"), std::string::npos) << set.out;
    Result bad = Tuoluo("--prefs-set Player_total_gold:int=lots --data-dir " + dir_.string());
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.out.find("not an int"), std::string::npos) << bad.out;
    // The earlier 500 must survive: a refused value neither replaces nor clears what was saved.
    EXPECT_EQ(Dump(dir_).value("Player_total_gold", 0), 500);
    // A key the game keeps, given another type, would read as 0 in the game.
    Result wrongType = Tuoluo("--prefs-set Player_total_gold:float=5 --data-dir " + dir_.string());
    EXPECT_EQ(wrongType.code, 2);
    EXPECT_NE(wrongType.out.find("Player_total_gold: the game keeps it as int, not float"),
              std::string::npos)
        << wrongType.out;
    EXPECT_EQ(Dump(dir_).value("Player_total_gold", 0), 500);
    // A value the start-up check would put back at once.
    Result outside = Tuoluo("--prefs-set TuoLuoShopId_3:int=3 --data-dir " + dir_.string());
    EXPECT_EQ(outside.code, 2);
    EXPECT_NE(outside.out.find("TuoLuoShopId_3: 3 is outside 0 to 2"), std::string::npos)
        << outside.out;
    Result below = Tuoluo("--prefs-set Player_total_gold:int=-1 --data-dir " + dir_.string());
    EXPECT_NE(below.out.find("-1 is outside 0 or more"), std::string::npos) << below.out;
    EXPECT_EQ(Dump(dir_).value("Player_total_gold", 0), 500);
    EXPECT_EQ(Tuoluo("--prefs-set TuoLuoShopId_3:int=2 --data-dir " + dir_.string()).code, 0)
        << "the range's own bound is fine";
    // Keys the game does not keep take any type.
    EXPECT_EQ(Tuoluo("--prefs-set my_note:float=1.5 --data-dir " + dir_.string()).code, 0);
}

TEST_F(CliTest, GarbageStoreIsKeptAsideWithOneErrorAndTheRunSucceeds) {
    fs::create_directories(dir_);
    // 4096 equal bytes have no SQLite header, so the file cannot be read as a database.
    std::ofstream(dir_ / "prefs.sqlite3", std::ios::binary) << std::string(4096, '\x5a');
    Result r = Tuoluo(Headless(3));
    ASSERT_EQ(r.code, 0) << r.out;
    int lines = 0;
    // Counts the output lines that name the store and begin with "error:". The name is found
    // first, then its line's start is looked up backwards.
    for (size_t at = r.out.find("prefs.sqlite3"); at != std::string::npos;
         at = r.out.find("prefs.sqlite3", at + 1)) {
        size_t lineStart = r.out.rfind('\n', at);
        // On the first line there is no newline before the match, so the comparison starts at 0;
        // with a newline at 10 it starts at 11.
        if (r.out.compare(lineStart == std::string::npos ? 0 : lineStart + 1, 6, "error:") == 0)
            ++lines;
        // Skips to the end of the line, so a line naming the store twice, say with the name of the
        // file kept aside, counts once.
        at = r.out.find('\n', at);
        // Needed when the last line has no newline: npos + 1 wraps to 0 and the search would start
        // over without end.
        if (at == std::string::npos) break;
    }
    EXPECT_EQ(lines, 1) << r.out;
    int aside = 0;
    for (const auto& e : fs::directory_iterator(dir_))
        if (e.path().filename().string().rfind("prefs.sqlite3.corrupt-", 0) == 0) ++aside;
    EXPECT_EQ(aside, 1);
    EXPECT_EQ(Dump(dir_).value("TuoLuoSelect", 0), 1) << "a fresh store with first-run values";
}

TEST_F(CliTest, UnknownOptionsAreRefusedWithAClearMessage) {
    Result r = Tuoluo("--fly");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("unknown option"), std::string::npos) << r.out;
}

TEST_F(CliTest, ScreenShapeOptionsTakeSizesAndInsetsAndRefuseAnythingElse) {
    struct Case {
        const char* args;
        int code;
        const char* says;  // in the output of a refused run
    };
    const Case cases[] = {
        {"--size 1080x2340 --safe-area 132,0,102,0", 0, ""},
        {"--size 1280x720", 0, ""},
        {"--size 1080", 2, "--size expects WIDTHxHEIGHT"},
        {"--size 0x100", 2, "--size expects WIDTHxHEIGHT"},
        {"--size 1080x2340x3", 2, "--size expects WIDTHxHEIGHT"},
        {"--size -5x100", 2, "--size expects WIDTHxHEIGHT"},
        {"--safe-area 1,2,3", 2, "--safe-area expects TOP,RIGHT,BOTTOM,LEFT"},
        {"--safe-area 1,2,3,x", 2, "--safe-area expects TOP,RIGHT,BOTTOM,LEFT"},
        {"--safe-area", 2, "--safe-area needs a value"},
    };
    for (const Case& c : cases) {
        // The cases share one directory, so later ones run against a store the accepted first case
        // has already made.
        Result r = Tuoluo(Headless(3) + " " + c.args);
        EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.out;
        if (c.code != 0) {
            EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
        }
    }
}

// --lang picks the language of one run and is never saved; --locales stands in for the
// system's list.
TEST_F(CliTest, LanguageOptionsAreCheckedAndNeverSaved) {
    struct Case {
        const char* args;
        int code;
        const char* says;
    };
    // The quoted '' arrives as a real but empty argument and is accepted, while a bare --locales
    // has no argument after it and is refused.
    const Case cases[] = {
        {"--lang en --locales zh-CN,en", 0, ""},     {"--lang zh --locales ''", 0, ""},
        {"--lang fr", 2, "--lang expects zh or en"}, {"--lang", 2, "--lang needs a value"},
        {"--locales", 2, "--locales needs a value"},
    };
    for (const Case& c : cases) {
        Result r = Tuoluo(Headless(3) + " " + c.args);
        EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.out;
        if (c.code != 0) {
            EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
        } else {
            // Checked only after accepted runs, since only these get as far as being able to save
            // anything.
            EXPECT_FALSE(Dump(dir_).contains("Language")) << c.args;
        }
    }
}

TEST_F(CliTest, BadArgumentsAreRefusedBeforeAnythingIsTouched) {
    // 3000000000 is above the largest 32-bit signed int, 2147483647. The first printf yields two
    // bytes that are never valid in UTF-8; the second ends in a lead byte with its continuation
    // missing. The rest are zero counts, an empty path, a 13-character name and keys given the
    // wrong type.
    for (const char* args : {"--frames 0", "--autoplay 0", "--autoplay 3000000000", "--data-dir ''",
                             "--prefs-set Player_Name:text=0123456789abc",
                             "--prefs-set \"Player_Name:text=$(printf '\\377\\376')\"",
                             "--prefs-set \"ads_unit_banner:text=$(printf 'a\\303')\"",
                             "--prefs-set scene_size:int=3", "--prefs-set TuoLuoShopId_4:text=1",
                             "--prefs-set Player_Name:int=7", "--prefs-set Language:float=1"}) {
        SCOPED_TRACE(args);
        // printf in the shell gives the raw bytes a user could paste.
        Result r = Tuoluo("--data-dir " + dir_.string() + " " + args);
        EXPECT_EQ(r.code, 2) << r.out;
        EXPECT_NE(r.out.find("tuoluo: "), std::string::npos) << r.out;
        // The fixture leaves the directory absent, so finding it here means the refused run made
        // it.
        EXPECT_FALSE(fs::exists(dir_)) << "nothing is created for a refused command line";
    }
}

TEST_F(CliTest, DumpOnlyReadsAndNeverAborts) {
    // No store yet: an empty object, and no directory made.
    Result none = Tuoluo("--prefs-dump --data-dir " + dir_.string());
    EXPECT_EQ(none.code, 0) << none.out;
    EXPECT_NE(none.out.find("{}"), std::string::npos) << none.out;
    EXPECT_FALSE(fs::exists(dir_));

    // A real run first, so that the table and the Player_Name row exist; the UPDATE below would
    // otherwise have nothing to change.
    ASSERT_EQ(Tuoluo(Headless(3)).code, 0);
    // A name planted by another tool, not UTF-8: shown replaced, never an abort.
    Plant(dir_ / "prefs.sqlite3",
          "UPDATE entries SET value = CAST(x'41ff42' AS TEXT) WHERE key = 'Player_Name'");
    // Taken after the planting, so a difference can only come from the dump. A leftover side file
    // of the database would show up as well.
    auto before = Snapshot(dir_);
    Result dump = Tuoluo("--prefs-dump --data-dir " + dir_.string());
    ASSERT_EQ(dump.code, 0) << dump.out;
    // The stray byte ff comes out as ef bf bd, the UTF-8 form of U+FFFD. The literal is split
    // because B is a hex digit and would be read as part of the \xbd escape.
    EXPECT_NE(dump.out.find("\"Player_Name\": \"A\xef\xbf\xbd"
                            "B\""),
              std::string::npos)
        << dump.out;
    EXPECT_EQ(Snapshot(dir_), before) << "the dump creates and changes nothing";

    // A damaged store is reported, and left where it is for the game to deal with.
    std::ofstream(dir_ / "prefs.sqlite3", std::ios::binary | std::ios::trunc)
        << std::string(4096, '\x5a');
    // Taken again because the store was just overwritten.
    before = Snapshot(dir_);
    Result damaged = Tuoluo("--prefs-dump --data-dir " + dir_.string());
    // The dump stops with 1 here, whereas a game start on the same bytes moves the file aside and
    // succeeds.
    EXPECT_EQ(damaged.code, 1) << damaged.out;
    EXPECT_NE(damaged.out.find("damaged"), std::string::npos) << damaged.out;
    EXPECT_EQ(Snapshot(dir_), before);
}

// A store with a higher schema version and an extra column must not be treated as damage: the game
// start and the dump both refuse it, and neither renames or rewrites it.
TEST_F(CliTest, ANewerStoreIsRefusedAndKept) {
    fs::create_directories(dir_);
    Plant(dir_ / "prefs.sqlite3",
          "CREATE TABLE schema_version(version INTEGER NOT NULL);"
          "INSERT INTO schema_version VALUES(3);"
          "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value NOT NULL, since INTEGER);");
    // The whole file is kept for comparison, so even a change that leaves the rows alone is
    // noticed.
    const std::string bytes = ReadFile(dir_ / "prefs.sqlite3");
    for (const std::string& args : {Headless(3), "--prefs-dump --data-dir " + dir_.string()}) {
        Result r = Tuoluo(args);
        EXPECT_EQ(r.code, 1) << r.out;
        EXPECT_NE(r.out.find("made by a newer version of TuoLuo"), std::string::npos) << r.out;
    }
    EXPECT_EQ(ReadFile(dir_ / "prefs.sqlite3"), bytes);
    for (const auto& e : fs::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename().string().find("corrupt"), std::string::npos);
}

TEST_F(CliTest, ASecondCopyOnTheSameDirectoryIsRefusedWhileTheFirstPlays) {
    // Saves a value that is no default, so a store reset or overwritten by the second copy would
    // show.
    ASSERT_EQ(
        Tuoluo("--prefs-set Player_total_gold:int=978 --prefs-dump --data-dir " + dir_.string())
            .code,
        0);
    // Placed beside the data directory, not in it, so the directory holds only what the program
    // makes.
    fs::path out = dir_.string() + ".first.out";
    // The frame count is far beyond what runs during the test, so the first copy ends only when
    // killed.
    Running first =
        Start({"--headless", "--frames", "100000000", "--data-dir", dir_.string()}, out);
    ASSERT_GT(first.pid, 0);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The second copy may start only once the first holds the lock, or either could win. Exited
    // ends the wait early if the first copy dies.
    while (!Claimed(dir_) && !first.Exited() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(Claimed(dir_)) << ReadFile(out);

    Result second = Tuoluo(Headless(3));
    EXPECT_EQ(second.code, 1) << second.out;
    EXPECT_NE(second.out.find("TuoLuo is already running with " + dir_.string()), std::string::npos)
        << second.out;
    Result set =
        Tuoluo("--prefs-set Player_total_gold:int=1 --prefs-dump --data-dir " + dir_.string());
    EXPECT_EQ(set.code, 1) << set.out;
    // Reading still works while the game runs.
    EXPECT_EQ(Dump(dir_).value("Player_total_gold", 0), 978);

    // The killed game gets no chance to tidy up, but its lock goes with the process, so a lock
    // file left on disk does not block the next start.
    first.Kill();
    fs::remove(out);
    Result after = Tuoluo(Headless(3));
    EXPECT_EQ(after.code, 0) << after.out;
    EXPECT_EQ(Dump(dir_).value("Player_total_gold", 0), 978);
}

// No directory exists yet, so the four copies race to create it, to take the lock and to set up
// the store.
TEST_F(CliTest, SimultaneousFirstStartsLeaveOneGameAndASoundStore) {
    constexpr int kCopies = 4;
    std::vector<Running> copies;
    for (int n = 0; n < kCopies; ++n) {
        // The output files sit outside the data directory because that does not exist when the
        // copies are started, and opening a file inside it would fail.
        copies.push_back(Start({"--headless", "--frames", "100000000", "--data-dir", dir_.string()},
                               dir_.string() + ".out" + std::to_string(n)));
        ASSERT_GT(copies.back().pid, 0);
    }
    // Every copy but one stops at once; the one left plays on.
    int refused = 0;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (refused < kCopies - 1 && std::chrono::steady_clock::now() < until) {
        // Exited is true once per copy and adds 1 then, so with four copies the loop ends when the
        // sum reaches 3.
        for (Running& c : copies) refused += c.Exited();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(refused, kCopies - 1);
    // The one playing gets to write its first-run values.
    until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Killing the winner before its first-run values are saved would leave nothing to check, so
    // the store is read until Player_level appears.
    while (!Dump(dir_).contains("Player_level") && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    int playing = 0;
    for (Running& c : copies) {
        std::string text = c.Output();
        // SQLite reports contention as "database is locked"; a losing copy must give the plain
        // message instead, and the winner must not stumble over the others.
        EXPECT_EQ(text.find("locked"), std::string::npos) << text;
        // Exited set pid to -1 for the copies that stopped, so a positive one is the copy still
        // playing.
        if (c.pid > 0) {
            ++playing;
            c.Kill();
        } else {
            EXPECT_EQ(c.code, 1) << text;
            EXPECT_NE(text.find("already running"), std::string::npos) << text;
        }
        // TearDown removes only the data directory, so these are deleted here.
        fs::remove(c.output);
    }
    EXPECT_EQ(playing, 1);
    nlohmann::json saved = Dump(dir_);
    EXPECT_EQ(saved.value("TuoLuoSelect", 0), 1) << "the first-run values were written";
    EXPECT_EQ(saved.value("Player_level", 0), 1);
}

// Replays and the bot's match records, each test in a folder of its own.
class CliReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tuoluo-cli-replay.XXXXXX").string();
        // mkdtemp writes the chosen name over the X's and creates the directory, so it needs the
        // string's own writable buffer, and dir_ is set only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const char* name) const { return (dir_ / name).string(); }
    // A file that cannot be opened reads as an empty string, so callers find out through their
    // next check.
    std::string Read(const char* name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void Write(const char* name, const std::string& bytes) const {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    fs::path dir_;
};

TEST_F(CliReplayTest, RecordedBotRunReplaysHeadlessWithoutTouchingThePlayersStore) {
    // One run makes both the recording and the match records; the level set on the command line
    // has to reach the replay through the recording, as the replay is given no store.
    Result run = Tuoluo("--headless --autoplay 2 --autoplay-ads always --seed 5 --data-dir " +
                        Path("data") + " --prefs-set Player_level:int=4 --record " +
                        Path("run.replay") + " --autoplay-json " + Path("matches.jsonl"));
    ASSERT_EQ(run.code, 0) << run.out;
    // The printed lines are as they always were.
    std::regex line(
        R"(match [12]: (win|defeat) enemies=3 kills=\d+ gold=[+-]\d+ level=\d+ frames=\d+)");
    int lines = 0;
    std::istringstream out(run.out);
    // regex_match must fit the whole line, so other output is passed over and a match line with an
    // extra field would not count.
    for (std::string l; std::getline(out, l);) lines += std::regex_match(l, line);
    EXPECT_EQ(lines, 2) << run.out;

    std::istringstream json(Read("matches.jsonl"));
    int records = 0;
    for (std::string l; std::getline(json, l); ++records) {
        // With exceptions off, bad JSON gives a discarded value, which fails the object check with
        // the line shown.
        nlohmann::json m = nlohmann::json::parse(l, nullptr, false);
        ASSERT_TRUE(m.is_object()) << l;
        EXPECT_EQ(m["match"], records + 1);
        EXPECT_EQ(m["seed"], 5);
        EXPECT_EQ(m["top"], 1);
        EXPECT_EQ(m["enemies"], 3);
        EXPECT_GE(m["ads_asked"].get<int>(), 1) << l;
        // Adds up nine counters, three ways out times three causes. A win needs all three enemies
        // gone, so the sum is 3. Kills may be fewer: 2 kills with 3 exits passes, as an exit can
        // be nobody's doing.
        int left = 0;
        for (const char* way : {"ground", "wall", "pad"})
            for (const char* by : {"nobody", "player", "enemy"})
                left += m["exits"][way][by].get<int>();
        if (m["result"] == "win") {
            EXPECT_EQ(left, 3) << l;
        }
        EXPECT_LE(m["kills"].get<int>(), left) << l;
    }
    EXPECT_EQ(records, 2);

    // The replay gets no --data-dir, so XDG_DATA_HOME points a default store at a directory that
    // does not exist yet; if it appears, a store was touched.
    fs::path home = dir_ / "home";
    Result replay =
        Tuoluo("--replay " + Path("run.replay") + " --headless", "XDG_DATA_HOME=" + home.string());
    EXPECT_EQ(replay.code, 0) << replay.out;
    EXPECT_NE(replay.out.find("every one matched"), std::string::npos) << replay.out;
    EXPECT_FALSE(fs::exists(home)) << "the replay made or opened a store of the player's";
}

TEST_F(CliReplayTest, ReplaysFromAnotherVersionOtherDataOrDamagedFilesAreRefused) {
    ASSERT_EQ(Tuoluo("--headless --frames 150 --data-dir " + Path("data") + " --record " +
                     Path("run.replay"))
                  .code,
              0);
    const std::string good = Read("run.replay");
    // Writes the given bytes as a replay and expects exit code 2, the stated reason and exactly
    // one line of output.
    auto refused = [&](const std::string& bytes, const char* says) {
        Write("bad.replay", bytes);
        Result r = Tuoluo("--replay " + Path("bad.replay") + " --headless");
        EXPECT_EQ(r.code, 2) << says << ": " << r.out;
        EXPECT_NE(r.out.find(says), std::string::npos) << r.out;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << "one line: " << r.out;
    };
    std::string version = good;
    size_t at = version.find("\"version\": \"");
    ASSERT_NE(at, std::string::npos);
    // 12 is the length of the text searched for, so this is the first character of the version.
    // Swapping one digit keeps the head's stored length right, and the refusal is then about the
    // version alone.
    version[at + 12] = version[at + 12] == '9' ? '8' : '9';
    refused(version, "recorded by version");
    std::string data = good;
    at = data.find("\"DataConfigs/TuoLuoBase.json\": \"");
    ASSERT_NE(at, std::string::npos);
    // The search text is 32 characters long, which makes this the first digit of the recorded
    // hash; the swap always yields a different digit.
    char& hex = data[at + 32];
    hex = hex == '0' ? '1' : '0';
    refused(data, "other data files: DataConfigs/TuoLuoBase.json differs");
    refused("garbage, not a replay", "not a replay");
    refused(good.substr(0, good.size() - 3), "damaged");
    Result missing = Tuoluo("--replay " + Path("none.replay") + " --headless");
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.out.find("cannot open"), std::string::npos) << missing.out;
}

// The head is JSON after the 8-byte magic, the format version and its own length.
uint32_t HeadLength(const std::string& replay) {
    uint32_t length = 0;
    // Bytes 12 to 15, lowest first: 2c 01 00 00 gives 44 + 256 = 300. The uint8_t cast keeps bytes
    // above 7f from turning negative and filling the higher bits. The text must hold at least 16
    // bytes.
    for (int i = 0; i < 4; ++i) length |= uint32_t(uint8_t(replay[12 + i])) << (8 * i);
    return length;
}

// Swaps the head and keeps the rest byte for byte. The old length finds where the rest begins, the
// new one is written in front: with an old head of 300 bytes the rest is taken from 316, and after
// a new head of 290 it lands at 306.
std::string WithHead(const std::string& replay, const nlohmann::json& head) {
    const uint32_t length = HeadLength(replay);
    std::string text = head.dump(1), out = replay.substr(0, 12);
    for (int i = 0; i < 4; ++i) out.push_back(char((text.size() >> (8 * i)) & 0xff));
    return out + text + replay.substr(16 + length);
}

TEST_F(CliReplayTest, ADamagedHeadIsRefusedNamingTheField) {
    ASSERT_EQ(Tuoluo("--headless --frames 150 --data-dir " + Path("data") + " --record " +
                     Path("run.replay"))
                  .code,
              0);
    const std::string good = Read("run.replay");
    const nlohmann::json head = nlohmann::json::parse(good.substr(16, HeadLength(good)));
    ASSERT_TRUE(head.is_object());
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> damage;
        const char* says;
    };
    // Each case harms one field and leaves the others as recorded, so the message can be tied to
    // that field. The braces build JSON lists: {540} is a list of one number.
    const Case cases[] = {
        {"another program", [](nlohmann::json& h) { h["program"] = "other"; },
         "not recorded by this game"},
        {"no seed", [](nlohmann::json& h) { h.erase("seed"); }, "no \"seed\""},
        {"a negative seed", [](nlohmann::json& h) { h["seed"] = -4; }, "\"seed\" must be"},
        {"a screen of one side", [](nlohmann::json& h) { h["drawable"] = {540}; },
         "\"drawable\" must be"},
        {"a screen too wide",
         [](nlohmann::json& h) {
             h["drawable"] = {99999, 960};
         },
         "\"drawable\" must be"},
        {"settings as a number", [](nlohmann::json& h) { h["prefs"] = 3; },
         "\"prefs\" must be text"},
        {"ads as a list", [](nlohmann::json& h) { h["ads_json"] = {1}; }, "\"ads_json\" must be"},
        {"a hash as a number",
         [](nlohmann::json& h) { h["data"]["DataConfigs/TuoLuoBase.json"] = 7; },
         "data: \"DataConfigs/TuoLuoBase.json\" must be text"},
        {"a field of no recording", [](nlohmann::json& h) { h["cheat"] = true; },
         "unknown field \"cheat\""},
    };
    for (const Case& c : cases) {
        // A fresh copy each time, so damage does not pile up from case to case.
        nlohmann::json damaged = head;
        c.damage(damaged);
        Write("bad.replay", WithHead(good, damaged));
        Result r = Tuoluo("--replay " + Path("bad.replay") + " --headless");
        EXPECT_EQ(r.code, 2) << c.name << ": " << r.out;
        EXPECT_NE(r.out.find("head is damaged"), std::string::npos) << c.name << ": " << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.name << ": " << r.out;
    }
    // The control: if the rewriting itself broke the file, the refusals above would prove nothing.
    Write("same.replay", WithHead(good, head));
    EXPECT_EQ(Tuoluo("--replay " + Path("same.replay") + " --headless").code, 0)
        << "the head rewritten unchanged must still play";
}

TEST_F(CliReplayTest, ARecordingKilledMidwayReplaysUpToItsLastSecond) {
    // Far more matches than three seconds allow, so the kill comes in the middle of play and the
    // recording is never closed.
    Result killed = Tuoluo("--headless --autoplay 100000 --seed 3 --data-dir " + Path("data") +
                               " --record " + Path("cut.replay"),
                           "", "timeout -s KILL 3 ");
    EXPECT_NE(killed.code, 0) << "the run was meant to be killed: " << killed.out;
    Result replay = Tuoluo("--replay " + Path("cut.replay") + " --headless");
    EXPECT_EQ(replay.code, 0) << replay.out;
    // A missing end is mentioned but is no error: what was recorded is played, checked and found
    // to match.
    EXPECT_NE(replay.out.find("has no end"), std::string::npos) << replay.out;
    EXPECT_NE(replay.out.find("every one matched"), std::string::npos) << replay.out;
}

TEST_F(CliReplayTest, BotPolicyOptionsTakeOnlyTheirValues) {
    // --autoplay 1 is valid by itself, so the refusal comes from the word after the policy option.
    Result ads = Tuoluo("--autoplay 1 --autoplay-ads sometimes");
    EXPECT_EQ(ads.code, 2);
    EXPECT_NE(ads.out.find("never or always"), std::string::npos) << ads.out;
    Result skill = Tuoluo("--autoplay 1 --autoplay-skill fly");
    EXPECT_EQ(skill.code, 2);
    Result both = Tuoluo("--replay x --record y");
    EXPECT_EQ(both.code, 2);
}

}  // namespace
