// Which enemy tops the autoplay bot goes after.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/physics/collider.h"
#include "game/autoplay/autoplay.h"
#include "game/battle/input_manager.h"
#include "game/battle/move_enemy.h"
#include "game/ui/success_ui.h"
#include "tests/game/flow_game.h"

namespace {

using flowtest::FlowGame;

TEST(FlowAutoplayTargets, ATopCountedOutButStillFallingIsNotChased) {
    FlowGame game(23);
    std::ostringstream out;
    game::Autoplay bot(game.engine, 1, out);
    auto battling = [] {
        auto* input = game::InputManager::GetInstance();
        return input && input->isBattle;
    };
    auto step = [&] {
        bot.Step();
        game.Frames(1);
    };
    for (int i = 0; i < 60 * 30 && !battling(); ++i) step();
    ASSERT_TRUE(battling());
    game::GameMainUI& main = game.main();
    ASSERT_EQ(main.enemy_list.size(), 2u);

    // As a spring pad leaves a top whose hide a later contact cancelled: counted, no collider,
    // falling through the floor. Right under the player's top it is the nearest in the plane.
    eng::Obj ghost = main.enemy_list.front();
    ghost->GetComponent<eng::SphereCollider>()->SetEnabled(false);
    ghost->GetComponent<game::MoveEnemy>()->CheckEnemyNumber();
    ghost->transform().SetPosition(main.player->transform().position() + eng::Vec3{0, -0.5f, 0});

    auto won = [] {
        return game::GameMainUI::gcom_successui && game::GameMainUI::gcom_successui->isShowing();
    };
    for (int i = 0; i < 60 * 60 && !won(); ++i) step();
    EXPECT_TRUE(won()) << "the bot did not go after the top still in play";
    EXPECT_TRUE(ghost->activeInHierarchy());
}

}  // namespace
