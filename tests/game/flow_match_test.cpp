// Whole matches on the real scene with physics and scripted pointer input: won by pushing
// the enemies into the walls, lost by steering into a wall, and lost, revived and won.
#include <gtest/gtest.h>

#include <cmath>

#include "game/battle/input_manager.h"
#include "game/data/data_infos.h"
#include "game/data/money_data_change.h"
#include "game/data/player_data.h"
#include "game/ui/battle_ui.h"
#include "game/ui/failed_ui.h"
#include "game/ui/success_ui.h"
#include "tests/game/flow_game.h"

namespace {

using flowtest::FlowGame;
using flowtest::InBattle;
using game::DataInfos;
using game::GameMainUI;

bool Won() {
    return GameMainUI::gcom_successui && GameMainUI::gcom_successui->isShowing();
}

bool Lost() {
    return GameMainUI::gcom_failedui && GameMainUI::gcom_failedui->isShowing();
}

class Match {
public:
    explicit Match(FlowGame& game) : game_(game) {}

    // Start pressed; true once the camera has landed and steering is on.
    bool Start() {
        game_.Click(game_.home(), "btn_game");
        return game_.RunUntil(InBattle, 30);
    }

    // Holds a drag from the middle of the screen towards world direction (x, z).
    void Drag(float x, float z) {
        uint64_t f = game_.engine.time().frameCount;
        game_.engine.script().Press(f, centre_);
        game_.engine.script().Move(f + 1, centre_ + eng::Vec2{x, z} * 200.f);
        held_ = true;
    }
    void Release() {
        if (!held_) return;
        game_.engine.script().Release(game_.engine.time().frameCount, centre_);
        held_ = false;
        game_.Frames(2);
    }

    // Puts `enemy` 0.8 from the player's top towards the nearest wall along x and steers into
    // it: the hit sends it into the wall. True once it has died.
    bool PushIntoWall(eng::Obj enemy) {
        eng::Vec3 p = game_.main().player->transform().position();
        float side = p.x > 0 ? -1.f : 1.f;  // away from the nearer wall for the player
        enemy->transform().SetPosition({p.x + side * 0.8f, p.y, p.z});
        int before = game_.main().enemy_total_number;
        Drag(side, 0);
        bool died = game_.RunUntil([&] { return game_.main().enemy_total_number < before; }, 5);
        Release();
        return died;
    }

    // Steers straight at the wall on +x until the defeat window shows.
    bool SteerIntoWall() {
        Drag(1, 0);
        bool lost = game_.RunUntil(Lost, 10);
        Release();
        return lost;
    }

private:
    FlowGame& game_;
    eng::Vec2 centre_{540, 960};
    bool held_ = false;
};

// The player's top hits with the impact skill's force, so one hit carries an enemy to the wall.
void TakeImpactSkill(FlowGame& game) {
    game.main().isSkill_zjl = true;
}

TEST(FlowMatch, WonByPushingBothEnemiesIntoWalls) {
    FlowGame game(21);
    TakeImpactSkill(game);
    Match match(game);
    ASSERT_TRUE(match.Start());
    GameMainUI& main = game.main();
    ASSERT_EQ(main.enemy_list.size(), 2u);

    ASSERT_TRUE(match.PushIntoWall(main.enemy_list[0]));
    EXPECT_EQ(main.fire_enemy_number, 1);
    EXPECT_FALSE(Won());

    ASSERT_TRUE(match.PushIntoWall(main.enemy_list[1]));
    const double death = game.now();
    EXPECT_EQ(main.enemy_total_number, 0);
    EXPECT_EQ(main.fire_enemy_number, 2);
    EXPECT_FALSE(InBattle());
    EXPECT_FALSE(Won());
    ASSERT_TRUE(game.RunUntil(Won, 2));
    EXPECT_NEAR(game.now() - death, 0.4, 0.1);
    EXPECT_FALSE(GameMainUI::gcom_battleui->isShowing());

    int gold = game::MoneyDataChange::OnGetTotalGold(game.prefs());
    game.Click(GameMainUI::gcom_successui->contentPane(), "btn_jixu");
    int paid = game::MoneyDataChange::OnGetTotalGold(game.prefs()) - gold;
    EXPECT_GE(paid, 2 * 50);
    EXPECT_LE(paid, 2 * 150);
    EXPECT_EQ(game.prefs().GetInt(DataInfos::Player_level), 2);
    EXPECT_EQ(game.prefs().GetInt(DataInfos::Player_Fail_number), 0);
    EXPECT_TRUE(main.enemy_list.empty());
    EXPECT_TRUE(game.home()->visible());
}

TEST(FlowMatch, LostBySteeringIntoAWallThenHomeCountsOneDefeat) {
    FlowGame game(22);
    Match match(game);
    ASSERT_TRUE(match.Start());
    ASSERT_TRUE(match.SteerIntoWall());
    EXPECT_FALSE(InBattle());
    EXPECT_FALSE(GameMainUI::gcom_battleui->isShowing());

    game.Seconds(1);  // further wall contacts while the window is up store nothing
    EXPECT_EQ(game.prefs().GetInt(DataInfos::Player_Fail_number), 0);
    game.Click(GameMainUI::gcom_failedui->contentPane(), "btn_exit");
    game.Seconds(2);
    EXPECT_EQ(game.prefs().GetInt(DataInfos::Player_Fail_number), 1);
    EXPECT_EQ(game.prefs().GetInt(DataInfos::Player_level), 1);
    EXPECT_FALSE(Lost());
    EXPECT_TRUE(game.main().enemy_list.empty());
    EXPECT_TRUE(game.main().btn_game->visible());
    EXPECT_EQ(game.engine.world().FindAllWithTag("enemy").size(), 0u);
}

TEST(FlowMatch, LostRevivedWithAVideoThenWon) {
    FlowGame game(23);
    TakeImpactSkill(game);
    Match match(game);
    ASSERT_TRUE(match.Start());
    GameMainUI& main = game.main();
    ASSERT_TRUE(match.PushIntoWall(main.enemy_list[0]));
    ASSERT_TRUE(match.SteerIntoWall());

    game.Click(GameMainUI::gcom_failedui->contentPane(), "btn_ads");
    ASSERT_TRUE(game.RunUntil(InBattle, 2));
    EXPECT_FALSE(Lost());
    EXPECT_TRUE(GameMainUI::gcom_battleui->isShowing());
    EXPECT_EQ(main.fire_enemy_number, 1);  // the match goes on
    EXPECT_EQ(main.enemy_total_number, 1);
    EXPECT_FLOAT_EQ(main.player->transform().localScale().x, 3);  // the home build
    EXPECT_TRUE(main.isSkill_zjl);

    game.Seconds(1);  // the new top has landed
    ASSERT_TRUE(match.PushIntoWall(main.enemy_list[1]));
    ASSERT_TRUE(game.RunUntil(Won, 2));
    game.Click(GameMainUI::gcom_successui->contentPane(), "btn_jixu");
    EXPECT_EQ(game.prefs().GetInt(DataInfos::Player_level), 2);
    EXPECT_EQ(game.prefs().GetInt(DataInfos::Player_Fail_number), 0);
    EXPECT_EQ(game::MoneyDataChange::OnGetTotalReward(game.prefs()), 2)
        << "two kills, each counted once";
}

}  // namespace
