// The command line's own surface: --help and the README list the same options, and the
// version a build reports is the one its replays and its log carry.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <stdlib.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

namespace fs = std::filesystem;

using apptest::ReadFile;
using apptest::Result;

// The redirect folds standard error into `out`, so a test finds warnings and normal output in one
// string. `args` reaches the shell unquoted, which splits it at spaces.
Result Tuoluo(const std::string& args) {
    std::string cmd = std::string(TUOLUO_BINARY) + " " + args + " 2>&1";
    return apptest::RunCommand(cmd);
}

class OptionsCli : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the trailing X's in place, so it needs this writable string, and `dir_`
        // is taken from it only afterwards.
        std::string pattern = (fs::temp_directory_path() / "tuoluo-options.XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(OptionsCli, HelpAndTheReadmeTableListTheSameOptionsInTheSameOrder) {
    Result help = Tuoluo("--help");
    ASSERT_EQ(help.code, 0) << help.out;
    // "  --name VALUE   text": the option and its value, up to the gap before the text.
    std::vector<std::string> helped;
    std::istringstream lines(help.out);
    for (std::string l; std::getline(lines, l);) {
        if (l.rfind("  --", 0) != 0) continue;
        // The search starts at 2 to pass over the indent, which is itself two spaces. For "
        // --seed N   text" the gap is at 10, so the 8 characters from 2 give "--seed N"; a line
        // without a gap is kept to its end.
        size_t gap = l.find("  ", 2);
        helped.push_back(l.substr(2, gap == std::string::npos ? std::string::npos : gap - 2));
    }
    // "| `--name VALUE` | text |", with the table's escaped bars.
    std::vector<std::string> documented;
    std::istringstream readme(ReadFile(fs::path(TUOLUO_SOURCE_DIR) / "README.md"));
    for (std::string l; std::getline(readme, l);) {
        if (l.rfind("| `--", 0) != 0) continue;
        std::string cell = l.substr(3, l.find('`', 3) - 3);
        // Only the backslash is erased, so "a\|b" becomes "a|b" as the help prints it.
        for (size_t at; (at = cell.find("\\|")) != std::string::npos;) cell.erase(at, 1);
        documented.push_back(cell);
    }
    // Without a floor, two empty lists would compare equal and the test would pass having read
    // nothing.
    EXPECT_GE(helped.size(), 20u) << help.out;
    EXPECT_EQ(helped, documented);
    // Every listed option is one the parser takes (a value where it names one).
    for (const std::string& option : helped) {
        // The value is cut off and --help follows the bare name. Only the "unknown option" message
        // is judged, not the exit code, as an option wanting a value may take --help for it.
        Result r = Tuoluo(option.substr(0, option.find(' ')) + " --help");
        EXPECT_EQ(r.out.find("unknown option"), std::string::npos) << option << ": " << r.out;
    }
}

TEST_F(OptionsCli, TheVersionIsPrintedAndCarriedByReplaysAndTheLog) {
    Result version = Tuoluo("--version");
    ASSERT_EQ(version.code, 0) << version.out;
    ASSERT_EQ(version.out.rfind("tuoluo ", 0), 0u) << version.out;
    // "tuoluo " is 7 characters: in "tuoluo 1.2\n" the newline is at 10, leaving 3 characters,
    // "1.2".
    std::string v = version.out.substr(7, version.out.find('\n') - 7);
    EXPECT_FALSE(v.empty());

    fs::path data = dir_ / "data", replay = dir_ / "run.replay";
    Result run = Tuoluo("--headless --frames 2 --data-dir " + data.string() + " --record " +
                        replay.string());
    ASSERT_EQ(run.code, 0) << run.out;
    std::string bytes = ReadFile(replay);
    ASSERT_GT(bytes.size(), 16u);
    // The head: after "TLREPLAY", the format and the head's length.
    size_t length = 0;
    // The length is little-endian in bytes 12 to 15, read from the highest down: 2C 01 00 00 gives
    // 300. The unsigned cast keeps bytes above 7F from sign-extending over the rest.
    for (int i = 3; i >= 0; --i)
        length = length << 8 | static_cast<uint8_t>(bytes[12 + static_cast<size_t>(i)]);
    // With exceptions off, malformed text gives a discarded value, which the is_object check turns
    // into a test failure.
    nlohmann::json head = nlohmann::json::parse(bytes.substr(16, length), nullptr, false);
    ASSERT_TRUE(head.is_object());
    EXPECT_EQ(head.value("version", ""), v);

    std::istringstream log(ReadFile(data / "tuoluo.log"));
    std::string first;
    std::getline(log, first);
    EXPECT_NE(first.find("TuoLuo " + v), std::string::npos) << first;
}

TEST_F(OptionsCli, ARecordingRefusesABotSkillItCouldNotReplay) {
    for (const char* skill : {"none", "zjl", "hzl", "tj"}) {
        Result r =
            Tuoluo(std::string("--headless --autoplay 1 --autoplay-skill ") + skill + " --record " +
                   (dir_ / "bot.replay").string() + " --data-dir " + (dir_ / "data").string());
        EXPECT_EQ(r.code, 2) << skill << ": " << r.out;
        EXPECT_NE(r.out.find("--record cannot keep --autoplay-skill"), std::string::npos) << r.out;
        // All the skills share this path, so a refused run must not leave even a partial
        // recording.
        EXPECT_FALSE(fs::exists(dir_ / "bot.replay")) << skill;
    }
    // The same command with "offer" succeeds, so the refusals above come from the skill and not
    // from recording a bot.
    Result offered =
        Tuoluo("--headless --autoplay 1 --autoplay-skill offer --record " +
               (dir_ / "bot.replay").string() + " --data-dir " + (dir_ / "data").string());
    EXPECT_EQ(offered.code, 0) << offered.out;
}

}  // namespace
