// Contact and trigger rules: kill credit, pushes, stuns, deaths and the stop-all they share.
#include <string>
#include <vector>

#include "battle_fixture.h"
#include "engine/haptics/haptics.h"
#include "engine/physics/collider.h"
#include "engine/prefs/prefs.h"
#include "engine/render/particle_system.h"
#include "game/data/player_data.h"
#include "game/data/player_data_info.h"
#include "game/flow/vibration_manger.h"

namespace {

using battle_test::BattleFixture;
using battle_test::ExpectNear;
using eng::Obj;
using eng::Vec3;

// Drives the contact hooks by hand with scripted points, then lets frames run so that pushes and
// timers take effect.
class BattleContact : public BattleFixture {
protected:
    // The fixture's constructor has already run, so the components exist. The battle is switched
    // on because the enemy rules do nothing outside one, and the two saved strengths are fixed so
    // that the expected pushes can be worked out.
    BattleContact() {
        input_->isBattle = true;
        engine_.prefs().SetFloat("player_enemy_li", 3.12f);
        engine_.prefs().SetFloat("enemy_player_li", 2.6f);
    }
    // Both sides of a top-to-top contact, as the physics world reports it.
    static void Bump(game::MoveEnemy* a, game::MoveEnemy* b, Vec3 at) {
        // The order matters: a reacts first and b second, so b's stop-all is the later one and
        // cancels the resume that a has just scheduled.
        a->OnCollisionEnter(Contact(b->object(), at));
        b->OnCollisionEnter(Contact(a->object(), at));
    }
    // Delivers the enemy's half of the contact alone; the player's own hook is not called, so both
    // pushes seen in the tests come from the enemy's rule.
    static void HitByPlayer(game::MoveEnemy* e, Obj player, Vec3 at) {
        e->OnCollisionEnter(Contact(player, at));
    }
    bool Active(game::MoveEnemy* e) const { return e->gameObject().activeSelf(); }
    bool ColliderOn(game::MoveEnemy* e) const {
        return e->gameObject().GetComponent<eng::SphereCollider>()->enabled();
    }
};

// B is the top that dies in each case, and A is there to take the last touch away from the player.
// A kill counts for the player only if the player's top was the last to touch B, however B dies.
TEST_F(BattleContact, TheLastTopToTouchADeadTopTakesTheCredit) {
    enum class Death { Wall, Plane, Trigger };
    struct Case {
        const char* name;
        // The touches are applied in a fixed order: the player on A, the player on B, then A on B.
        // With all of them before the death, the last flag set for B decides the credit.
        bool playerHitsB, playerHitsA, aHitsB;
        Death death;
        int wantKills;
    } cases[] = {
        {"player hits it, it meets a wall", true, false, false, Death::Wall, 1},
        {"player hits it, much later it falls off", true, false, false, Death::Plane, 1},
        {"player hits it, it lands in a trigger", true, false, false, Death::Trigger, 1},
        {"chain: player hits A, A hits it", false, true, true, Death::Wall, 0},
        {"player hits it, then A does", true, false, true, Death::Plane, 0},
        {"nobody touched it", false, false, false, Death::Plane, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counters, bonuses and the player's size carry over from kill to kill, so each case
        // starts from the same values.
        main_->enemy_total_number = 5;
        main_->fire_enemy_number = 0;
        main_->player_attack = main_->player_houzuili = 0;
        player_->transform().SetLocalScale({1, 1, 1});
        game::MoveEnemy* a = MakeEnemy("A", {-1, 0, 0});
        game::MoveEnemy* b = MakeEnemy("B", {1, 0, 0});
        Frames(1);
        if (c.playerHitsA) HitByPlayer(a, player_, {-0.5f, 0, 0});
        if (c.playerHitsB) HitByPlayer(b, player_, {0.5f, 0, 0});
        if (c.aHitsB) Bump(a, b, {0, 0, 0});
        // Hold everything still so no contact but the scripted ones happens.
        for (Obj o : {a->object(), b->object(), player_})
            o->GetComponent<eng::Rigidbody>()->SetVelocity({});
        // Two seconds is far longer than the stun after a hit, so this also shows that the credit
        // does not run out with it.
        Seconds(2);
        Obj trigger = MakeThing("hole", "Untagged", {5, 0, 0});
        auto* box = trigger->AddComponent<eng::BoxCollider>();
        box->isTrigger = true;
        switch (c.death) {
            case Death::Wall:
                b->OnCollisionEnter(Contact(MakeThing("w", "weiqiang"), {2, 0, 0}));
                break;
            case Death::Plane:
                b->OnCollisionEnter(Contact(MakeThing("g", "plane"), {1, -1, 0}));
                break;
            case Death::Trigger:
                b->OnTriggerEnter(*box);
                break;
        }
        // The death counts once whoever gets the credit: 5 becomes 4 in each case.
        EXPECT_EQ(main_->enemy_total_number, 4);
        EXPECT_EQ(main_->fire_enemy_number, c.wantKills);
        // One credited kill grows the player from 1 to 1.35 and raises both bonuses to 0.12; with
        // no credit all three stay as they were.
        EXPECT_FLOAT_EQ(player_->transform().localScale().x,
                        1 + 0.35f * static_cast<float>(c.wantKills));
        EXPECT_FLOAT_EQ(main_->player_attack, 0.12f * static_cast<float>(c.wantKills));
        EXPECT_FLOAT_EQ(main_->player_houzuili, 0.12f * static_cast<float>(c.wantKills));
        engine_.world().Destroy(a->object());
        engine_.world().Destroy(b->object());
        Frames(1);
    }
}

// The size is tested before a step is added, so one step may pass the limit. From 3.8 the first
// kill gives 4.15, and the next two add nothing to the size, while the bonuses reach 3 times 0.12,
// or 0.36.
TEST_F(BattleContact, PlayerGrowthStopsNearFourWhileBonusesKeepRising) {
    player_->transform().SetLocalScale({3.8f, 3.8f, 3.8f});
    for (int kill = 0; kill < 3; ++kill) {
        game::MoveEnemy* e = MakeEnemy("e", {1, 0, 0});
        Frames(1);
        HitByPlayer(e, player_, {0.5f, 0, 0});
        e->OnCollisionEnter(Contact(MakeThing("g", "plane"), {1, -1, 0}));
    }
    ExpectNear(player_->transform().localScale(), Vec3{4.15f, 4.15f, 4.15f}, 1e-4f);
    EXPECT_NEAR(main_->player_attack, 0.36f, 1e-5f);
    EXPECT_EQ(main_->fire_enemy_number, 3);

    // The power-up follows the same limit for the player's top, and none for an enemy top.
    Obj buff = MakeThing("buff", "buff");
    player_->GetComponent<game::PlayerCollerTag>()->OnCollisionEnter(Contact(buff, {}));
    ExpectNear(player_->transform().localScale(), Vec3{4.15f, 4.15f, 4.15f}, 1e-4f);
    // The power-up adds the same 0.12 as a kill, so 0.36 becomes 0.48 even though the size no
    // longer grows.
    EXPECT_NEAR(main_->player_attack, 0.48f, 1e-5f);
    EXPECT_TRUE(buff->destroying());

    game::MoveEnemy* big = MakeEnemy("big", {3, 0, 0});
    big->transform().SetLocalScale({9, 9, 9});
    Frames(1);
    Obj buff2 = MakeThing("buff", "buff");
    big->OnCollisionEnter(Contact(buff2, {}));
    // An enemy top has no such limit: 9 grows by the usual 0.35.
    ExpectNear(big->transform().localScale(), Vec3{9.35f, 9.35f, 9.35f}, 1e-4f);
    EXPECT_TRUE(buff2->destroying());
    // Three kills took the count from 5 to 2, and neither power-up lowers it further.
    EXPECT_EQ(main_->enemy_total_number, 2);  // eating is not dying
}

// The enemy is pushed by the saved 3.12 plus the attack bonus, and the player is pushed back by
// the saved 2.6 less the recoil bonus. Bonuses of 0.24 give 3.36 and 2.36; a recoil bonus of 3
// turns the result round, to 0.4 towards the enemy. The impact skill gives 6 whatever the bonus,
// and the recoil skill gives zero.
TEST_F(BattleContact, PlayerHitPushesBothWaysWithSkillsAndBonuses) {
    struct Case {
        const char* name;
        bool zjl, hzl;
        float attack, houzuili;
        float wantEnemy, wantPlayer;  // along +x, away from the player
    } cases[] = {
        {"saved strengths", false, false, 0, 0, 3.12f, -2.6f},
        {"bonuses", false, false, 0.24f, 0.24f, 3.36f, -2.36f},
        {"impact skill ignores saved value and bonus", true, false, 1, 0, 6, -2.6f},
        {"recoil skill: no push back", false, true, 0, 1, 3.12f, 0},
        {"bonus past the recoil pulls the player in", false, false, 0, 3, 3.12f, 0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        main_->isSkill_zjl = c.zjl;
        main_->isSkill_hzl = c.hzl;
        main_->player_attack = c.attack;
        main_->player_houzuili = c.houzuili;
        // The last case pushed the player's top, so its place and speed are put back to zero
        // before the next one.
        player_->transform().SetPosition({0, 0, 0});
        player_->GetComponent<eng::Rigidbody>()->SetVelocity({});
        game::MoveEnemy* e = MakeEnemy("e", {1, 0.2f, 0});
        Frames(1);
        // A new top does not move until its first timer, so the flag is raised by hand; without
        // this the stun check below would pass for the wrong reason.
        e->isMove = true;
        HitByPlayer(e, player_, {0.5f, 0.3f, 0});  // above the centre line: still a level push
        Frames(1);
        // The stored direction is the top's position less the contact point: 1 - 0.5 and 0.2 -
        // 0.3, so (0.5, -0.1, 0). The push drops the height and uses unit length, so the whole
        // strength goes along x.
        ExpectNear(Velocity(e->object()), {c.wantEnemy, 0, 0});
        ExpectNear(Velocity(player_), {c.wantPlayer, 0, 0});
        EXPECT_TRUE(e->touchedLastByPlayer());
        EXPECT_FALSE(e->isMove);                       // stunned
        ExpectNear(e->direction(), {0.5f, -0.1f, 0});  // kept in three dimensions
        // By now the stun is over and the top may move again.
        Seconds(0.35f);
        EXPECT_TRUE(e->isMove);
        engine_.world().Destroy(e->object());
        Frames(1);
    }
}

// Both tops are stunned by the same contact, yet they recover at different times, because each
// rule stops the pending timers of all the tops before it schedules its own resume.
TEST_F(BattleContact, TwoEnemyTopsPushApartAndTheSecondStopAllCancelsTheFirstResume) {
    game::MoveEnemy* a = MakeEnemy("A", {-1, 0, 0});
    game::MoveEnemy* b = MakeEnemy("B", {1, 0, 0});
    Frames(1);
    a->isMove = b->isMove = true;
    Bump(a, b, {0, 0.05f, 0});
    Frames(1);
    ExpectNear(Velocity(a->object()), {-1.3f, 0, 0});
    ExpectNear(Velocity(b->object()), {1.3f, 0, 0});
    EXPECT_FALSE(a->isMove);
    EXPECT_FALSE(b->isMove);
    Seconds(0.35f);
    EXPECT_FALSE(a->isMove);  // its resume went with B's stop-all
    EXPECT_TRUE(b->isMove);
    // Two single frames, 0.35 seconds and 4.7 seconds add up to a little over 5. The recovery
    // check still comes, so the stop-all did not cancel it, and it is what frees a top whose
    // resume was lost.
    Seconds(4.7f);  // the first recovery check, 5 s after the top started
    EXPECT_TRUE(a->isMove);
}

TEST_F(BattleContact, EachTopTakingATopToTopRuleGivesOneSparkAndOneHitFeedback) {
    // The controller is disabled in the fixture, so the data that holds the spark is loaded here
    // by hand.
    main_->playerDatas = game::PlayerData::Load(engine_);
    ASSERT_TRUE(main_->playerDatas->pengzhuang_huohua);
    // The feedback count below relies on both the setting being on and a manager being present in
    // the scene.
    engine_.prefs().SetInt(game::PlayerDataInfo::data_vibration_state, 1);
    engine_.world().CreateObject("VibrationManger")->AddComponent<game::VibrationManger>();
    // Counts the live sparks and checks that each sits at the contact point. An object already
    // marked for destruction can still be found, so it is skipped.
    auto sparksAt = [&](Vec3 at) {
        int n = 0;
        for (auto* p : engine_.world().FindActive<eng::ParticleSystem>()) {
            Obj o = p->object();
            if (o->name() != "pengzhuang_huohua" || o->destroying()) continue;
            ExpectNear(o->transform().position(), at);
            ++n;
        }
        return n;
    };
    game::MoveEnemy* a = MakeEnemy("A", {-1, 0, 0});
    game::MoveEnemy* b = MakeEnemy("B", {1, 0, 0});
    Frames(1);
    struct Case {
        const char* name;
        bool byPlayer;
        Vec3 at;
        int want;
    } cases[] = {{"two enemy tops: both rules run", false, {0, 0.05f, 0}, 2},
                 {"the player's top: only the enemy's rule", true, {-0.5f, 0, 0}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The haptics counter runs on through the whole test, so each case measures the
        // difference.
        uint64_t vibrations = engine_.haptics().count();
        if (c.byPlayer)
            HitByPlayer(a, player_, c.at);
        else
            Bump(a, b, c.at);
        // Checked with no frame in between: the sparks are made inside the contact hook.
        EXPECT_EQ(sparksAt(c.at), c.want);
        EXPECT_EQ(engine_.haptics().count() - vibrations, static_cast<uint64_t>(c.want));
        Seconds(1.05f);
        EXPECT_EQ(sparksAt(c.at), 0);  // each spark lasts a second
    }
}

// The wall rule switches the collider off and schedules a hide. The hide is a pending timer, so
// another top's stop-all can cancel it and the dead top stays visible, without its collider.
TEST_F(BattleContact, AWallThrowsTheTopAndHidesItUnlessAStopAllComesFirst) {
    for (bool stopAll : {false, true}) {
        SCOPED_TRACE(stopAll ? "stop-all right after" : "alone");
        main_->enemy_total_number = 5;
        game::MoveEnemy* e = MakeEnemy("e", {0, 0, 3});
        game::MoveEnemy* x = MakeEnemy("x", {5, 0, 3});
        game::MoveEnemy* y = MakeEnemy("y", {7, 0, 3});
        // The tops need a frame to start before a contact is delivered.
        Frames(1);
        // A bump first leaves a stored direction (+x) for the wall rule to reuse.
        e->OnCollisionEnter(Contact(x->object(), {-0.1f, 0, 3}));
        Frames(1);
        // The first bump has already given the top some speed, so it is subtracted to leave the
        // wall's own push.
        Vec3 v0 = Velocity(e->object());
        e->OnCollisionEnter(Contact(MakeThing("wall", "weiqiang"), {0.1f, 0, 3}));
        EXPECT_EQ(main_->enemy_total_number, 4);
        EXPECT_TRUE(e->dead());
        Frames(1);
        // The wall is touched at x 0.1, so a direction taken from that contact would point to -x.
        // The gain of 3 along +x, with 1 upwards, shows that the stored direction is used.
        ExpectNear(Velocity(e->object()) - v0, {3, 1, 0});
        // These two tops are far from e, which shows that a stop-all reaches tops that take no
        // part in the contact.
        if (stopAll) Bump(x, y, {6, 0, 3});
        Seconds(0.3f);
        EXPECT_EQ(Active(e), stopAll);
        EXPECT_FALSE(ColliderOn(e));
        for (auto* t : {e, x, y}) engine_.world().Destroy(t->object());
        Frames(1);
    }
}

// The top stands at x 3, z 4, which is 5 from the origin on the level, so its unit direction is
// 0.6 and 0.8. Times 1.5 that gives 0.9 and 1.2, with 1.8 upwards. The trigger lies at x 10, z 10,
// so a throw away from it would have pointed the other way.
TEST_F(BattleContact, ATriggerThrowsTheTopAwayFromTheWorldOriginAndHidesIt) {
    game::MoveEnemy* e = MakeEnemy("e", {3, 0.5f, 4});
    Obj hole = MakeThing("hole", "Untagged", {10, 0, 10});
    auto* box = hole->AddComponent<eng::BoxCollider>();
    box->isTrigger = true;
    Frames(1);
    // Raised by hand so that the check below shows the trigger clearing it.
    e->isMove = true;
    e->OnTriggerEnter(*box);
    EXPECT_EQ(main_->enemy_total_number, 4);
    EXPECT_FALSE(e->dead());  // this rule leaves the flag alone
    EXPECT_FALSE(e->isMove);
    EXPECT_FALSE(ColliderOn(e));
    Frames(1);
    ExpectNear(Velocity(e->object()), {0.9f, 1.8f, 1.2f});
    // The hide falls between the two waits: after about 0.47 seconds the top is still there, and
    // after about 0.57 it has gone.
    Seconds(0.45f);
    EXPECT_TRUE(Active(e));
    Seconds(0.1f);
    EXPECT_FALSE(Active(e));
}

TEST_F(BattleContact, NoEnemyRuleActsOutsideABattle) {
    game::MoveEnemy* e = MakeEnemy("e", {1, 0, 0});
    Frames(1);
    // The constructor switched the battle on, so it is switched off again before any hook is
    // called.
    input_->isBattle = false;
    Obj hole = MakeThing("hole", "Untagged");
    auto* box = hole->AddComponent<eng::BoxCollider>();
    box->isTrigger = true;
    for (const char* tag : {"Player", "enemy", "plane", "weiqiang", "buff"}) {
        // Building a string compares the text of the tag; two char pointers would be compared by
        // address.
        Obj other = tag == std::string("Player") ? player_ : MakeThing("other", tag);
        e->OnCollisionEnter(Contact(other, {0.5f, 0, 0}));
    }
    e->OnTriggerEnter(*box);
    Frames(1);
    EXPECT_EQ(main_->enemy_total_number, 5);
    EXPECT_TRUE(Active(e));
    EXPECT_TRUE(ColliderOn(e));
    // Even the last touch is not recorded, so a bump before the battle cannot earn a kill later.
    EXPECT_FALSE(e->touchedLastByPlayer());
    EXPECT_FLOAT_EQ(e->transform().localScale().x, 1);
    ExpectNear(Velocity(e->object()), {});
}

TEST_F(BattleContact, AFallenTopLeavesAtOnceAndDiesOnce) {
    game::MoveEnemy* e = MakeEnemy("e", {1, 0, 0});
    Frames(1);
    e->OnCollisionEnter(Contact(MakeThing("ground", "plane"), {1, -0.1f, 0}));
    // No frame has run since the contact: unlike a wall or a trigger, the ground hides the top
    // inside the hook.
    EXPECT_FALSE(Active(e));
    EXPECT_TRUE(e->dead());
    // A wall reported in the same physics step is the same death, not a second one.
    e->OnCollisionEnter(Contact(MakeThing("wall", "weiqiang"), {1.1f, 0, 0}));
    EXPECT_EQ(main_->enemy_total_number, 4);
}

// A stop-all that cancels a dead top's hide keeps the top (that rule stays), but not its name
// bar, which goes with the death; and once the top, collider gone, has fallen far below the
// arena it leaves the match. A top that falls that far without a death rule dies then, once.
TEST_F(BattleContact, ADeadTopsNameBarGoesWithItsDeathAndAFallenTopLeaves) {
    // None stands for a top that no rule has killed, so its only way out is the fall. The expected
    // count therefore stays at 5 until then, while the other two cases are at 4 from the contact
    // on.
    enum class Death { Wall, Trigger, None };
    const struct Case {
        const char* name;
        Death death;
    } cases[] = {{"wall", Death::Wall}, {"trigger", Death::Trigger}, {"no rule", Death::None}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        main_->enemy_total_number = 5;
        game::MoveEnemy* e = MakeEnemy("e", {0, 0, 3});
        // The bar is built by hand as a child with the name the real tops use.
        Obj bar = engine_.world().CreateObject("HeadBar");
        bar->transform().SetParent(e->object(), true);
        game::MoveEnemy* x = MakeEnemy("x", {5, 0, 3});
        game::MoveEnemy* y = MakeEnemy("y", {7, 0, 3});
        Obj hole = MakeThing("hole", "Untagged", {10, 0, 10});
        auto* box = hole->AddComponent<eng::BoxCollider>();
        box->isTrigger = true;
        Frames(1);
        if (c.death == Death::Wall)
            e->OnCollisionEnter(Contact(MakeThing("wall", "weiqiang"), {0.1f, 0, 3}));
        if (c.death == Death::Trigger) e->OnTriggerEnter(*box);
        int left = c.death == Death::None ? 5 : 4;
        EXPECT_EQ(main_->enemy_total_number, left);
        // Checked before the hide could be due, so the bar goes at the moment of death and does
        // not depend on the timer.
        EXPECT_EQ(bar->activeSelf(), c.death == Death::None);
        Bump(x, y, {6, 0, 3});  // a later contact's stop-all cancels the hide
        // Longer than the hide of either rule, so a top still active here has really lost its
        // hide.
        Seconds(0.6f);
        EXPECT_TRUE(Active(e));

        e->transform().SetPosition({0, -19, 3});
        Frames(2);
        EXPECT_TRUE(Active(e)) << "just below the outside ground is not out of the world";
        // The limit lies between -19 and -21. Passing it hides the top in each case but lowers the
        // count only for one that was not dead yet.
        e->transform().SetPosition({0, -21, 3});
        Frames(2);
        EXPECT_FALSE(Active(e));
        EXPECT_EQ(main_->enemy_total_number, 4) << "one death, whichever way";
        for (auto* t : {e, x, y}) engine_.world().Destroy(t->object());
        // The trigger goes too, so that the next case starts with just the fixture's objects.
        engine_.world().Destroy(hole);
        Frames(1);
    }
}

}  // namespace
