// Broken content as a modder or a bad download leaves it: the game names the file and what is
// wrong, goes on where it can and exits 1 where it cannot. Each case runs the program on a
// copy of the assets with one file replaced.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "run_program.h"

namespace {

namespace fs = std::filesystem;

using apptest::ReadFile;
using apptest::Result;

Result Tuoluo(const std::string& args, const std::string& env = "") {
    std::string cmd = "timeout -s KILL 120 " + (env.empty() ? "" : "env " + env + " ") +
                      std::string(TUOLUO_BINARY) + " " + args + " 2>&1";
    return apptest::RunCommand(cmd);
}

class ContentFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tuoluo-content.XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    // A fresh copy of the assets (links to the real files) with `file` holding `bytes`, or
    // gone when bytes is null.
    fs::path AssetsWith(const std::string& file, const char* bytes) {
        fs::path assets = dir_ / "assets";
        fs::remove_all(assets);
        std::string cmd = "cp -rs " + std::string(TUOLUO_ASSETS_DIR) + " " + assets.string();
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        fs::remove(assets / file);
        if (bytes) std::ofstream(assets / file, std::ios::binary) << bytes;
        return assets;
    }
    fs::path dir_;
};

TEST_F(ContentFaultTest, WhatTheGameCannotPlayWithoutIsNamedWithItsFile) {
    struct Case {
        const char* file;
        const char* bytes;  // null: the file is missing
        const char* args;
        int code;
        const char* says;
    } cases[] = {
        {"Tuoluo_prefab/b1.json", "{}", "--frames 5", 1,
         "b1.json has no model (MeshRenderer) and collider; cannot play"},
        {"Scene_prefab/Scene1.json", "{}", "--frames 5", 1,
         "Scene1.json has no floor (a solid collider) and walls (colliders tagged weiqiang); "
         "cannot start"},
        {"DataConfigs/NameBase.json", nullptr, "--autoplay 1", 0, "NameBase.json is missing"},
        {"DataConfigs/NameBase.json",
         "{\"NameBase\": [{\"ID\": 2}, {\"ID\": 3}, {\"ID\": 4}, {\"ID\": 5}]}", "--autoplay 1", 0,
         "has no name with ID 1, which the enemies draw from"},
        {"DataConfigs/TuoLuoBase.json", "{\"TuoLuoBase\": [", "--frames 5", 0,
         "TuoLuoBase.json: not valid JSON"},
        {"DataConfigs/TuoLuoBase.json",
         "{\"TuoLuoBase\": [{\"ID\": 1, \"Name\": \"a\", \"PlayerForce\": 1e38, "
         "\"EnemyForce\": 2.6}]}",
         "--frames 5", 0, "\"PlayerForce\" is 1e+38, outside 0 .. 50"},
        {"Strings/en.json", "{\n  \"a\": \"A\"\n  \"b\": 1\n}", "--frames 5 --lang en", 0,
         "Strings/en.json: not valid JSON at line 3"},
    };
    for (const Case& c : cases) {
        fs::path assets = AssetsWith(c.file, c.bytes);
        Result r =
            Tuoluo(std::string("--headless ") + c.args + " --data-dir " + (dir_ / "data").string(),
                   "TUOLUO_ASSETS=" + assets.string());
        EXPECT_EQ(r.code, c.code) << c.file << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.file << "\n" << r.out;
        EXPECT_NE(r.out.find(assets.string()), std::string::npos)
            << "names the file where it is: " << r.out;
        fs::remove_all(dir_ / "data");
    }
}

// Drops the first child named `child` anywhere below package item `item`; false when none is.
bool DropChild(nlohmann::json& node, const std::string& child) {
    if (!node.is_object() || !node.contains("children")) return false;
    nlohmann::json& children = node["children"];
    for (auto it = children.begin(); it != children.end(); ++it) {
        if (it->value("name", "") == child) {
            children.erase(it);
            return true;
        }
        if (DropChild(*it, child)) return true;
    }
    return false;
}

