// How the player's top and the enemy tops are put together, and what a match start and the
// battle start leave behind: checked on the real scene.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/animator.h"
#include "engine/render/particle_system.h"
#include "game/data/data_infos.h"
#include "game/data/init_data.h"
#include "game/data/player_data.h"
#include "tests/game/flow_game.h"
#include "uikit/world_panel.h"

namespace {

using flowtest::FlowGame;
using game::DataInfos;
using game::GameMainUI;

// Compares each component within 1e-4 and prints the given text on a miss. The checks are
// non-fatal, so one wrong vector does not hide the results that follow it.
void ExpectVec(eng::Vec3 got, eng::Vec3 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

// Counts direct children, adding 0 or 1 for each name comparison. A lookup by name hands back a
// single child and would hide a second one left by a repeated build.
int ChildrenNamed(const eng::Obj& obj, const std::string& name) {
    int n = 0;
    for (const eng::Obj& child : obj->transform().children()) n += child->name() == name;
    return n;
}

// The callback puts the choice of top 3 into the prefs, and the name b3 and record 3 below follow
// from it. The two builds run with no frame between them, so the second has to replace a top that
// was made a moment ago.
TEST(FlowPlayerTop, TwoBuildsInARowLeaveOneCompleteTopWithTheChosenTopsForces) {
    FlowGame game(7, [](eng::Prefs& p) {
        p.SetInt("TuoLuoShopId_3", 1);
        p.SetInt(DataInfos::TuoLuoSelect, 3);
    });
    GameMainUI& main = game.main();
    main.OnPlayer();
    main.OnPlayer();
    // Read before a frame runs, so this is the position the build itself sets.
    ExpectVec(main.player->transform().localPosition(), {0, 1, -1.4f}, "home position");
    game.Frames(1);

    auto players = game.engine.world().FindAllWithTag("Player");
    // Fatal, because the list is indexed just below. A first top left in the world would make the
    // count 2.
    ASSERT_EQ(players.size(), 1u);
    eng::Obj top = main.player;
    EXPECT_EQ(players[0], top);
    EXPECT_EQ(top->name(), "b3");
    ExpectVec(top->transform().localScale(), {3, 3, 3}, "home scale");

    auto* body = top->GetComponent<eng::Rigidbody>();
    ASSERT_NE(body, nullptr);
    // The player's top is locked on all three axes; an enemy top leaves y free, as the matchmaking
    // test checks.
    EXPECT_TRUE(body->freezeRotationX && body->freezeRotationY && body->freezeRotationZ);
    auto* sphere = top->GetComponent<eng::SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    ExpectVec(sphere->center, {0, 0.1f, 0}, "collider centre");
    EXPECT_FLOAT_EQ(sphere->radius, 0.1f);

    EXPECT_EQ(ChildrenNamed(top, "HeadBar"), 1);
    EXPECT_EQ(ChildrenNamed(top, "wofang_tuowei"), 1);
    eng::Obj bar = top->transform().Find("HeadBar");
    ExpectVec(bar->transform().localPosition(), {0, 0.15f, 0}, "name bar");
    ExpectVec(bar->transform().localEulerAngles(), {0, 0, 0}, "name bar turn at home");
    auto* panel = bar->GetComponent<ui::WorldPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->displayScale.x, 0.0016f);
    eng::Obj trail = top->transform().Find("wofang_tuowei");
    ExpectVec(trail->transform().localPosition(), {0, 0.047f, 0}, "trail");
    ASSERT_TRUE(main.efffects);
    // The effect has to hang on the top that survived the second build, not on the one it
    // replaced.
    EXPECT_EQ(main.efffects->transform().parent(), top);

    const game::TuoLuoBase* record = game::InitData::FindTuoLuo(3);
    ASSERT_NE(record, nullptr);
    // The prefs must match the chosen record: PlayerForce under player_enemy_li and EnemyForce
    // under enemy_player_li.
    EXPECT_FLOAT_EQ(game.prefs().GetFloat("player_enemy_li"), record->PlayerForce);
    EXPECT_FLOAT_EQ(game.prefs().GetFloat("enemy_player_li"), record->EnemyForce);
}

// The scene has written both forces before any match (the top's build, the tuning panel), so
// a match start keeps them and only clears the bonuses.
TEST(FlowPlayerTop, ResetKeepsSavedForcesAndClearsTheBonuses) {
    FlowGame game;
    GameMainUI& main = game.main();
    game.prefs().SetFloat("player_enemy_li", 4.f);
    game.prefs().SetFloat("enemy_player_li", 1.f);
    // Both bonuses start away from zero, so the zeros checked below must come from the reset.
    main.player_attack = 1.5f;
    main.player_houzuili = 0.7f;
    main.OnResetData();
    EXPECT_FLOAT_EQ(game.prefs().GetFloat("player_enemy_li"), 4.f);
    EXPECT_FLOAT_EQ(game.prefs().GetFloat("enemy_player_li"), 1.f);
    EXPECT_EQ(main.player_attack, 0.f);
    EXPECT_EQ(main.player_houzuili, 0.f);
}

TEST(FlowMatchmaking, EnemyTopsAndTheBattleStart) {
    FlowGame game;
    GameMainUI& main = game.main();
    game.Click(game.home(), "btn_game");
    // Half a second plus two frames of slack: at this point the list must hold exactly one enemy
    // top.
    game.Seconds(0.5 + 2 * flowtest::kFrame);
    ASSERT_EQ(main.enemy_list.size(), 1u);
    eng::Obj enemy = main.enemy_list[0];
    EXPECT_EQ(enemy->tag(), "enemy");
    std::string model = enemy->name();
    // The length is settled first, because both characters are indexed next: a b and a digit from
    // 1 to 5.
    ASSERT_EQ(model.size(), 2u);
    EXPECT_TRUE(model[0] == 'b' && model[1] >= '1' && model[1] <= '5') << model;
    auto* body = enemy->GetComponent<eng::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->freezeRotationX && !body->freezeRotationY && body->freezeRotationZ);
    eng::Obj bar = enemy->transform().Find("HeadBar");
    ASSERT_TRUE(bar);
    ExpectVec(bar->transform().localPosition(), {0, 0.15f, 0}, "enemy name bar");
    // A turn of 100 degrees about x lies past 90, where the same rotation can also be written with
    // other Euler angles. The angle between the two rotations does not depend on which form is
    // read back.
    EXPECT_LT(eng::AngleBetween(bar->transform().localRotation(), eng::Quat::Euler(100, 0, 0)),
              0.01f);
    EXPECT_EQ(ChildrenNamed(enemy, "difang_tuowei"), 1);
    ExpectVec(enemy->transform().Find("difang_tuowei")->transform().localPosition(), {0, 0.047f, 0},
              "enemy trail");
    // The text must contain the colour tag. Adding 0u makes a temporary value, so the macro's
    // reference parameter does not bind to npos itself.
    EXPECT_NE(game::FindText(main.battle_panel.get(), "txt_jiaru")->text().find("[color=#CCFF00]"),
              0u + std::string::npos);

