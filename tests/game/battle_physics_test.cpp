// The rules driven by real contacts from the physics world rather than direct calls.
#include "battle_fixture.h"
#include "engine/prefs/prefs.h"

namespace {

using battle_test::BattleFixture;
using eng::Vec3;

// Every test starts with the battle on and both force settings stored, before it makes an enemy.
class BattlePhysics : public BattleFixture {
protected:
    BattlePhysics() {
        input_->isBattle = true;
        engine_.prefs().SetFloat("player_enemy_li", 3.12f);
        engine_.prefs().SetFloat("enemy_player_li", 2.6f);
    }
    void Wall(Vec3 at) {
        eng::Obj wall = MakeThing("wall", "weiqiang", at);
        // The wall is thin along x, the axis the tops travel on, and long in z, so a slightly
        // deflected top still meets it.
        wall->AddComponent<eng::BoxCollider>()->size = {0.5f, 2, 10};
    }
};

TEST_F(BattlePhysics, ATopDrivenIntoAWallDiesOnceAndIsGoneATenthLater) {
    Wall({3, 0, 0});
    game::MoveEnemy* e = MakeEnemy("e", {1, 0, 0});
    Frames(1);
    e->gameObject().GetComponent<eng::Rigidbody>()->SetVelocity({6, 0, 0});
    bool died = false;
    // Stepping one frame at a time stops at the frame of death, so the 0.15 s wait below is
    // counted from there.
    for (int i = 0; i < 60 && !died; ++i) {
        Frames(1);
        died = e->dead();
    }
    ASSERT_TRUE(died);
    EXPECT_EQ(main_->enemy_total_number, 4);
    EXPECT_FALSE(e->gameObject().GetComponent<eng::SphereCollider>()->enabled());
    Seconds(0.15f);
    EXPECT_FALSE(e->gameObject().activeSelf());
    // The same total as before the wait shows that the death was counted once.
    EXPECT_EQ(main_->enemy_total_number, 4);
}

TEST_F(BattlePhysics, ThePlayersTopKnocksAnEnemyAwayAndTakesTheCredit) {
    game::MoveEnemy* e = MakeEnemy("e", {1, 0, 0});
    Frames(1);
    e->gameObject().GetComponent<eng::Rigidbody>()->SetVelocity({-4, 0, 0});
    for (int i = 0; i < 60 && !e->touchedLastByPlayer(); ++i) Frames(1);
    ASSERT_TRUE(e->touchedLastByPlayer());
    Frames(2);
    EXPECT_GT(Velocity(e->object()).x, 1);  // thrown back the way it came
    EXPECT_LT(Velocity(player_).x, -1);     // and the player's top recoils
    EXPECT_FALSE(e->isMove);

    // The wall goes up in the path of the thrown enemy, on its +x side, so the death follows the
    // player's hit and the kill is credited to the player.
    Wall({e->transform().position().x + 1.5f, 0, 0});
    for (int i = 0; i < 120 && !e->dead(); ++i) Frames(1);
    ASSERT_TRUE(e->dead());
    EXPECT_EQ(main_->fire_enemy_number, 1);
}

}  // namespace
