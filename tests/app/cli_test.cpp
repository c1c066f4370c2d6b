// The program as a player or QA runs it: first start, a second start, and a damaged store.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Result {
    int code = -1;
    std::string out;  // stdout and stderr together
};

Result Tuoluo(const std::string& args) {
    std::string cmd = std::string(TUOLUO_BINARY) + " " + args + " 2>&1";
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
        Result r = Tuoluo(Headless(3) + " " + c.args);
        EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.out;
        if (c.code != 0) {
            EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
        }
    }
}

}  // namespace
