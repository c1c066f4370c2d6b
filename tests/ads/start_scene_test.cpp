// The start scene: its facade survives the change to the game scene, writes the two tuning
// defaults only when they are absent, and loads scene 1 on the next frame, not the first.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "ads_test_env.h"
#include "engine/prefs/prefs.h"
#include "game/ads/ads_manager.h"
#include "game/registry.h"

namespace {

namespace fs = std::filesystem;

// Runs the start scene against a small asset folder made for the test: the real Start.json and a
// Game.json that holds a single marker object. SetUp builds the folder, then the engine on it,
// then registers the ads components and the build list, all of which must be in place before a
// scene or an AdsManager is made. The tests then step single frames and watch the active scene,
// the prefs and which objects are still alive.
class StartScene : public adstest::AdsTest {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tuoluo_ads_start_" + std::to_string(::getpid()));
        fs::create_directories(dir / "Scenes");
        fs::copy_file(fs::path(TUOLUO_SOURCE_DIR) / "assets/Scenes/Start.json",
                      dir / "Scenes/Start.json", fs::copy_options::overwrite_existing);
        std::ofstream(dir / "Scenes/Game.json") << R"({"objects":[{"name":"GameMarker"}]})";
        // Takes the place of the base SetUp, whose engine would have no asset folder.
        MakeEngine(true, dir.string());
        game::RegisterAdsComponents(engine->registry());
        engine->scenes().SetBuildList({"Start", "Game"});
    }
    void TearDown() override {
        // The engine is shut down before the folder it was given is deleted.
        AdsTest::TearDown();
        fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_F(StartScene, WritesTuningDefaultsOnlyWhenAbsentAndLoadsTheGameSceneOneFrameLater) {
    struct Case {
        const char* name;
        std::optional<int> enemies;
        std::optional<float> size;
        int wantEnemies;
        float wantSize;
    };
    // The stored 0 in the last case tells absent from zero: it must stay 0, while the missing size
    // becomes 2.0. That case also follows one that stored 3.5, so it relies on a new engine
    // starting with empty prefs.
    const Case cases[] = {
        {"first run", std::nullopt, std::nullopt, 1, 2.0f},
        {"both stored", 4, 3.5f, 4, 3.5f},
        {"only one stored", 0, std::nullopt, 0, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeEngine(true, dir.string());
        game::RegisterAdsComponents(engine->registry());
        engine->scenes().SetBuildList({"Start", "Game"});
        eng::Prefs& prefs = engine->prefs();
        if (c.enemies) prefs.SetInt("enemy_number", *c.enemies);
        if (c.size) prefs.SetFloat("scene_size", *c.size);

        ASSERT_TRUE(engine->scenes().LoadSceneNow("Start"));
        ASSERT_NE(game::AdsManager::Instance, nullptr);
        EXPECT_EQ(prefs.GetInt("enemy_number"), c.wantEnemies);
        EXPECT_FLOAT_EQ(prefs.GetFloat("scene_size"), c.wantSize);

        // After one frame the start scene is still active, and the second frame brings in the game
        // scene.
        Frames(1);
        EXPECT_EQ(engine->scenes().activeScene(), "Start");
        Frames(1);
        EXPECT_EQ(engine->scenes().activeScene(), "Game");
        EXPECT_TRUE(engine->world().FindByName("GameMarker"));
        // The manager's object comes from the old scene and is still found next to the new scene's
        // marker.
        EXPECT_TRUE(engine->world().FindByName("AdsManager"));
        EXPECT_NE(game::AdsManager::Instance, nullptr);
        // Two more frames would show a second load if the surviving manager asked for the scene
        // again.
        Frames(2);
        EXPECT_EQ(engine->scenes().activeScene(), "Game");  // loaded once
    }
}

TEST_F(StartScene, SceneChangeWaitsForALaterFrameEvenWhenStartedMidFrame) {
    // A plain object that should go away with the scene change. The handle turns false once its
    // object is gone.
    eng::Obj holder = engine->world().CreateObject("Spawner");
    bool created = false;
    engine->AddUpdateHook(0, [&] {
        // The hook runs on each frame, so the flag keeps it from making a second manager.
        if (created) return;
        created = true;
        engine->world().CreateObject("AdsManager")->AddComponent<game::AdsManager>();
    });
    Frames(1);
    ASSERT_TRUE(created);
    EXPECT_NE(engine->scenes().activeScene(), "Game");
    Frames(1);
    EXPECT_EQ(engine->scenes().activeScene(), "Game");
    EXPECT_FALSE(holder);  // not marked to survive
}

}  // namespace
