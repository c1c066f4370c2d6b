// A value of the wrong kind in a file the game reads is an error line naming the file and the
// place, and the game still starts and plays: the shipped assets with one value changed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <stdlib.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Result {
    int code = -1;
    std::string out;  // stdout and stderr together
};

Result Shell(const std::string& cmd) {
    Result r;
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The shipped assets, linked entry by entry, but for one file (FOLDER/NAME.json) written
// with a change.
class ChangedAssets {
public:
    ChangedAssets(const std::string& file, const std::function<void(json&)>& change) {
        std::string pattern = (fs::temp_directory_path() / "tuoluo-kinds.XXXXXX").string();
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        const fs::path shipped = TUOLUO_ASSETS_DIR;
        // Each folder on the way to the file is made, the rest of it linked.
        fs::path from = shipped, to = assets();
        for (const fs::path& step : fs::path(file)) {
            fs::create_directories(to);
            for (const auto& e : fs::directory_iterator(from))
                if (e.path().filename() != step)
                    fs::create_symlink(e.path(), to / e.path().filename());
            from /= step, to /= step;
        }
        json j = json::parse(std::ifstream(shipped / file));
        change(j);
        std::ofstream(assets() / file) << j.dump(1);
    }
    ~ChangedAssets() { fs::remove_all(dir_); }
    fs::path assets() const { return dir_ / "assets"; }
    fs::path data() const { return dir_ / "data"; }

private:
    fs::path dir_;
};

json& ItemNamed(json& package, const std::string& name) {
    for (json& item : package["items"])
        if (item.value("name", "") == name) return item;
    ADD_FAILURE() << "no item " << name;
    return package;
}

TEST(WrongKinds, TheGameNamesTheFileAndThePlaceAndPlaysOn) {
    struct Case {
        const char* file;
        std::function<void(json&)> change;
        std::vector<const char*> says;  // pieces of one error line
    };
    const Case cases[] = {
        {"UI/TuoLuo.json",
         [](json& j) { ItemNamed(j, "MainUI")["transitions"].push_back(7); },
         {"UI/TuoLuo", "MainUI/transition", "must be an object"}},
        {"UI/TuoLuo.json",
         [](json& j) { ItemNamed(j, "SelectUI")["controllers"][0]["pages"][0] = 3; },
         {"UI/TuoLuo", "SelectUI/controller", "page name must be text"}},
        {"Tuoluo_prefab/b1.json",
         [](json& j) {
             j["components"][1]["freezeRotation"] = {1, 0, 1};
         },
         {"Tuoluo_prefab/b1", "freezeRotation", "must be true, false or [x, y, z]"}},
        {"Scenes/Game.json",
         [](json& j) { j["objects"][5]["components"][1]["Clips"][0] = 3; },
         {"Scenes/Game", "Clips[0]", "must be a clip path"}},
        {"PlayerData.json",
         [](json& j) { j["player_level"] = "2"; },
         {"PlayerData.json", "\"player_level\" must be"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ChangedAssets assets(c.file, c.change);
        Result r =
            Shell("env TUOLUO_ASSETS=" + assets.assets().string() + " " TUOLUO_BINARY +
                  std::string(" --headless --autoplay 1 --data-dir ") + assets.data().string());
        EXPECT_EQ(r.code, 0) << r.out;
        EXPECT_NE(r.out.find("match 1: "), std::string::npos) << "no match was played: " << r.out;
        bool said = false;
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);) {
            bool all = true;
            for (const char* piece : c.says) all = all && line.find(piece) != std::string::npos;
            said = said || all;
        }
        EXPECT_TRUE(said) << r.out;
    }
}

}  // namespace
