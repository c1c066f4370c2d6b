// The real game on a screen that changes shape while it runs (a window dragged bigger, a phone
// turned, a notch reported late): the home screen and the battle HUD follow at the next frame,
// the start button still starts a match where the player sees it, and comes back there.
#include <gtest/gtest.h>

#include "engine/drivers/null/null_platform.h"
#include "game/battle/input_manager.h"
#include "game/ui/battle_ui.h"
#include "game/ui/failed_ui.h"
#include "tests/game/flow_game.h"
#include "uikit/root.h"

namespace {

using flowtest::FlowGame;

// The gap between an object and the safe area's edges: left, top, right, bottom.
struct Gaps {
    float l, t, r, b;
};
Gaps GapsOf(ui::GObject* o) {
    ui::GRoot* root = ui::GRoot::inst();
    ui::Insets in = root->safeInsets();
    ui::Vec2 a = o->LocalToGlobal({0, 0}), z = o->LocalToGlobal({o->width(), o->height()});
    return {a.x - in.left, a.y - in.top, root->width() - in.right - z.x,
            root->height() - in.bottom - z.y};
}

TEST(FlowScreenShape, HomeAndBattleFollowTheScreenAsItChanges) {
    FlowGame game;
    ASSERT_TRUE(game.loaded);
    auto& platform = static_cast<eng::NullPlatform&>(game.engine.platform());
    ui::GObject* start = game::FindButton(game.home(), "btn_game");
    ui::GObject* gold = game::FindText(game.home(), "txt_gold");
    const Gaps startAtDesign = GapsOf(start), goldAtDesign = GapsOf(gold);
    // A screen wider than tall shows the landscape arrangement, with margins of its own.
    platform.Resize(1920, 1080);
    game.Frames(1);
    const Gaps startTurned = GapsOf(start), goldTurned = GapsOf(gold);

    struct Shape {
        int w, h;
        eng::EdgeInsets safe;
    };
    for (Shape s : {Shape{1080, 2340, {132, 0, 102, 0}}, Shape{1536, 2048, {}},
                    Shape{1280, 720, {}}, Shape{1080, 1920, {}}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        platform.Resize(s.w, s.h);
        platform.SetSafeAreaInsets(s.safe);
        game.Frames(1);
        Gaps g = GapsOf(start), gg = GapsOf(gold);
        const bool turned = s.w > s.h;
        const Gaps& startWant = turned ? startTurned : startAtDesign;
        const Gaps& goldWant = turned ? goldTurned : goldAtDesign;
        EXPECT_NEAR(g.b, startWant.b, 0.6) << "the start button keeps to the bottom";
        EXPECT_NEAR(g.l - g.r, 0, 0.6) << "in the middle";
        EXPECT_NEAR(gg.r, goldWant.r, 0.6) << "gold keeps to the right";
        EXPECT_NEAR(gg.t, goldWant.t, 0.6) << "and to the top";
    }

    // On a tall notched phone, a tap where the start button is drawn starts the match.
    platform.Resize(1080, 2520);
    platform.SetSafeAreaInsets({150, 0, 90, 0});
    game.Frames(1);
    ui::GRoot* root = ui::GRoot::inst();
    ui::Vec2 c = start->LocalToGlobal({start->width() / 2, start->height() / 2});
    eng::Vec2 px{c.x * root->contentScaleFactor(), 2520 - c.y * root->contentScaleFactor()};
    uint64_t f = game.engine.time().frameCount;
    game.engine.script().Press(f, px);
    game.engine.script().Release(f + 1, px);
    ASSERT_TRUE(game.RunUntil(
        [] {
            auto* input = game::InputManager::GetInstance();
            return input && input->isBattle;
        },
        30));

    // The HUD window came up on this screen, and follows a turn to landscape.
    ASSERT_TRUE(game::GameMainUI::gcom_battleui);
    EXPECT_TRUE(game::GameMainUI::gcom_battleui->isShowing());
    ui::GComponent* hud = game::GameMainUI::gcom_battleui->contentPane();
    for (Shape s : {Shape{1080, 2520, {150, 0, 90, 0}}, Shape{2520, 1080, {0, 150, 60, 150}}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        platform.Resize(s.w, s.h);
        platform.SetSafeAreaInsets(s.safe);
        game.Frames(1);
        Gaps enemies = GapsOf(hud->GetChild("txt_duishou")),
             kills = GapsOf(hud->GetChild("txt_jisha"));
        EXPECT_NEAR(enemies.l, 36, 0.6);
        EXPECT_NEAR(enemies.t, 60, 0.6);
        EXPECT_NEAR(kills.r, 36, 0.6);
        EXPECT_NEAR(kills.t, 60, 0.6);
    }

    // Home again from the defeat window, still turned: the start button slides back to where
    // the landscape arrangement has it, not to its upright place (below this screen).
    game::FailedUI* lose = game::GameMainUI::EnsureFailedUI();
    lose->Show();
    game.Click(lose->contentPane(), "btn_exit");
    game.Seconds(1.5);
    EXPECT_TRUE(start->visible());
    Gaps back = GapsOf(start);
    EXPECT_NEAR(back.b, startTurned.b, 0.6) << "the start button keeps to the bottom";
    EXPECT_NEAR(back.l - back.r, 0, 0.6) << "in the middle";
}

}  // namespace
