// The recorded runs under tests/replays play back to the same state at every checkpoint, and
// the bot prints the same match lines for the kept seeds. A change that alters the game on
// purpose records them again with tests/replays/record.sh.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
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

const fs::path kFixtures = fs::path(TUOLUO_SOURCE_DIR) / "tests" / "replays";
const char* kRecordAgain =
    "if the change is meant, record the fixtures again: tests/replays/record.sh";

using apptest::ReadFile;
using apptest::Result;

Result Tuoluo(const std::string& args, const std::string& env = "") {
    std::string cmd =
        (env.empty() ? "" : "env " + env + " ") + std::string(TUOLUO_BINARY) + " " + args + " 2>&1";
    return apptest::RunCommand(cmd);
}

// A replay starts "TLREPLAY", u32 format, u32 head length, the head (JSON).
constexpr size_t kHeadAt = 16;

uint32_t HeadLength(const std::string& bytes) {
    uint32_t n = 0;
    for (int i = 3; i >= 0; --i)
        n = n << 8 | static_cast<uint8_t>(bytes[12 + static_cast<size_t>(i)]);
    return n;
}

class ReplayFixtures : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tuoluo-fixtures.XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // This build's version and data hashes, from a recording of its own.
        Result own = Tuoluo("--headless --frames 1 --data-dir " + (dir_ / "own").string() +
                            " --record " + (dir_ / "own.replay").string());
        ASSERT_EQ(own.code, 0) << own.out;
        std::string bytes = ReadFile(dir_ / "own.replay");
        ASSERT_GT(bytes.size(), kHeadAt);
        here_ = nlohmann::ordered_json::parse(bytes.substr(kHeadAt, HeadLength(bytes)));
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The fixture with this build's version and data hashes in its head: the checkpoints,
    // not the bytes of the program and its files, say whether it still plays the same.
    std::string Restamped(const fs::path& fixture) {
        std::string bytes = ReadFile(fixture);
        EXPECT_GT(bytes.size(), kHeadAt) << fixture;
        if (bytes.size() <= kHeadAt || bytes.compare(0, 8, "TLREPLAY") != 0) return "";
        uint32_t length = HeadLength(bytes);
        auto head = nlohmann::ordered_json::parse(bytes.substr(kHeadAt, length), nullptr, false);
        EXPECT_TRUE(head.is_object()) << fixture;
        if (!head.is_object()) return "";
        head["version"] = here_["version"];
        head["data"] = here_["data"];
        std::string text = head.dump(1);
        std::string out = bytes.substr(0, 12);
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<char>((text.size() >> (8 * i)) & 0xff));
        out += text;
        out += bytes.substr(kHeadAt + length);
        fs::path path = dir_ / fixture.filename();
        std::ofstream(path, std::ios::binary) << out;
        return path.string();
    }

    static std::vector<fs::path> Fixtures() {
        std::vector<fs::path> out;
        for (const auto& entry : fs::directory_iterator(kFixtures))
            if (entry.path().extension() == ".replay") out.push_back(entry.path());
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path dir_;
    nlohmann::ordered_json here_;
};

TEST_F(ReplayFixtures, EveryRecordedRunMatchesAtEveryCheckpoint) {
    std::vector<fs::path> fixtures = Fixtures();
    // Windowed and headless recordings of each kind of run the fixtures are meant to hold.
    for (const char* name : {"bot-headless", "bot-window", "errands-headless", "errands-window",
                             "defeat-headless", "defeat-window"})
        EXPECT_TRUE(fs::exists(kFixtures / (std::string(name) + ".replay"))) << name;
    for (const fs::path& fixture : fixtures) {
        std::string path = Restamped(fixture);
        ASSERT_FALSE(path.empty());
        Result r = Tuoluo("--replay " + path + " --headless");
        EXPECT_EQ(r.code, 0) << fixture.filename().string() << ": " << r.out << kRecordAgain;
        EXPECT_NE(r.out.find("every one matched"), std::string::npos)
            << fixture.filename().string() << ": " << r.out;
    }
}

TEST_F(ReplayFixtures, TheBotPrintsTheSameMatchLinesForTheKeptSeeds) {
    int seeds = 0;
    for (const auto& entry : fs::directory_iterator(kFixtures)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("autoplay-seed", 0) != 0) continue;
        ++seeds;
        std::string seed = name.substr(13, name.find('.') - 13);
        Result r = Tuoluo("--headless --autoplay 3 --seed " + seed + " --data-dir " +
                          (dir_ / ("seed" + seed)).string());
        ASSERT_EQ(r.code, 0) << r.out;
        std::string lines;
        std::istringstream out(r.out);
        for (std::string l; std::getline(out, l);)
            if (l.rfind("match ", 0) == 0) lines += l + "\n";
        EXPECT_EQ(lines, ReadFile(entry.path())) << name << ": " << kRecordAgain;
    }
    EXPECT_GE(seeds, 3);
}

// The windowed recordings played in a window, at their own pace: the bot, and the errands
// whose video cards count down on the screen.
TEST_F(ReplayFixtures, AWindowedRecordingPlaysInAWindow) {
    for (const char* name : {"bot-window", "errands-window"}) {
        std::string path = Restamped(kFixtures / (std::string(name) + ".replay"));
        ASSERT_FALSE(path.empty());
        // Mesa and the X libraries keep allocations until exit and SDL unloads them, so the
        // leak checker of a sanitizer build could only report them without names.
        Result r = Tuoluo("--replay " + path + " --verbose", "ASAN_OPTIONS=detect_leaks=0");
        EXPECT_EQ(r.code, 0) << name << ": " << r.out << kRecordAgain;
        EXPECT_NE(r.out.find("every one matched"), std::string::npos) << name << ": " << r.out;
        EXPECT_EQ(r.out.find("checking headless"), std::string::npos) << "no window: " << r.out;
    }
}

}  // namespace
