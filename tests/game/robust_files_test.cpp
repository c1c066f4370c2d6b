// Damaged game files: each configuration table, prefab, scene and the UI package missing,
// empty, cut short or of the wrong shape. The game must say which file is wrong in an error
// line and either play on with what is sound or stop there, and never crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/drivers/null/null_drivers.h"
#include "engine/runtime/engine.h"
#include "game/battle/input_manager.h"
#include "game/data/data_engine.h"
#include "game/data/init_data.h"
#include "game/flow/game_main_ui.h"
#include "game/registry.h"
#include "game/ui/ui_lookup.h"
#include "tests/game/flow_game.h"
#include "uikit/button.h"
#include "uikit/component.h"
#include "uikit/stage.h"

namespace {

using flowtest::InBattle;

namespace fs = std::filesystem;

enum class Damage { Missing, Empty, Truncated, WrongShape };

const char* Name(Damage d) {
    switch (d) {
        case Damage::Missing:
            return "missing";
        case Damage::Empty:
            return "empty";
        case Damage::Truncated:
            return "truncated";
        case Damage::WrongShape:
            return "wrong shape";
    }
    return "?";
}

// A copy of the built assets (links to the files) with one file damaged.
class DamagedAssets {
public:
    DamagedAssets(const std::string& file, Damage damage, const std::string& wrongShape) {
        char tmpl[] = "/tmp/tuoluo_robust_XXXXXX";
        dir_ = mkdtemp(tmpl);
        for (const auto& e : fs::recursive_directory_iterator(TUOLUO_ASSETS_DIR)) {
            fs::path to = dir_ / fs::relative(e.path(), TUOLUO_ASSETS_DIR);
            if (e.is_directory())
                fs::create_directories(to);
            else
                fs::create_symlink(e.path(), to);
        }
        fs::path target = dir_ / file;
        std::string text;
        {
            std::ifstream in(fs::read_symlink(target));
            std::stringstream ss;
            ss << in.rdbuf();
            text = ss.str();
        }
        fs::remove(target);
        if (damage == Damage::Missing) return;
        std::ofstream out(target, std::ios::binary);
        if (damage == Damage::Truncated) out << text.substr(0, text.size() / 2);
        if (damage == Damage::WrongShape) out << wrongShape;
    }
    ~DamagedAssets() { fs::remove_all(dir_); }
    std::string path() const { return dir_.string(); }

private:
    fs::path dir_;
};

struct Outcome {
    bool home = false;     // the home screen came up
    bool battle = false;   // a match reached the battle
    bool stopped = false;  // the game asked to quit, or its scene could not load
    int exitCode = 0;
    std::vector<std::string> errors;
};

// Starts the game on `assets` as the program does and tries to play one match.
Outcome Play(const std::string& assets) {
    Outcome o;
    eng::Log::SetSink([&o](eng::LogLevel level, std::string_view, std::string_view line) {
        if (level == eng::LogLevel::Error) o.errors.emplace_back(line);
    });
    {
        eng::EngineConfig config;
        config.assetsDir = assets;
        eng::Engine engine(config, eng::MakeNullDrivers(false));
        ui::Stage stage(engine);
        game::RegisterGame(engine);
        game::BindDataEngine(&engine);
        game::InitData::ClearTables();
        auto frames = [&](int n, const std::function<bool()>& until) {
            for (int i = 0; i < n && !engine.quitRequested(); ++i) {
                if (until && until()) return true;
                engine.Frame(1.0f / 60);
            }
            return until && until();
        };
        if (!engine.scenes().buildList().empty() &&
            engine.scenes().LoadSceneNow(engine.scenes().buildList().front())) {
            frames(5, {});
            // The start scene loads the game scene on its next frame; if that fails, nothing
            // but the start scene is left.
            o.stopped = engine.quitRequested() || !game::GameMainUI::GetInstance();
            o.exitCode = engine.exitCode();
            ui::GComponent* home = game::GameMainUI::gcom_main_ui.get();
            o.home = game::GameMainUI::GetInstance() && home;
            ui::GButton* start = home ? game::FindButton(home, "btn_game") : nullptr;
            if (start) {
                start->FireClick();
                o.battle = frames(20 * 60, InBattle);
                frames(5 * 60, {});  // a few seconds of battle
            }
        }
        game::BindDataEngine(nullptr);
    }
    game::InitData::ClearTables();
    eng::Log::SetSink(nullptr);
    return o;
}

enum class Need {
    Optional,  // the game plays on without it
    ToStart,   // no match without it (the player's top, the arena): the game stops with an
               // exit code once it finds out
    ToLoad,    // nothing shows without it
};

struct FileCase {
    const char* file;        // under the assets folder
    const char* named;       // what the error line must contain
    const char* wrongShape;  // parses, but is not what the file should hold
    Need need;
    bool wrongShapeLoads;  // the wrongly shaped file still gives something to play with
    bool quietWhenAbsent;  // an absent file is not reported by name
};

const FileCase kFiles[] = {
    {"DataConfigs/NameBase.json", "NameBase", R"({"NameBase": "Bob"})", Need::Optional, true,
     false},
    {"DataConfigs/TuoLuoBase.json", "TuoLuoBase", R"({"TuoLuoBase": [{"ID": "one"}]})",
     Need::Optional, true, false},
    {"PlayerData.json", "PlayerData", R"(["player_level", 3])", Need::Optional, true, false},
    // A top with no model and no collider is no top to play.
    {"Tuoluo_prefab/b1.json", "b1", R"({"name": 7, "children": {}})", Need::ToStart, false, false},
    {"Scene_prefab/Scene1.json", "Scene1", R"([1, 2, 3])", Need::ToStart, false, false},
    {"Effect/chuchang.json", "chuchang", R"({"components": "none"})", Need::Optional, true, false},
    {"Scenes/Game.json", "Game", R"({"objects": {"a": 1}})", Need::ToLoad, false, false},
    {"UI/TuoLuo.json", "TuoLuo", R"({"name": "TuoLuo", "items": "all"})", Need::ToLoad, false,
     false},
};

TEST(RobustFiles, EachDamagedFileIsNamedAndNeverCrashes) {
    for (const FileCase& f : kFiles) {
        for (Damage d : {Damage::Missing, Damage::Empty, Damage::Truncated, Damage::WrongShape}) {
            SCOPED_TRACE(std::string(f.file) + " " + Name(d));
            DamagedAssets assets(f.file, d, f.wrongShape);
            Outcome o = Play(assets.path());
            int naming = 0;
            for (const auto& e : o.errors) naming += e.find(f.named) != std::string::npos;
            std::string first = o.errors.empty() ? "" : o.errors.front();
            // The first error names the file; later ones may follow from it (a top built
            // from a missing template), but the damage is not reported line after line.
            if (!(f.quietWhenAbsent && d == Damage::Missing)) {
                EXPECT_NE(first.find(f.named), std::string::npos) << first;
            }
            EXPECT_LE(naming, 5) << ::testing::PrintToString(o.errors);
            bool loads = d == Damage::WrongShape && f.wrongShapeLoads;
            if (f.need == Need::ToLoad) {
                EXPECT_FALSE(o.home);
                EXPECT_TRUE(o.stopped);
                EXPECT_EQ(o.exitCode, 1);
            } else if (f.need == Need::ToStart && !loads) {
                EXPECT_TRUE(o.stopped);
                EXPECT_FALSE(o.battle);
                EXPECT_EQ(o.exitCode, 1) << "a game that cannot start says so in its exit code";
            } else {
                EXPECT_TRUE(o.home);
                EXPECT_TRUE(o.battle) << "the game did not play on with the sound files";
            }
        }
    }
}

}  // namespace
