// The program on real faults an operator or a phone meets: a nearly full disk, a second
// writer let in past the lock or through a second mount, outputs aimed at the game's own
// files, FIFOs where files were expected, and replays that prove nothing. Mounts need root;
// without it those tests say so and skip.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

// Runs the built program as a separate process and judges it by its exit code, its printed text
// and the files it leaves. Tuoluo starts a run and waits for its end, while Start and Running
// handle runs that a test has to race or kill midway. DiskFaultTest gives a test its own temporary
// folder and the mounts made in it, and the mounts have to go before the folder does. What really
// reached the disk is read back by a further run through Dump, then compared with the bot's
// Summary or with a value set beforehand. ReplayProofTest adds one good recording, which its tests
// cut or alter and hand back to the program.
extern char** environ;

#include "run_program.h"

namespace {

namespace fs = std::filesystem;

// A run that plays to its end but could not save its progress.
constexpr int kExitUnsaved = 3;

using apptest::ReadFile;
using apptest::Result;

// Every run is bounded: a run that blocks (on a FIFO, say) is killed and reads as code 137.
Result Tuoluo(const std::string& args, const std::string& env = "") {
    // The arguments join one shell command unquoted, so a space in them separates words. The env
    // assignments come after timeout and so apply to the program, and stderr is merged into the
    // output that tests search.
    std::string cmd = "timeout -s KILL 240 " + (env.empty() ? "" : "env " + env + " ") +
                      std::string(TUOLUO_BINARY) + " " + args + " 2>&1";
    return apptest::RunCommand(cmd);
}

// Opens the store in a new process, so the values come from what was saved and not from the memory
// of the run under test. Call it once the run that wrote them is over.
nlohmann::json Dump(const fs::path& dir) {
    Result r = Tuoluo("--prefs-dump --data-dir " + dir.string());
    EXPECT_EQ(r.code, 0) << r.out;
    return apptest::PrefsDumpIn(r.out);
}

// The bot's summary: the last line of its output that is a JSON object.
nlohmann::json Summary(const std::string& out) {
    // Stays null when no line fits, which is why callers check is_object() before reading fields.
    nlohmann::json last;
    size_t at = 0;
    while (at < out.size()) {
        size_t end = out.find('\n', at);
        if (end == std::string::npos) end = out.size();
        std::string line = out.substr(at, end - at);
        // Only a line that begins with {"matches" counts, and a later one replaces an earlier one.
        // Parsing does not throw: a broken line gives a discarded value, which is not an object
        // either.
        if (line.rfind("{\"matches\"", 0) == 0) last = nlohmann::json::parse(line, nullptr, false);
        at = end + 1;
    }
    return last;
}

// The program in the background, its output going to a file.
struct Running {
    // -1 means there is no child to signal or reap. Wait sets it back after reaping, so the
    // destructor cannot kill an unrelated process that has been given the same number.
    pid_t pid = -1;
    fs::path output;
    // Polls every 20 ms and returns the exit code, or -1 when the child died from a signal or had
    // to be killed after 240 seconds. Start does not go through timeout, so this limit is what
    // bounds a background run.
    int Wait() {
        int status = 0;
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(240);
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > until) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
                pid = -1;
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // A failed ASSERT leaves the test early with the child still running. Ending it here, before
    // the fixture's TearDown, keeps it from using the folder and mounts while they are taken away.
    ~Running() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

// Spawns the program without a shell in between, so pid is the program itself and a signal sent to
// it reaches the game. The argv pointers refer into the strings of all, which must stay unchanged
// until posix_spawn has returned.
void Start(Running* r, const std::vector<std::string>& args, const fs::path& output) {
    std::vector<std::string> all = {TUOLUO_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // The file has to be opened as descriptor 1 before 2 is duplicated from it; the other way
    // round, stderr would go to the test's own output. Sharing one open file also gives both
    // streams one offset, so neither writes over the other.
    posix_spawn_file_actions_addopen(&files, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    r->output = output;
    // posix_spawn returns an error number and leaves pid unspecified on failure, so it is set to
    // -1 for the destructor and for the callers' check that pid is above 0.
    if (posix_spawn(&r->pid, TUOLUO_BINARY, &files, nullptr, argv.data(), environ) != 0)
        r->pid = -1;
    posix_spawn_file_actions_destroy(&files);
}

// Tells whether a running copy holds the folder by trying to take the same lock without waiting. A
// refusal means it is held; if the lock is granted, close gives it back. A missing lock file
// counts as not claimed.
bool Claimed(const fs::path& dir) {
    int fd = open((dir / "prefs.lock").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
    close(fd);
    return held;
}

// Mounts made by a test; each is taken down when the test ends, passed or failed.
class Mounts {
public:
    ~Mounts() {
        // Newest first, so a mount made inside another goes before the one that holds it.
        // MNT_DETACH takes the mount out of the tree even if some process still has a file open
        // there.
        for (auto it = made_.rbegin(); it != made_.rend(); ++it) umount2(it->c_str(), MNT_DETACH);
    }
    // "" when mounted, else why not.
    std::string Tmpfs(const fs::path& at, const std::string& size) {
        fs::create_directories(at);
        if (mount("tmpfs", at.c_str(), "tmpfs", 0, ("size=" + size).c_str()) != 0)
            return std::string("cannot mount a tmpfs: ") + std::strerror(errno);
        // Recorded only after the mount succeeded, so the destructor never unmounts something this
        // object did not mount.
        made_.push_back(at);
        return {};
    }
    // Shows the folder from a second time at another path through a FUSE file system, so one store
    // can be reached under two names. Returns its result as Tmpfs does: an empty string, or the
    // reason, which ASSERT_EQ then prints.
    std::string Bindfs(const fs::path& from, const fs::path& at) {
        fs::create_directories(at);
        std::string cmd = "bindfs " + from.string() + " " + at.string() + " 2>&1";
        if (std::system(cmd.c_str()) != 0) return "bindfs could not mount " + at.string();
        made_.push_back(at);
        return {};
    }

private:
    std::vector<fs::path> made_;
};

class DiskFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tuoluo-disk.XXXXXX").string();
        // mkdtemp replaces the X's inside pattern itself, so dir_ can only be set from it
        // afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // Unmounting comes first: remove_all would otherwise descend into live mounts and then
        // fail on the mount points, which cannot be removed while in use.
        mounts_.reset();
        fs::remove_all(dir_);
    }
    fs::path dir_;
    // Held by pointer so that TearDown can end the mounts at a chosen moment instead of leaving it
    // to the destruction of the fixture.
    std::unique_ptr<Mounts> mounts_ = std::make_unique<Mounts>();
};

// A macro because GTEST_SKIP returns from the function it stands in; inside a helper function it
// would leave only the helper and the test would go on.
#define SKIP_UNLESS_ROOT(why) \
    if (geteuid() != 0) GTEST_SKIP() << why << " needs root (mounts)"

// ---- a nearly full disk: the store keeps every committed value ----

class NearlyFullDiskTest : public DiskFaultTest,
                           public ::testing::WithParamInterface<const char*> {};

// The parameter is a tmpfs size such as "256k" and serves as the folder name too. The store starts
// empty, so after the first run the saved gold must equal that run's own summary.
TEST_P(NearlyFullDiskTest, EveryMatchReachesTheStore) {
    SKIP_UNLESS_ROOT("a small tmpfs");
    const char* size = GetParam();
    fs::path disk = dir_ / size;
    ASSERT_EQ(mounts_->Tmpfs(disk, size), "");
    Result run = Tuoluo("--headless --autoplay 300 --autoplay-ads never --seed 17 --data-dir " +
                        disk.string());
    EXPECT_EQ(run.code, 0) << run.out.substr(run.out.size() > 3000 ? run.out.size() - 3000 : 0);
    nlohmann::json summary = Summary(run.out);
    ASSERT_TRUE(summary.is_object()) << run.out.substr(0, 2000);
    EXPECT_EQ(summary["matches"], 300);
    EXPECT_EQ(run.out.find("cannot save"), std::string::npos) << run.out.substr(0, 3000);
    nlohmann::json saved = Dump(disk);
    EXPECT_EQ(saved.value("Player_level", 0), summary["level"].get<int>());
    // The default of -1 tells a missing key from a stored amount of zero.
    EXPECT_EQ(saved.value("Player_total_gold", -1), summary["gold"].get<int>());

    // A second run on the same disk saves too.
    Result again = Tuoluo("--headless --autoplay 20 --autoplay-ads never --seed 18 --data-dir " +
                          disk.string());
    EXPECT_EQ(again.code, 0) << again.out.substr(0, 3000);
    nlohmann::json second = Summary(again.out);
    ASSERT_TRUE(second.is_object());
    // The summary counts the gold of its own run while the store keeps the total: with 500 from
    // the first run and 40 from the second, the dump must show 540.
    EXPECT_EQ(Dump(disk).value("Player_total_gold", -1),
              summary["gold"].get<int>() + second["gold"].get<int>());
}

// The store holds about 16 KiB; SQLite's own log would want 4 MB.
INSTANTIATE_TEST_SUITE_P(Tmpfs, NearlyFullDiskTest, ::testing::Values("1m", "256k"),
                         [](const auto& sized) { return std::string(sized.param); });

// A disk with no room at all: the game plays, says it could not save, and its exit code
// says so too.
TEST_F(DiskFaultTest, ARunWhoseProgressCouldNotBeSavedExitsWithItsOwnCode) {
    SKIP_UNLESS_ROOT("a small tmpfs");
    fs::path disk = dir_ / "full";
    ASSERT_EQ(mounts_->Tmpfs(disk, "256k"), "");
    // Creates the store while there is still room, so the run below meets a full disk when it
    // saves and not when it first makes its files.
    ASSERT_EQ(Tuoluo("--headless --frames 3 --data-dir " + disk.string()).code, 0);
    {
        std::ofstream filler(disk / "filler", std::ios::binary);
        std::string block(4096, 'x');
        // Writes 4 KiB blocks until one fails, which turns the stream false and ends the loop. The
        // enclosing block closes the file before the game starts.
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
        }
    }
    Result run =
        Tuoluo("--headless --autoplay 2 --autoplay-ads never --seed 4 --data-dir " + disk.string());
    EXPECT_EQ(run.code, kExitUnsaved) << run.out;
    EXPECT_NE(run.out.find("were not saved"), std::string::npos) << run.out;
}

// Read-only media: with a lock file left by an earlier run the store opens read-only and
// saving is off from the start (not retried all run); without one the refusal names the
// read-only file system, not the missing lock file.
TEST_F(DiskFaultTest, AReadOnlyMountSaysSavingIsOffAtOnceWithItsRealCause) {
    SKIP_UNLESS_ROOT("a read-only tmpfs");
    fs::path disk = dir_ / "ro";
    ASSERT_EQ(mounts_->Tmpfs(disk, "1m"), "");
    ASSERT_EQ(Tuoluo("--prefs-set Player_total_gold:int=978 --headless --frames 3 --data-dir " +
                     disk.string())
                  .code,
              0);
    // Made while the disk is still writable. It holds neither store nor lock file, which is the
    // second situation tried below.
    fs::create_directories(disk / "fresh");
    // Remounting changes only the flags of the tmpfs already there, so the store and the lock file
    // from the run above stay in place.
    ASSERT_EQ(mount(nullptr, disk.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
        << std::strerror(errno);
    Result run = Tuoluo("--headless --autoplay 2 --autoplay-ads never --data-dir " + disk.string());
    EXPECT_EQ(run.code, kExitUnsaved) << run.out;
    EXPECT_NE(run.out.find("saving is off"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("trying again"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("is on a read-only file system"), std::string::npos) << run.out;
    EXPECT_EQ(Dump(disk).value("Player_total_gold", 0), 978);

    Result fresh = Tuoluo("--headless --frames 3 --data-dir " + (disk / "fresh").string());
    EXPECT_NE(fresh.out.find("Read-only file system"), std::string::npos) << fresh.out;
    EXPECT_EQ(fresh.out.find("No such file or directory"), std::string::npos) << fresh.out;
}

TEST_F(DiskFaultTest, ADataFolderThatIsADanglingSymlinkIsNamedAsOne) {
    // The target is never created. Making a directory at such a path fails with "File exists", a
    // message that would hide the cause, so the test also checks that it does not appear.
    fs::create_directory_symlink(dir_ / "gone", dir_ / "data");
    Result run = Tuoluo("--headless --frames 3 --data-dir " + (dir_ / "data").string());
    EXPECT_NE(run.out.find("is a symbolic link to " + (dir_ / "gone").string()), std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("File exists"), std::string::npos) << run.out;
}

// ---- a second writer: the lock deleted, or the folder reached through a second mount ----

// Plays matches in `playDir` while another copy sets gold through `setDir`, both the same
// folder; the player's run must not write over that gold.
void SecondWriterKeepsWhatTheOtherWrote(const fs::path& playDir, const fs::path& setDir,
                                        const fs::path& scratch, bool deleteLock) {
    ASSERT_EQ(
        Tuoluo("--prefs-set Player_total_gold:int=1000 --prefs-dump --data-dir " + playDir.string())
            .code,
        0);
    // Local to this function, so any ASSERT that fails below also ends the player.
    Running player;
    Start(&player,
          {"--headless", "--autoplay", "60", "--autoplay-ads", "never", "--seed", "9", "--data-dir",
           playDir.string()},
          scratch / "player.out");
    ASSERT_GT(player.pid, 0);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Setting the gold before the player holds the folder would be no contest, as the player would
    // simply load the new value. This wait and the next share one 60-second deadline.
    while (!Claimed(playDir) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(Claimed(playDir)) << ReadFile(scratch / "player.out");
    // Once it has saved two matches, with many still to play.
    while (ReadFile(scratch / "player.out").find("match 2:") == std::string::npos &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The player's lock belongs to the removed file, not to its name. The next copy creates a new
    // prefs.lock and locks that, so both believe they own the folder.
    if (deleteLock) fs::remove(playDir / "prefs.lock");

    // The copy that sets may itself find the player's newer save and refuse: then again.
    Result set;
    // Up to 20 tries, 100 ms apart, since the player goes on saving in the meantime.
    for (int attempt = 0; attempt < 20; ++attempt) {
        set = Tuoluo("--prefs-set Player_total_gold:int=183257 --data-dir " + setDir.string() +
                     " --frames 1 --headless");
        if (set.code == 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_EQ(set.code, 0) << set.out;

    int code = player.Wait();
    std::string out = ReadFile(scratch / "player.out");
    // The player must notice the other writer, finish its matches and report that its progress was
    // not saved. The dump below then has to show the other copy's 183257.
    EXPECT_EQ(code, kExitUnsaved) << out.substr(0, 4000);
    EXPECT_NE(out.find("another copy of the game has claimed"), std::string::npos)
        << out.substr(0, 4000);
    EXPECT_EQ(Dump(setDir).value("Player_total_gold", 0), 183257);
}

TEST_F(DiskFaultTest, ASecondCopyLetInByADeletedLockFileOverwritesNothing) {
    fs::path data = dir_ / "data";
    SecondWriterKeepsWhatTheOtherWrote(data, data, dir_, true);
}

TEST_F(DiskFaultTest, TwoMountsOfOneFolderOverwriteNothing) {
    SKIP_UNLESS_ROOT("bindfs");
    if (std::system("command -v bindfs >/dev/null") != 0) GTEST_SKIP() << "bindfs is not installed";
    // The program is never given this path; it sees the folder only as "one" and "two". The lock
    // file is left alone here, because the second mount is the way in.
    fs::path real = dir_ / "real";
    fs::create_directories(real);
    ASSERT_EQ(mounts_->Bindfs(real, dir_ / "one"), "");
    ASSERT_EQ(mounts_->Bindfs(real, dir_ / "two"), "");
    SecondWriterKeepsWhatTheOtherWrote(dir_ / "one", dir_ / "two", dir_, false);
}

// ---- outputs ----

TEST_F(DiskFaultTest, OutputsAimedAtTheGamesOwnFilesAreRefusedAndTheStoreIsUntouched) {
    fs::path data = dir_ / "data";
    ASSERT_EQ(Tuoluo("--prefs-set Player_total_gold:int=978 --data-dir " + data.string() +
                     " --headless --frames 3")
                  .code,
              0);
    fs::create_symlink(data / "prefs.sqlite3", dir_ / "link.replay");
    // A hard link is a second name for the same file, with nothing in its path that leads to the
    // store. Comparing paths, even resolved ones, would miss it.
    fs::create_hard_link(data / "prefs.sqlite3", dir_ / "hard.jsonl");
    // Taken before the refused runs and compared byte for byte after them, so a single truncation
    // or write through any of the names shows up.
    const std::string store = ReadFile(data / "prefs.sqlite3");
    const std::string base = "--headless --frames 30 --data-dir " + data.string() + " ";
    struct Case {
        std::string args;
    } cases[] = {
        {"--record " + (data / "prefs.sqlite3").string()},
        {"--record " + (data / "prefs.sqlite3-wal").string()},
        {"--record " + (data / "prefs.lock").string()},
        {"--record " + (dir_ / "link.replay").string()},
        {"--autoplay 1 --autoplay-json " + (data / "prefs.sqlite3-shm").string()},
        {"--autoplay 1 --autoplay-json " + (dir_ / "hard.jsonl").string()},
        {"--screenshot " + (data / "tuoluo.log").string()},
    };
    for (const Case& c : cases) {
        Result r = Tuoluo(base + c.args);
        EXPECT_EQ(r.code, 2) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find("would overwrite the game's own"), std::string::npos) << c.args << "\n"
                                                                                   << r.out;
    }
    EXPECT_EQ(ReadFile(data / "prefs.sqlite3"), store);
    // A log that SQLite left behind is fine. This fails only if the file exists, is not empty and
    // starts with the mark of a replay, meaning that a recording was written over it.
    EXPECT_FALSE(fs::exists(data / "prefs.sqlite3-wal") &&
                 fs::file_size(data / "prefs.sqlite3-wal") > 0 &&
                 ReadFile(data / "prefs.sqlite3-wal").rfind("TLREPLAY", 0) == 0);
    EXPECT_EQ(Dump(data).value("Player_total_gold", 0), 978);
}

// A bot run cut short leaves the old match file as it was, not half of a new one.
TEST_F(DiskFaultTest, TheMatchFileIsPutInPlaceOnlyWhenTheRunIsOver) {
    fs::path jsonl = dir_ / "matches.jsonl";
    const std::string old = "{\"match\":1,\"kept\":true}\n";
    std::ofstream(jsonl) << old;
    Running bot;
    // So many matches that the bot is still playing when it is killed.
    Start(&bot,
          {"--headless", "--autoplay", "100000", "--seed", "3", "--data-dir",
           (dir_ / "data").string(), "--autoplay-json", jsonl.string()},
          dir_ / "bot.out");
    ASSERT_GT(bot.pid, 0);
    // Killed once it has written a match line or two beside the target.
    auto written = [&] {
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().filename().string().rfind(".matches.jsonl.tmp-", 0) == 0 &&
                fs::file_size(e.path()) > 0)
                return true;
        return false;
    };
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!written() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(written()) << ReadFile(dir_ / "bot.out");
    // SIGKILL gives the program no chance to finish or tidy up. Wait then reaps it, so it no
    // longer holds the data folder when the next run opens it.
    kill(bot.pid, SIGKILL);
    bot.Wait();
    EXPECT_EQ(ReadFile(jsonl), old);

    Result whole = Tuoluo("--headless --autoplay 2 --seed 3 --data-dir " +
                          (dir_ / "data").string() + " --autoplay-json " + jsonl.string());
    ASSERT_EQ(whole.code, 0) << whole.out;
    std::string now = ReadFile(jsonl);
    // Two matches give two lines, and the missing "kept" shows that the old content was replaced
    // and not appended to.
    EXPECT_EQ(std::count(now.begin(), now.end(), '\n'), 2) << now;
    EXPECT_EQ(now.find("kept"), std::string::npos);
}

TEST_F(DiskFaultTest, ARecordingThatMeetsAFullDiskStopsThereAndStillReplays) {
    SKIP_UNLESS_ROOT("a small tmpfs");
    fs::path disk = dir_ / "disk";
    // Only the recording goes on the small disk. The data folder lies outside it, so saving still
    // works and the exit code is 1 for the recording, not the one for unsaved progress.
    ASSERT_EQ(mounts_->Tmpfs(disk, "96k"), "");
    fs::path replay = disk / "run.replay";
    Result run = Tuoluo("--headless --autoplay 40 --autoplay-ads never --seed 6 --data-dir " +
                        (dir_ / "data").string() + " --record " + replay.string());
    EXPECT_EQ(run.code, 1) << run.out.substr(0, 3000);
    EXPECT_NE(run.out.find("is incomplete"), std::string::npos) << run.out.substr(0, 3000);
    EXPECT_NE(run.out.find("No space left on device"), std::string::npos) << run.out;
    size_t writingErrors = 0;
    // Counts the log lines tagged [Replay]. Trying again on every frame would print many of them.
    for (size_t at = run.out.find("[Replay]"); at != std::string::npos;
         at = run.out.find("[Replay]", at + 1))
        ++writingErrors;
    EXPECT_LE(writingErrors, 1u) << "stops at the first failure: " << run.out.substr(0, 3000);

    // What was written before the disk filled must still be a readable replay, with at least one
    // checkpoint to compare; otherwise the run could not report that every one matched.
    Result back = Tuoluo("--replay " + replay.string() + " --headless");
    EXPECT_EQ(back.code, 0) << back.out;
    EXPECT_NE(back.out.find("every one matched"), std::string::npos) << back.out;
}

// ---- inputs that are not files, replays that prove nothing ----

TEST_F(DiskFaultTest, FifosAreRefusedByNameInsteadOfBlocking) {
    fs::path fifo = dir_ / "pipe";
    // Opening a FIFO normally blocks until the other end is opened too, and nobody does so here. A
    // program that opens it without checking its type would hang until the time limit.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    fs::path data = dir_ / "data";
    // Assets of our own, one of them a FIFO.
    fs::path assets = dir_ / "assets";
    ASSERT_EQ(
        std::system(("cp -rs " + std::string(TUOLUO_ASSETS_DIR) + " " + assets.string()).c_str()),
        0);
    fs::path names = assets / "DataConfigs" / "NameBase.json";
    // Confirms that the shipped assets have a file of this name, since a FIFO under a name the
    // game never reads would test nothing. Removing it deletes the link and leaves the real asset
    // alone.
    ASSERT_TRUE(fs::is_symlink(names));
    fs::remove(names);
    ASSERT_EQ(mkfifo(names.c_str(), 0644), 0);
    fs::path music = assets / "Audio" / "music_home.ogg";
    ASSERT_TRUE(fs::is_symlink(music));
    fs::remove(music);
    ASSERT_EQ(mkfifo(music.c_str(), 0644), 0);
    struct Case {
        std::string args, env;
        // A negative value means that the exit code is not compared, as in the two asset cases,
        // where only the message counts.
        int code;
        std::string names;  // the path the message must name
    } cases[] = {
        {"--headless --frames 3 --record " + fifo.string(), "", 2, fifo.string()},
        {"--headless --autoplay 1 --autoplay-json " + fifo.string(), "", 2, fifo.string()},
        {"--replay " + fifo.string() + " --headless", "", 2, fifo.string()},
        {"--headless --frames 3 --font " + fifo.string(), "", 0, fifo.string()},
        {"--headless --frames 3", "TUOLUO_ASSETS=" + assets.string(), -2, names.string()},
        {"--headless --frames 3", "TUOLUO_ASSETS=" + assets.string(), -2, music.string()},
    };
    for (const Case& c : cases) {
        Result r = Tuoluo(c.args + " --data-dir " + data.string(), c.env);
        EXPECT_NE(r.code, -1) << "killed: it blocked\n" << c.args;
        if (c.code >= 0) {
            EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.out;
        }
        EXPECT_NE(r.out.find(c.names + " is a FIFO"), std::string::npos) << c.args << "\n" << r.out;
    }
}

class ReplayProofTest : public DiskFaultTest {
protected:
    void SetUp() override {
        DiskFaultTest::SetUp();
        ASSERT_EQ(Tuoluo("--headless --frames 150 --data-dir " + (dir_ / "data").string() +
                         " --record " + (dir_ / "run.replay").string())
                      .code,
                  0);
        good_ = ReadFile(dir_ / "run.replay");
        // The header length is read from bytes 12 to 15, so the file must be longer than 16 bytes
        // before it is touched.
        ASSERT_GT(good_.size(), 16u);
        uint32_t headerBytes = 0;
        std::memcpy(&headerBytes, good_.data() + 12, 4);
        // Where the first record starts: 16 fixed bytes, then the header. A header of 200 bytes
        // puts it at offset 216.
        headEnd_ = 16 + headerBytes;
        ASSERT_LT(headEnd_, good_.size());
    }
    // Writes the bytes to try.replay, replacing those of the call before, and replays them. The
    // temporary stream closes at the end of its statement, so the file is complete before the
    // program starts.
    Result Replay(const std::string& bytes, const std::string& env = "") {
        std::ofstream(dir_ / "try.replay", std::ios::binary | std::ios::trunc) << bytes;
        return Tuoluo("--replay " + (dir_ / "try.replay").string() + " --headless", env);
    }
    std::string good_;
    size_t headEnd_ = 0;
};

TEST_F(ReplayProofTest, AReplayThatChecksNothingSaysSoAndFails) {
    // The records after the head, with where each starts and whether it is a checkpoint.
    struct Record {
        size_t at, size;
        bool checkpoint;
    };
    std::vector<Record> records;
    auto u32 = [&](size_t at) {
        uint32_t v;
        std::memcpy(&v, good_.data() + at, 4);
        return v;
    };
    // Walks the file record by record: one kind byte, then a body whose size follows from the
    // counts inside it. It has to match the recorder's format exactly, as one wrong size would
    // misread everything after it.
    for (size_t at = headEnd_; at < good_.size();) {
        size_t start = at;
        char kind = good_[at++];
        if (kind == 1) {  // frame: u64 f32 u32 events (u8 f32 f32 u32 text)
            uint32_t events = u32(at + 12);
            at += 16;
            // An event takes 13 bytes plus its text, whose length stands at offset 9. A frame with
            // one event of 5 characters is 1 + 16 + 13 + 5 = 35 bytes long.
            for (uint32_t e = 0; e < events; ++e) at += 13 + u32(at + 9);
        } else if (kind == 2) {  // outcome: u64 u8 u32
            at += 13;
        } else if (kind == 3) {  // checkpoint: u64 u64 u32 fields (u16 name u32 values)
            uint32_t fields = u32(at + 16);
            at += 20;
            for (uint32_t f = 0; f < fields; ++f) {
                uint16_t name;
                std::memcpy(&name, good_.data() + at, 2);
                at += 2 + name;
                // The count is read at the old position before at moves on. A field with a
                // 4-character name and 3 values takes 2 + 4 + 4 + 24 = 34 bytes.
                at += 4 + 8 * size_t{u32(at)};
            }
        } else {  // end: u64
            at += 8;
        }
        records.push_back({start, at - start, kind == 3});
    }
    // The walk must end exactly at the end of the file. If the format changes, the test stops here
    // instead of cutting the recording at wrong places.
    ASSERT_EQ(records.empty() ? 0 : records.back().at + records.back().size, good_.size());
    // Starts at the file size to mean "none found", which the assertion after the loop rules out.
    size_t firstCheckpoint = good_.size();
    std::string withoutCheckpoints = good_.substr(0, headEnd_);
    for (const Record& r : records) {
        if (r.checkpoint) firstCheckpoint = std::min(firstCheckpoint, r.at);
        if (!r.checkpoint) withoutCheckpoints += good_.substr(r.at, r.size);
    }
    ASSERT_LT(firstCheckpoint, good_.size()) << "the recording has checkpoints";

    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"cut after its head", good_.substr(0, headEnd_)},
        {"cut before its first checkpoint", good_.substr(0, firstCheckpoint)},
        {"its checkpoints removed", withoutCheckpoints},
    };
    for (const Case& c : cases) {
        Result r = Replay(c.bytes);
        EXPECT_EQ(r.code, 1) << c.name << "\n" << r.out;
        EXPECT_NE(r.out.find("nothing was checked"), std::string::npos) << c.name << "\n" << r.out;
        EXPECT_EQ(r.out.find("every one matched"), std::string::npos) << c.name << "\n" << r.out;
    }
    // The untouched recording must pass, which ties the failures above to the missing checkpoints
    // and not to the recording itself.
    Result whole = Replay(good_);
    EXPECT_EQ(whole.code, 0) << whole.out;
}

TEST_F(ReplayProofTest, ANonFiniteFrameTimeIsRefusedByTheReader) {
    for (uint32_t bits : {0x7fc00000u, 0x7f800000u, 0xff800000u}) {  // NaN, +inf, -inf
        std::string bad = good_;
        // Overwrites the frame time of the first record, which is a frame: one kind byte and the
        // 8-byte frame number come before it, hence offset 9.
        std::memcpy(bad.data() + headEnd_ + 9, &bits, 4);
        Result r = Replay(bad);
        // Code 2 means that the file was refused as input, unlike the 1 of a replay that ran but
        // checked nothing.
        EXPECT_EQ(r.code, 2) << r.out;
        EXPECT_NE(r.out.find("frame 0 has a frame time of"), std::string::npos) << r.out;
    }
}

TEST_F(ReplayProofTest, AReplayRunsWhateverTmpdirSays) {
    std::ofstream(dir_ / "a-file") << "x";
    // Neither a missing folder nor a plain file can hold temporary files. The setting reaches only
    // the program; the test's own folder already exists.
    for (const std::string& tmp : {(dir_ / "missing").string(), (dir_ / "a-file").string()}) {
        Result r = Replay(good_, "TMPDIR=" + tmp);
        EXPECT_EQ(r.code, 0) << tmp << "\n" << r.out;
        EXPECT_NE(r.out.find("every one matched"), std::string::npos) << r.out;
    }
}

}  // namespace
