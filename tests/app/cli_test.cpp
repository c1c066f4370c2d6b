// The program as a player or QA runs it: first start, a second start, and a damaged store.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Result {
    int code = -1;
    std::string out;  // stdout and stderr together
};

// `wrapper` goes in front of the command (a timeout, say).
Result Tuoluo(const std::string& args, const std::string& env = "",
              const std::string& wrapper = "") {
    std::string cmd = wrapper + (env.empty() ? "" : "env " + env + " ") +
                      std::string(TUOLUO_BINARY) + " " + args + " 2>&1";
    Result r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

nlohmann::json Dump(const fs::path& dir) {
    Result r = Tuoluo("--prefs-dump --data-dir " + dir.string());
    EXPECT_EQ(r.code, 0) << r.out;
    size_t start = r.out.find('{');
    if (start == std::string::npos) return {};
    return nlohmann::json::parse(r.out.substr(start), nullptr, false);
}

class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("tuoluo-cli-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Headless(int frames) {
        return "--headless --frames " + std::to_string(frames) + " --data-dir " + dir_.string();
    }
    fs::path dir_;
};

TEST_F(CliTest, FirstRunWritesDefaultsAndASecondRunChangesNothing) {
    Result first = Tuoluo(Headless(3));
    ASSERT_EQ(first.code, 0) << first.out;
    nlohmann::json saved = Dump(dir_);
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved.value("TuoLuoSelect", 0), 1);
    EXPECT_EQ(saved.value("TuoLuoShopId_1", 0), 1);
    EXPECT_TRUE(saved.contains("TuoLuoShopId_19"));
    EXPECT_FALSE(saved.contains("TuoLuoShopId_20"));
    EXPECT_EQ(saved.value("data_audio_state", 0), 1);
    EXPECT_EQ(saved.value("enemy_number", 0), 1);
    EXPECT_DOUBLE_EQ(saved.value("scene_size", 0.0), 2.0);

    ASSERT_EQ(Tuoluo(Headless(3)).code, 0);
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
    EXPECT_EQ(Dump(dir_).value("Player_total_gold", 0), 500);
}

TEST_F(CliTest, GarbageStoreIsKeptAsideWithOneErrorAndTheRunSucceeds) {
    fs::create_directories(dir_);
    std::ofstream(dir_ / "prefs.sqlite3", std::ios::binary) << std::string(4096, '\x5a');
    Result r = Tuoluo(Headless(3));
    ASSERT_EQ(r.code, 0) << r.out;
    int lines = 0;
    for (size_t at = r.out.find("prefs.sqlite3"); at != std::string::npos;
         at = r.out.find("prefs.sqlite3", at + 1)) {
        size_t lineStart = r.out.rfind('\n', at);
        if (r.out.compare(lineStart == std::string::npos ? 0 : lineStart + 1, 6, "error:") == 0)
            ++lines;
        at = r.out.find('\n', at);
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

// Replays and the bot's match records, each test in a folder of its own.
class CliReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tuoluo-cli-replay.XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const char* name) const { return (dir_ / name).string(); }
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
    Result run = Tuoluo("--headless --autoplay 2 --autoplay-ads always --seed 5 --data-dir " +
                        Path("data") + " --prefs-set Player_level:int=4 --record " +
                        Path("run.replay") + " --autoplay-json " + Path("matches.jsonl"));
    ASSERT_EQ(run.code, 0) << run.out;
    // The printed lines are as they always were.
    std::regex line(
        R"(match [12]: (win|defeat) enemies=3 kills=\d+ gold=[+-]\d+ level=\d+ frames=\d+)");
    int lines = 0;
    std::istringstream out(run.out);
    for (std::string l; std::getline(out, l);) lines += std::regex_match(l, line);
    EXPECT_EQ(lines, 2) << run.out;

    std::istringstream json(Read("matches.jsonl"));
    int records = 0;
    for (std::string l; std::getline(json, l); ++records) {
        nlohmann::json m = nlohmann::json::parse(l, nullptr, false);
        ASSERT_TRUE(m.is_object()) << l;
        EXPECT_EQ(m["match"], records + 1);
        EXPECT_EQ(m["seed"], 5);
        EXPECT_EQ(m["top"], 1);
        EXPECT_EQ(m["enemies"], 3);
        EXPECT_GE(m["ads_asked"].get<int>(), 1) << l;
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
    version[at + 12] = version[at + 12] == '9' ? '8' : '9';
    refused(version, "recorded by version");
    std::string data = good;
    at = data.find("\"DataConfigs/TuoLuoBase.json\": \"");
    ASSERT_NE(at, std::string::npos);
    char& hex = data[at + 32];
    hex = hex == '0' ? '1' : '0';
    refused(data, "other data files: DataConfigs/TuoLuoBase.json differs");
    refused("garbage, not a replay", "not a replay");
    refused(good.substr(0, good.size() - 3), "damaged");
    Result missing = Tuoluo("--replay " + Path("none.replay") + " --headless");
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.out.find("cannot open"), std::string::npos) << missing.out;
}

TEST_F(CliReplayTest, ARecordingKilledMidwayReplaysUpToItsLastSecond) {
    Result killed = Tuoluo("--headless --autoplay 100000 --seed 3 --data-dir " + Path("data") +
                               " --record " + Path("cut.replay"),
                           "", "timeout -s KILL 3 ");
    EXPECT_NE(killed.code, 0) << "the run was meant to be killed: " << killed.out;
    Result replay = Tuoluo("--replay " + Path("cut.replay") + " --headless");
    EXPECT_EQ(replay.code, 0) << replay.out;
    EXPECT_NE(replay.out.find("has no end"), std::string::npos) << replay.out;
    EXPECT_NE(replay.out.find("every one matched"), std::string::npos) << replay.out;
}

TEST_F(CliReplayTest, BotPolicyOptionsTakeOnlyTheirValues) {
    Result ads = Tuoluo("--autoplay 1 --autoplay-ads sometimes");
    EXPECT_EQ(ads.code, 2);
    EXPECT_NE(ads.out.find("never or always"), std::string::npos) << ads.out;
    Result skill = Tuoluo("--autoplay 1 --autoplay-skill fly");
    EXPECT_EQ(skill.code, 2);
    Result both = Tuoluo("--replay x --record y");
    EXPECT_EQ(both.code, 2);
}

}  // namespace
