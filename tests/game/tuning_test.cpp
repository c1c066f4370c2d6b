// Force and match tuning panels: what each button writes to the saved settings.
#include <gtest/gtest.h>

#include <utility>

#include "engine/drivers/null/null_drivers.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/tuning/test.h"
#include "game/tuning/test_apply.h"
#include "game/tuning/test_apply_scene_player.h"
#include "harness/game_harness.h"
#include "uikit/root.h"

namespace {

using game::TestApply;
using game::TestApplyScenePlayer;

// Drives the two tuning panels through their buttons and text fields, and the scene switcher
// through a key and a direct call, then reads back what changed. The panel tests share a fixture
// that owns an engine without real devices; Make puts a panel into its world and runs the frame
// that starts it. Settings that a panel should find must therefore be written before Make. Saved
// settings belong to the engine, so they last through one test and start afresh in the next. The
// switcher test builds a full game harness instead, because it needs scenes and the UI root.
class TuningTest : public ::testing::Test {
protected:
    TuningTest() : engine_(eng::EngineConfig{}, eng::MakeNullDrivers(false)) {}
    template <class T>
    T* Make() {
        // The world holds the panel and the caller gets a plain pointer, good until the object is
        // destroyed or the fixture ends.
        T* panel = engine_.world().CreateObject("panel")->AddComponent<T>();
        engine_.Frame(1.0f / 60);  // starts it
        return panel;
    }
    eng::Prefs& prefs() { return engine_.prefs(); }
    eng::Engine engine_;
};

TEST_F(TuningTest, ForcePanelWritesMissingDefaultsAndStepsAtOnce) {
    // One of the two keys is set before the panel starts, so the start has one default to write
    // and one value to leave alone.
    prefs().SetFloat("enemy_player_li", 2.6f);
    TestApply* p = Make<TestApply>();
    EXPECT_EQ(TestApply::Instance, p);
    EXPECT_FLOAT_EQ(prefs().GetFloat("player_enemy_li"), 3.12f);
    EXPECT_FLOAT_EQ(prefs().GetFloat("enemy_player_li"), 2.6f) << "present keys are kept";
    EXPECT_FALSE(p->peizhi_UI.activeSelf());
    // The texts cross the key names: txt_diren shows player_enemy_li and txt_player shows
    // enemy_player_li.
    EXPECT_EQ(p->txt_diren.text, "3.12");
    EXPECT_EQ(p->txt_player.text, "2.6");

    p->btn_peizhi.Click();
    EXPECT_TRUE(p->peizhi_UI.activeSelf());
    p->txt_player.text = "unsaved";
    p->btn_d_add.Click();  // writes without apply and overwrites both texts
    EXPECT_FLOAT_EQ(prefs().GetFloat("player_enemy_li"), 3.13f);
    EXPECT_EQ(p->txt_diren.text, "3.13");
    EXPECT_EQ(p->txt_player.text, "2.6");
    // Steps are 0.01 either way: 3.12 became 3.13 above, and 2.6 becomes 2.59 here.
    p->btn_p_jian.Click();
    EXPECT_FLOAT_EQ(prefs().GetFloat("enemy_player_li"), 2.59f);

    p->btn_close.Click();
    EXPECT_FALSE(p->peizhi_UI.activeSelf()) << "close closes the sheet";
    p->btn_peizhi.Click();
    p->btn_reset.Click();
    EXPECT_FLOAT_EQ(prefs().GetFloat("player_enemy_li"), 3.12f);
    // Reset goes to the panel's own default of 2.1, not to the 2.6 that was saved when the panel
    // started.
    EXPECT_FLOAT_EQ(prefs().GetFloat("enemy_player_li"), 2.1f);
    EXPECT_EQ(p->txt_player.text, "2.1");
}

// The fields are taken in order and each is saved before the next is read. With "4.5" and "1,25"
// the first value is stored, the second keeps 2.1 and the sheet stays open with a status. With
// "abc" first, the valid 1.25 after it is not stored either.
TEST_F(TuningTest, ApplyStopsAtTheFirstInputThatIsNotANumber) {
    struct Case {
        const char *first, *second;
        float wantImpact, wantRecoil;
        bool closed;
    } cases[] = {
        {"4.5", "1.25", 4.5f, 1.25f, true},
        {" +4 ", "-1", 4.0f, -1.0f, true},  // typed values are stored as typed
        {"abc", "1.25", 3.12f, 2.1f, false},
        {"4.5", "1,25", 4.5f, 2.1f, false},
        {"", "1", 3.12f, 2.1f, false},
    };
    for (const Case& c : cases) {
        // The cases share one engine, so both keys are put back before each panel is made;
        // otherwise a value from the previous case could pass for an untouched one.
        prefs().SetFloat("player_enemy_li", 3.12f);
        prefs().SetFloat("enemy_player_li", 2.1f);
        TestApply* p = Make<TestApply>();
        p->btn_peizhi.Click();
        p->txt_diren.text = c.first;
        p->txt_player.text = c.second;
        p->btn_apply.Click();
        SCOPED_TRACE(std::string(c.first) + " / " + c.second);
        EXPECT_FLOAT_EQ(prefs().GetFloat("player_enemy_li"), c.wantImpact);
        EXPECT_FLOAT_EQ(prefs().GetFloat("enemy_player_li"), c.wantRecoil);
        EXPECT_EQ(p->peizhi_UI.activeSelf(), !c.closed);
        // An empty status goes with a closed sheet, and a message with one left open.
        EXPECT_EQ(p->status().empty(), c.closed) << p->status();
        // Removes this panel before the next case makes its own in the same world.
        engine_.world().Destroy(p->object());
    }
}

TEST_F(TuningTest, MatchPanelFloorsSizeAndApplyAfterResetKeepsTheResetValues) {
    TestApplyScenePlayer* p = Make<TestApplyScenePlayer>();
    EXPECT_FALSE(prefs().HasKey("enemy_number")) << "this panel writes no defaults";
    // With no key saved the fields show 0, and the first steps below count from there.
    EXPECT_EQ(p->txt_diren.text, "0");
    EXPECT_EQ(p->txt_player.text, "0");
    p->btn_p_add.Click();  // 0 + 0.1 is floored to 2
    EXPECT_FLOAT_EQ(prefs().GetFloat("scene_size"), 2);
    p->btn_p_add.Click();
    EXPECT_FLOAT_EQ(prefs().GetFloat("scene_size"), 2.1f);
    // One step is a whole enemy, so 0 becomes -1; the floor of 2 holds for the scene size alone.
    p->btn_d_jian.Click();
    EXPECT_EQ(prefs().GetInt("enemy_number"), -1) << "no limit on the enemy number";

    p->btn_reset.Click();
    EXPECT_EQ(prefs().GetInt("enemy_number"), 1);
    EXPECT_EQ(p->txt_diren.text, "1") << "reset shows what it wrote";
    EXPECT_EQ(p->txt_player.text, "2");
    // Apply reads the text fields, so this works only because reset has refreshed them to 1 and 2.
    // Had they kept the stepped values, apply would save -1 and 2.1 again.
    p->btn_peizhi.Click();
    p->btn_apply.Click();
    EXPECT_EQ(prefs().GetInt("enemy_number"), 1) << "apply must not write the old texts back";
    EXPECT_FLOAT_EQ(prefs().GetFloat("scene_size"), 2);
    EXPECT_TRUE(p->isApply);
    EXPECT_FALSE(p->peizhi_UI.activeSelf());

    p->btn_peizhi.Click();
    p->btn_close.Click();
    EXPECT_FALSE(p->peizhi_UI.activeSelf());
}

// The enemy number must be whole, so "2.5" stops apply before the valid size "3" is stored. As
// this panel writes no defaults, a missing key proves that nothing was saved.
TEST_F(TuningTest, MatchPanelRefusesAFractionalEnemyNumber) {
    TestApplyScenePlayer* p = Make<TestApplyScenePlayer>();
    p->btn_peizhi.Click();
    p->txt_diren.text = "2.5";
    p->txt_player.text = "3";
    p->btn_apply.Click();
    EXPECT_FALSE(prefs().HasKey("enemy_number"));
    EXPECT_FALSE(prefs().HasKey("scene_size"));
    EXPECT_FALSE(p->isApply);
    EXPECT_TRUE(p->peizhi_UI.activeSelf());
    EXPECT_NE(p->status().find("enemy number"), std::string::npos);
}

// The scene switcher is a developer tool: K and OnOpen act only in developer mode, and then
// OnOpen disposes every child of the root (five here, so a walk that skips every other one
// leaves some behind).
TEST(TuningSceneSwitch, KAndOpenActOnlyInDeveloperModeAndDisposeEveryChild) {
    for (bool developer : {true, false}) {
        SCOPED_TRACE(developer ? "developer mode" : "player's run");
        testkit::GameOptions options;
        // Takes the engine's own default seed in place of the harness's.
        options.seed = eng::EngineConfig{}.seed;
        options.developerMode = developer;
        options.start = false;  // no scene: the switcher works on whatever the root holds
        testkit::GameHarness harness(std::move(options));
        eng::Engine& engine = harness.engine;
        // The root is reached through a global accessor, so it is fetched after the harness has
        // been built.
        ui::GRoot* root = ui::GRoot::inst();
        // Tops the root up to five children and adds none if they are there. A forward walk by
        // index over a shrinking list would take the first, third and fifth and leave two.
        auto fill = [&] {
            while (root->numChildren() < 5) root->AddChild(ui::New<ui::GComponent>());
        };
        fill();
        auto* test = engine.world().CreateObject("Test")->AddComponent<game::Test>();
        engine.script().Key(1, "k");  // the name the platform layer gives the K key
        engine.Frame(1.0f / 60);
        // The children are still there after the first frame; the effect of K is checked after two
        // more.
        EXPECT_EQ(root->numChildren(), 5);
        engine.Frame(1.0f / 60);
        engine.Frame(1.0f / 60);
        EXPECT_EQ(root->numChildren(), developer ? 0 : 5);

        // In developer mode K has emptied the root, so it is filled again to give OnOpen something
        // to dispose.
        fill();
        test->OnOpen();
        // Checked without running a frame: OnOpen disposes the children during the call, while the
        // scene change is looked for after the next frame.
        EXPECT_EQ(root->numChildren(), developer ? 0 : 5);
        engine.Frame(1.0f / 60);
        EXPECT_EQ(engine.scenes().activeScene() == "AR", developer);
    }
}

}  // namespace
