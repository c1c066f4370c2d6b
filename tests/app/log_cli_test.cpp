// What the program leaves on the terminal and in its log file.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream os;
    os << in.rdbuf();
    return os.str();
}

class LogCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tuoluo-logcli-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Runs the program; its standard output and error land in out_ and err_.
    int Run(const std::string& args) {
        std::string cmd = std::string(TUOLUO_BINARY) + " " + args + " --data-dir " +
                          (dir_ / "data").string() + " >" + (dir_ / "out").string() + " 2>" +
                          (dir_ / "err").string();
        int status = std::system(cmd.c_str());
        out_ = Read(dir_ / "out");
        err_ = Read(dir_ / "err");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::path dir_;
    std::string out_, err_;
};

TEST_F(LogCliTest, TerminalStaysQuietTheLogFileKeepsEveryLineAndVerboseShowsThem) {
    ASSERT_EQ(Run("--headless --autoplay 1 --frames 120"), 0) << err_;
    // The bot's summary is what was asked for: on standard output, alone.
    EXPECT_EQ(out_.rfind("{\"matches\":", 0), 0u) << out_;
    EXPECT_EQ(err_.find("[GameMainUI]"), std::string::npos) << "diagnostics on the terminal:\n"
                                                            << err_;
    const fs::path log = dir_ / "data" / "tuoluo.log";
    std::string first = Read(log);
    EXPECT_NE(first.find("[GameMainUI] name:"), std::string::npos) << first;

    ASSERT_EQ(Run("--headless --frames 5 --verbose"), 0) << err_;
    EXPECT_NE(err_.find("[GameMainUI] name:"), std::string::npos) << err_;
    EXPECT_EQ(Read(dir_ / "data" / "tuoluo.log.1"), first) << "the previous run's log is kept";
    EXPECT_NE(Read(log).find("[GameMainUI] name:"), std::string::npos);
}

TEST_F(LogCliTest, AnUnwritableLogIsOneWarningAndTheGameStillRuns) {
    // Folders where the file and the kept one should be: neither can be moved or written.
    fs::create_directories(dir_ / "data" / "tuoluo.log");
    fs::create_directories(dir_ / "data" / "tuoluo.log.1" / "full");
    ASSERT_EQ(Run("--headless --frames 5"), 0) << err_;
    EXPECT_NE(err_.find("warning: [Main] cannot write"), std::string::npos) << err_;
}

}  // namespace
