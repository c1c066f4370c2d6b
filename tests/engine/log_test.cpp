// The log's outputs: the terminal keeps to warnings and errors unless lowered, the file takes
// every line (capped, the previous one kept), and a sink takes the place of both.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/log_file.h"

namespace {

namespace fs = std::filesystem;

// Checks where log lines go by reading back what reached the terminal, the log file and a sink.
// LogTest gives each test its own temporary directory, and its Terminal() points stderr at a file
// there while a body runs. eng::Log keeps its file, sink and terminal level between tests, so
// TearDown puts all three back. The roll-over test works on an eng::LogFile of its own, where it
// can choose a small cap.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream os;
    os << in.rdbuf();
    return os.str();
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    // Moves on by one character after a hit, so overlapping matches count too: "aaa" holds "aa"
    // twice.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tuoluo-log-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, so it needs the string's own
        // buffer, and dir_ can be set only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // The file is closed before its directory is removed, and the sink is dropped because it
        // may refer to a test's locals.
        eng::Log::CloseFile();
        eng::Log::SetSink(nullptr);
        eng::Log::SetTerminalLevel(eng::LogLevel::Warning);
        fs::remove_all(dir_);
    }
    // Runs `body` with stderr going to a file and returns what it wrote there.
    template <class F>
    std::string Terminal(F body) {
        fs::path err = dir_ / "stderr.txt";
        // Pushes out text buffered earlier, which would otherwise end up in the captured file.
        std::fflush(stderr);
        // Keeps a second descriptor for the real stderr, to be put back after the body. The swap
        // is made on the descriptor, so writes that bypass the FILE are caught as well.
        int saved = dup(fileno(stderr));
        FILE* f = std::fopen(err.c_str(), "w");
        dup2(fileno(f), fileno(stderr));
        body();
        // Must come before the descriptor is restored, or text still buffered would go to the real
        // terminal and be missing from the result.
        std::fflush(stderr);
        dup2(saved, fileno(stderr));
        close(saved);
        std::fclose(f);
        return Read(err);
    }
    fs::path dir_;
};

TEST_F(LogTest, TerminalShowsWarningsAndErrorsAndTheFileEveryLine) {
    fs::path path = dir_ / "game.log";
    std::string error;
    ASSERT_TRUE(eng::Log::OpenFile(path.string(), eng::Log::kDefaultFileBytes, &error)) << error;
    std::string quiet = Terminal([] {
        eng::Log::Info("MoveEnemy", "<color=red>sss==========</color>3.12   2.6");
        eng::Log::Warning("Main", "no display");
        eng::Log::Error("Assets", "missing asset x");
    });
    // The info line is absent, and the whole text is compared, so any extra output fails too.
    EXPECT_EQ(quiet, "warning: [Main] no display\nerror: [Assets] missing asset x\n");

    eng::Log::SetTerminalLevel(eng::LogLevel::Info);
    std::string verbose = Terminal([] { eng::Log::Info("GameMainUI", "name:abc"); });
    EXPECT_EQ(verbose, "[GameMainUI] name:abc\n");

    std::string file = Read(path);
    // Three lines from the first body and one from the second: the terminal level does not filter
    // the file.
    EXPECT_EQ(Count(file, "\n"), 4) << file;
    EXPECT_NE(file.find(" [MoveEnemy] sss==========3.12   2.6\n"), std::string::npos) << file;
    EXPECT_NE(file.find(" warning: [Main] no display\n"), std::string::npos) << file;
    EXPECT_NE(file.find(" error: [Assets] missing asset x\n"), std::string::npos) << file;
    EXPECT_NE(file.find(" [GameMainUI] name:abc\n"), std::string::npos) << file;
    EXPECT_EQ(file.find("color"), std::string::npos) << "tags are stripped in the file";
}

TEST_F(LogTest, ASinkTakesEveryLineInsteadOfTerminalAndFile) {
    // A file is opened on purpose: its staying empty shows that the sink took its place.
    fs::path path = dir_ / "game.log";
    ASSERT_TRUE(eng::Log::OpenFile(path.string(), eng::Log::kDefaultFileBytes, nullptr));
    std::vector<std::pair<eng::LogLevel, std::string>> got;
    eng::Log::SetSink([&](eng::LogLevel level, std::string_view, std::string_view line) {
        // The line arrives as a view, so it is copied to be kept beyond the call.
        got.emplace_back(level, std::string(line));
    });
    std::string terminal = Terminal([] {
        eng::Log::Info("A", "<color=red>one</color>");
        eng::Log::Warning("A", "two");
        eng::Log::Error("A", "three");
    });
    eng::Log::SetSink(nullptr);
    EXPECT_EQ(terminal, "");
    EXPECT_EQ(Read(path), "");
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].first, eng::LogLevel::Info);
    EXPECT_EQ(got[0].second, "<color=red>one</color>") << "sinks see the raw line";
    EXPECT_EQ(got[1].first, eng::LogLevel::Warning);
    EXPECT_EQ(got[2].first, eng::LogLevel::Error);
}

TEST_F(LogTest, FileKeepsThePreviousOneAndRollsOverAtItsCap) {
    fs::path path = dir_ / "game.log";
    // The temporary stream closes at the end of the statement, so the old content is on disk
    // before Open moves it to game.log.1.
    std::ofstream(path) << "last run\n";
    eng::LogFile file;
    std::string error;
    ASSERT_TRUE(file.Open(path.string(), 100, &error)) << error;
    EXPECT_EQ(Read(dir_ / "game.log.1"), "last run\n");
    EXPECT_EQ(Read(path), "");

    const std::string line(29, 'x');  // 30 bytes with its newline
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(file.WriteLine(line));
    EXPECT_EQ(fs::file_size(path), 90u);
    // 90 bytes plus the 16 of this line make 106, over the cap of 100, so the full file moves
    // aside first.
    ASSERT_TRUE(file.WriteLine("the fourth line"));  // would pass the cap: a fresh file
    EXPECT_EQ(Read(path), "the fourth line\n");
    EXPECT_EQ(fs::file_size(dir_ / "game.log.1"), 90u)
        << "the full file is kept, the older dropped";

    // A line longer than the cap still goes in, alone in its file.
    ASSERT_TRUE(file.WriteLine(std::string(150, 'y')));
    // 150 characters and a newline. The 16-byte file before it was moved aside once, and the long
    // line did not cause a second move.
    EXPECT_EQ(fs::file_size(path), 151u);
    EXPECT_EQ(Read(dir_ / "game.log.1"), "the fourth line\n");
}

TEST_F(LogTest, AFileThatCannotBeWrittenIsReportedAndTheTerminalGoesOn) {
    std::string error;
    // The parent directories do not exist, so the open fails, and the message has to name the
    // path.
    EXPECT_FALSE(eng::Log::OpenFile((dir_ / "no" / "such" / "dir.log").string(), 100, &error));
    EXPECT_NE(error.find("dir.log"), std::string::npos) << error;
    std::string terminal = Terminal([] { eng::Log::Error("A", "still here"); });
    EXPECT_EQ(terminal, "error: [A] still here\n");
}

}  // namespace