    // Battle start: the player's name bar turns to the camera above and rises a little.
    // The top stands upright at scale 1.5, so the world rise of 0.15 is 0.1 of its own units.
    eng::Obj playerBar = main.player->transform().Find("HeadBar");
    // Home going out of sight marks the battle start. The wait is fatal on failure, since the
    // checks below describe the state after it.
    ASSERT_TRUE(game.RunUntil([&] { return !game.home()->visible(); }, 10));
    EXPECT_LT(eng::AngleBetween(playerBar->transform().localRotation(), eng::Quat::Euler(90, 0, 0)),
              0.01f);
    // The bar stood at 0.15 and rises by 0.1 of the top's own units, which gives 0.25.
    ExpectVec(playerBar->transform().localPosition(), {0, 0.25f, 0}, "raised name bar");
    // The child's own flag is on although home itself is hidden, so the main part shows again as
    // soon as home does.
    EXPECT_TRUE(game::FindChild(game.home(), "main")->visible());
    EXPECT_FALSE(main.battle_panel->visible());
    EXPECT_EQ(game.HomeText("txt_name"), game.prefs().GetString(DataInfos::Player_Name));
}

// Every level-up in a match replays the whole effect, not only its first emitter.
TEST(FlowEffects, EachLevelUpReplaysEveryPartOfTheEffect) {
    FlowGame game;
    GameMainUI& main = game.main();
    game.engine.world().Destroy(main.efffects);  // the appearance effect has played out
    game.Frames(1);
    main.OnPlayerEffect(true);
    game.Seconds(3);  // the first level-up is over
    main.OnPlayerEffect(true);
    game.Frames(1);

    std::vector<eng::ParticleSystem*> emitters;
    main.efffects->GetComponentsInChildren(emitters);
    // With a single emitter this test could not tell a full replay from one that restarts just the
    // first part.
    ASSERT_GT(emitters.size(), 1u);
    for (eng::ParticleSystem* e : emitters) EXPECT_TRUE(e->isPlaying()) << e->gameObject().name();
    std::vector<eng::Animator*> moves;
    main.efffects->GetComponentsInChildren(moves);
    // One frame after the second call a restarted animator is still near the start of its state,
    // while one left running from the first call would be well past it.
    for (eng::Animator* a : moves) EXPECT_LT(a->stateTime(), 0.1f) << a->gameObject().name();
}

// The announcement's victory effect is one object reused at every third level.
TEST(FlowEffects, EachAnnouncementReplaysTheWholeVictoryEffect) {
    FlowGame game;
    GameMainUI& main = game.main();
    // Levels 3 and 6 are both multiples of three, so each of the two calls is due to show the
    // effect.
    main.playerDatas->player_level = 3;
    main.OnShowMax();
    game.Seconds(3);
    main.OnEnterGame();  // the effect goes off with the next match
    main.OnFailBackHome();
    main.playerDatas->player_level = 6;
    main.OnShowMax();
    game.Frames(1);

    eng::Obj effect = game.engine.world().FindByName("shengli");
    ASSERT_TRUE(effect);
    EXPECT_TRUE(effect->activeSelf());
    std::vector<eng::Animator*> moves;
    effect->GetComponentsInChildren(moves);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(moves.empty());
    for (eng::Animator* a : moves) EXPECT_LT(a->stateTime(), 0.1f) << a->gameObject().name();
}

// The total starts 100 below INT_MAX, so adding more than 100 would overflow an int. The result
// has to be held at INT_MAX, both in the prefs and on the home screen.
TEST(FlowHome, DeveloperGoldKeyStopsAtTheLargestTotal) {
    FlowGame game(
        7, [](eng::Prefs& p) { p.SetInt(DataInfos::Player_total_gold, INT_MAX - 100); },
        /*developerMode=*/true);
    // The key is scripted for the current frame number, so it must be queued before the frames
    // run.
    game.engine.script().Key(game.engine.time().frameCount, "g");
    game.Frames(2);
    EXPECT_EQ(game.prefs().GetInt(DataInfos::Player_total_gold), INT_MAX);
    EXPECT_EQ(game.HomeText("txt_gold"), std::to_string(INT_MAX));
}

}  // namespace
