// Name bars in battle, seen through the battle camera on a 540 x 960 window: upright, facing
// the camera whatever the hits did to their tops' spin, and large enough to read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/projection.h"
#include "engine/render/renderer.h"
#include "game/battle/input_manager.h"
#include "game/data/data_infos.h"
#include "tests/game/flow_game.h"
#include "uikit/root.h"
#include "uikit/world_panel.h"

namespace {

using flowtest::FlowGame;
using game::GameMainUI;

constexpr int kWidth = 540, kHeight = 960;

TEST(FlowHeadBar, NameBarsFaceTheBattleCameraAfterHitsAndReadAtTwelvePixels) {
    FlowGame game(
        7,
        [](eng::Prefs& p) {
            p.SetInt(game::DataInfos::Player_level, 9);
            p.SetString(game::DataInfos::Player_Name, "陀螺王");  // a new player's bar is empty
        },
        eng::MakeNullDrivers(true, kWidth, kHeight));
    ASSERT_TRUE(game.loaded);
    game.Click(game.home(), "btn_game");
    ASSERT_TRUE(game.RunUntil(
        [] {
            auto* input = game::InputManager::GetInstance();
            return input && input->isBattle;
        },
        30));
    ASSERT_EQ(game.main().enemy_list.size(), 5u);

    // Hits spin a top about its vertical axis; give each a different turn.
    float yaw = 37;
    for (const eng::Obj& enemy : game.main().enemy_list) {
        enemy->transform().SetRotation(eng::Quat::Euler(0, yaw, 0));
        yaw += 71;
    }
    game.Frames(1);

    eng::Camera* cam = game.engine.renderer().mainCamera();
    ASSERT_NE(cam, nullptr);
    const eng::ScreenProjector projector(cam->view(), kWidth, kHeight);
    int bars = 0;
    for (ui::WorldPanel* panel : game.engine.world().FindActive<ui::WorldPanel>()) {
        ui::GComponent* bar = panel->ui();
        ASSERT_NE(bar, nullptr);
        eng::Mat4 m = panel->PanelToWorld();
        eng::Vec3 o = projector.Project(m.MultiplyPoint({0, 0, 0}));
        eng::Vec3 right = projector.Project(m.MultiplyPoint({bar->width(), 0, 0}));
        eng::Vec3 down = projector.Project(m.MultiplyPoint({0, bar->height(), 0}));
        SCOPED_TRACE(panel->gameObject().transform().parent()->name());
        // Reads left to right, level, and top above bottom (screen y goes up).
        EXPECT_GT(right.x - o.x, 0.9f * std::hypot(right.x - o.x, right.y - o.y));
        EXPECT_LT(down.y, o.y);
        ++bars;
    }
    EXPECT_EQ(bars, 6);  // five enemies and the player

    // The names as drawn, one bar at a time, without the screen UI over them.
    ui::GRoot::inst()->SetVisible(false);
    std::vector<ui::WorldPanel*> panels = game.engine.world().FindActive<ui::WorldPanel>();
    for (ui::WorldPanel* shown : panels) {
        for (ui::WorldPanel* p : panels) p->SetEnabled(p == shown);
        SCOPED_TRACE(shown->gameObject().transform().parent()->name());
        const eng::DrawList2D& list = game.stage.Draw();
        int glyphs = 0;
        float tallest = 0;
        for (const auto& cmd : list.commands) {
            if (cmd.texture == 0) continue;
            for (uint32_t i = cmd.indexOffset; i + 5 < cmd.indexOffset + cmd.indexCount; i += 6) {
                float y0 = 1e9f, y1 = -1e9f;
                for (uint32_t k = i; k < i + 6; ++k) {
                    const eng::Vertex2D& v = list.vertices[list.indices[k]];
                    y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
                }
                tallest = std::max(tallest, y1 - y0);
                ++glyphs;
            }
        }
        EXPECT_GT(glyphs, 0);
        // Chinese glyphs are about as tall as the font size: the name reads at 12 px or more.
        EXPECT_GE(tallest, 12.0f) << "the tallest glyph of the name, in pixels";
    }
}

// On the screen a bar's width runs level and its height keeps its share of the width: not
// squashed into a sliver by a camera looking along it.
void ExpectFlatOn(const eng::ScreenProjector& projector, ui::WorldPanel* panel) {
    ui::GComponent* bar = panel->ui();
    eng::Mat4 m = panel->PanelToWorld();
    eng::Vec3 o = projector.Project(m.MultiplyPoint({0, 0, 0}));
    eng::Vec3 right = projector.Project(m.MultiplyPoint({bar->width(), 0, 0}));
    eng::Vec3 down = projector.Project(m.MultiplyPoint({0, bar->height(), 0}));
    float w = std::hypot(right.x - o.x, right.y - o.y);
    float h = std::hypot(down.x - o.x, down.y - o.y);
    EXPECT_GT(right.x - o.x, 0.95f * w);
    EXPECT_LT(down.y, o.y);
    EXPECT_NEAR(h / w, bar->height() / bar->width(), 0.15f * bar->height() / bar->width());
}

TEST(FlowHeadBar, BarsFaceTheCameraThroughMatchmakingAndTheFlightIntoBattle) {
    FlowGame game(
        7, [](eng::Prefs& p) { p.SetString(game::DataInfos::Player_Name, "陀螺王"); },
        eng::MakeNullDrivers(true, kWidth, kHeight));
    ASSERT_TRUE(game.loaded);
    game.Click(game.home(), "btn_game");
    int checked = 0;
    for (int f = 0; f < 60 * 30 && !flowtest::InBattle(); f += 6) {
        game.Frames(6);
        eng::Camera* cam = game.engine.renderer().mainCamera();
        const eng::ScreenProjector projector(cam->view(), kWidth, kHeight);
        for (ui::WorldPanel* panel : game.engine.world().FindActive<ui::WorldPanel>()) {
            SCOPED_TRACE(f);
            ExpectFlatOn(projector, panel);
            ++checked;
        }
    }
    EXPECT_TRUE(flowtest::InBattle());
    EXPECT_GT(checked, 30);
}

TEST(FlowHeadBar, ThePlayersGrownBarLetsTheEnemyBehindItShowThrough) {
    FlowGame game(
        7, [](eng::Prefs& p) { p.SetString(game::DataInfos::Player_Name, "陀螺王"); },
        eng::MakeNullDrivers(true, kWidth, kHeight));
    ASSERT_TRUE(game.loaded);
    game.Click(game.home(), "btn_game");
    ASSERT_TRUE(game.RunUntil(flowtest::InBattle, 30));
    GameMainUI& main = game.main();
    main.player->transform().SetLocalScale({4, 4, 4});
    eng::Vec3 p = main.player->transform().position();
    for (const eng::Obj& enemy : main.enemy_list)
        enemy->transform().SetPosition(p + eng::Vec3{2, 0, -1});
    game.Frames(1);
    ui::WorldPanel* plate = main.PlayerNamePlate();
    ui::GComponent* bar = plate->ui();
    EXPECT_EQ(bar->alpha(), 1.f) << "nothing behind it yet";

    // Where the middle of the bar is seen, down on the floor: an enemy stands there.
    eng::Camera* cam = game.engine.renderer().mainCamera();
    eng::Vec3 eye = cam->transform().position();
    eng::Vec3 mid = plate->PanelToWorld().MultiplyPoint({bar->width() / 2, bar->height() / 2, 0});
    eng::Vec3 enemyAt = main.enemy_list[0]->transform().position();
    float t = (enemyAt.y - eye.y) / (mid.y - eye.y);
    eng::Vec3 floor = eye + (mid - eye) * t;
    main.enemy_list[0]->transform().SetPosition(floor);
    game.Frames(1);
    EXPECT_LT(bar->alpha(), 0.5f);

    main.enemy_list[0]->transform().SetPosition(p + eng::Vec3{-2, 0, -1});
    game.Frames(1);
    EXPECT_EQ(bar->alpha(), 1.f);
}

}  // namespace