// A UI package without a child the code needs stops the game at once, naming the screen and
// the child on the terminal and in the log, rather than failing on it later.
TEST_F(ContentFaultTest, AUiPackageWithoutARequiredChildStopsNamingIt) {
    const std::string package = ReadFile(fs::path(TUOLUO_ASSETS_DIR) / "UI/TuoLuo.json");
    struct Case {
        const char* item;
        const char* child;
        const char* args;
        const char* says;
    } cases[] = {
        {"MainUI", "btn_game", "--frames 5", "\"MainUI\" lacks required child btn_game (a button)"},
        {"MainUI", "btn_sure", "--frames 5", "name_panel/btn_sure (a button)"},
        {"MainUI", "teshu_ui", "--frames 5", "teshu_ui (a component)"},
        // The battle's screen is built when the first battle starts.
        {"BattleUI", "btn_pause", "--autoplay 1",
         "\"BattleUI\" lacks required child btn_pause (a button)"},
    };
    for (const Case& c : cases) {
        nlohmann::json json = nlohmann::json::parse(package);
        bool dropped = false;
        for (nlohmann::json& item : json["items"])
            if (item.value("name", "") == c.item) dropped = DropChild(item, c.child);
        ASSERT_TRUE(dropped) << c.item << "/" << c.child;
        fs::path assets = AssetsWith("UI/TuoLuo.json", json.dump().c_str());
        fs::path data = dir_ / "data";
        Result r = Tuoluo(std::string("--headless ") + c.args + " --data-dir " + data.string(),
                          "TUOLUO_ASSETS=" + assets.string());
        EXPECT_EQ(r.code, 1) << c.child << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.child << "\n" << r.out;
        EXPECT_NE(ReadFile(data / "tuoluo.log").find(c.says), std::string::npos) << c.child;
        fs::remove_all(data);
    }
    // The package as shipped has every one of them.
    Result r = Tuoluo("--headless --autoplay 1 --data-dir " + (dir_ / "data").string());
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out.find("lacks required"), std::string::npos) << r.out;
}

// A font whose outlines are garbage still opens, and would blank every text without a word.
TEST_F(ContentFaultTest, AFontThatDrawsNothingIsReported) {
    const char* system = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    if (!fs::exists(system)) GTEST_SKIP() << system << " is not installed";
    std::string font = ReadFile(system);
    // The first face's table directory, to find its outlines.
    auto u32 = [&](size_t at) {
        return uint32_t{static_cast<uint8_t>(font[at])} << 24 |
               uint32_t{static_cast<uint8_t>(font[at + 1])} << 16 |
               uint32_t{static_cast<uint8_t>(font[at + 2])} << 8 |
               uint32_t{static_cast<uint8_t>(font[at + 3])};
    };
    size_t face = u32(12);
    size_t tables = (u32(face + 4) >> 16) & 0xffff;
    bool scrambled = false;
    std::mt19937 random(5);
    for (size_t t = 0; t < tables; ++t) {
        size_t entry = face + 12 + 16 * t;
        if (font.compare(entry, 4, "glyf") != 0) continue;
        for (size_t at = u32(entry + 8), end = at + u32(entry + 12); at < end; ++at)
            font[at] = static_cast<char>(font[at] ^ static_cast<char>(random()));
        scrambled = true;
    }
    ASSERT_TRUE(scrambled);
    std::ofstream(dir_ / "scrambled.ttc", std::ios::binary) << font;
    Result r = Tuoluo("--headless --frames 3 --font " + (dir_ / "scrambled.ttc").string() +
                      " --data-dir " + (dir_ / "data").string());
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("scrambled.ttc draws none of the characters it lists"), std::string::npos)
        << r.out;
}

TEST_F(ContentFaultTest, EchoedValuesAreCutAndAHeadlessScreenshotSaysWhyItFailed) {
    const std::string endless(120000, 'a');  // under the shell's limit for one word
    for (const std::string& args :
         {"--lang " + endless, "--prefs-set Player_Name:text=" + endless, "--fly" + endless}) {
        Result r = Tuoluo(args + " --headless --frames 1 --data-dir " + (dir_ / "data").string());
        EXPECT_EQ(r.code, 2);
        EXPECT_LT(r.out.size(), 1000u) << args.substr(0, 20);
        EXPECT_NE(r.out.find("…"), std::string::npos) << r.out;
        std::ifstream log(dir_ / "data" / "tuoluo.log");
        std::string logged(std::istreambuf_iterator<char>(log), {});
        EXPECT_EQ(logged.find(std::string(300, 'a')), std::string::npos);
    }
    Result shot = Tuoluo("--headless --frames 3 --screenshot " + (dir_ / "shot.png").string() +
                         " --data-dir " + (dir_ / "data").string());
    EXPECT_EQ(shot.code, 1) << shot.out;
    EXPECT_NE(shot.out.find("failed: a headless run draws nothing"), std::string::npos) << shot.out;
    EXPECT_FALSE(fs::exists(dir_ / "shot.png"));
}

}  // namespace
