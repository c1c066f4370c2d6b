// Spawn points and the small motion components scene designers put on objects.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/instantiate.h"
#include "engine/drivers/null/null_drivers.h"
#include "engine/physics/collision.h"
#include "engine/render/animator.h"
#include "engine/runtime/engine.h"
#include "game/battle/rotate_vector3.h"
#include "game/battle/speed_move.h"
#include "game/battle/test_size.h"
#include "game/battle/testlook.h"
#include "game/registry.h"

namespace {

using eng::Obj;
using eng::Vec3;

// Each engine frame is fed a fixed 1/60 s, so frame counts in these tests read as time: 60 frames
// are one second and 17 are 0.283 s.
constexpr float kFrame = 1.0f / 60.0f;

void ExpectNear(Vec3 got, Vec3 want, float tol = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

class BattleMotion : public ::testing::Test {
protected:
    // Registration happens in the constructor so the component types are known before a test body
    // calls Build with JSON that names them.
    BattleMotion() : engine_(eng::EngineConfig{}, eng::MakeNullDrivers(false)) {
        game::RegisterBattleComponents(engine_.registry());
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_.Frame(kFrame);
    }
    Obj Build(const char* text) {
        return eng::Instantiate(engine_, nlohmann::json::parse(text), "test");
    }
    eng::Engine engine_;
};

TEST_F(BattleMotion, SpawnListKeepsPresetPointsThenAddsChildrenInOrder) {
    Obj holder = Build(R"({"name":"points","transform":{"position":[10,0,0],"scale":[2,2,2]},
        "components":[{"type":"TestSize","list_vec":[[1,2,3]]}],
        "children":[{"name":"a","transform":{"position":[1,0,0]}},
                    {"name":"b","transform":{"position":[0,0.5,-1]}}]})");
    ASSERT_TRUE(holder);
    Frames(1);
    game::TestSize* size = game::TestSize::GetInstance();
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->parent, holder);
    ASSERT_EQ(size->list_vec.size(), 3u);
    ExpectNear(size->list_vec[0], {1, 2, 3});
    // A child's point is the holder's position plus the scaled local position: 10 + 2 * 1 = 12 for
    // "a", and (10 + 0, 2 * 0.5, 2 * -1) = (10, 1, -2) for "b". The preset point before them is
    // taken as written, with no scale or offset.
    ExpectNear(size->list_vec[1], {12, 0, 0});  // world points: the holder's scale applies
    ExpectNear(size->list_vec[2], {10, 1, -2});

    // Built once: moving the arena afterwards leaves the list alone.
    holder->transform().SetLocalScale({5, 5, 5});
    Frames(2);
    // A list rebuilt at scale 5 would hold 10 + 5 * 1 = 15 here, so 12 shows that the first build
    // was kept.
    ExpectNear(size->list_vec[1], {12, 0, 0});
}

TEST_F(BattleMotion, SpawnListWithoutChildrenHoldsOnlyPresetPoints) {
    Build(R"({"components":[{"type":"TestSize","list_vec":[[0,0,1],[0,0,2]]}]})");
    Frames(1);
    ASSERT_NE(game::TestSize::GetInstance(), nullptr);
    EXPECT_EQ(game::TestSize::GetInstance()->list_vec.size(), 2u);
}

TEST_F(BattleMotion, SpinStartsTenPercentAfterTheOpeningAndStepsTwentyDegreesAFrame) {
    Obj top = Build(R"({"name":"top","components":[{"type":"RotateVector3","animator":"Body"}],
        "children":[{"name":"Body","components":[{"type":"Animator","keys":[]}]}]})");
    ASSERT_TRUE(top);
    auto* anim = top->transform().Find("Body")->GetComponent<eng::Animator>();
    anim->stateLength = 0.5f;  // spin from 0.55 s on
    auto* spin = top->GetComponent<game::RotateVector3>();
    Frames(32);  // 0.533 s
    EXPECT_FALSE(spin->spinning());
    EXPECT_TRUE(anim->enabled());
    EXPECT_FLOAT_EQ(spin->openingLength(), 0.5f);
    // 34 frames make 0.567 s, past the 0.55 s threshold. 33 frames would land on the threshold
    // itself, where float rounding could decide the result.
    Frames(2);
    ASSERT_TRUE(spin->spinning());
    EXPECT_FALSE(anim->enabled());
    // Per frame, not per second: three frames make 60 degrees about the local x axis.
    eng::Quat before = top->transform().localRotation();
    Frames(3);
    // AngleBetween gives only the size of the turn. The check on the right vector below fixes the
    // axis, because a turn about local x leaves that vector unmoved.
    EXPECT_NEAR(eng::AngleBetween(before, top->transform().localRotation()), 60, 0.01);
    Vec3 right = top->transform().right();
    ExpectNear(right, {1, 0, 0});
}

TEST_F(BattleMotion, NoAnimationPlayerMeansNoSpin) {
    Obj top = Build(R"({"components":[{"type":"RotateVector3","animator":"Missing"}]})");
    Frames(30);
    EXPECT_FALSE(top->GetComponent<game::RotateVector3>()->spinning());
    EXPECT_EQ(top->transform().localRotation(), eng::Quat{});
}

TEST_F(BattleMotion, SpeedMoveGoesForwardOneUnitASecondAlongItsOwnAxis) {
    // A yaw of 90 degrees turns forward from +z to +x, so moving along the world z axis instead of
    // the object's own would fail.
    Obj o = Build(R"({"transform":{"rotation":[0,90,0]},"components":[{"type":"SpeedMove"}]})");
    Frames(60);
    ExpectNear(o->transform().position(), {1, 0, 0});
}

class TestlookTest : public BattleMotion {
protected:
    // The player is created and tagged before the chaser, which is given no target here and has to
    // find it itself. Each call overwrites player_ and look_, so a test that calls it twice must
    // destroy the earlier pair first.
    Obj MakeChaser(int moveSpeed, int rotateSpeed) {
        player_ = engine_.world().CreateObject("player");
        player_->SetTag("Player");
        player_->transform().SetPosition({10, 0, 0});
        Obj o = engine_.world().CreateObject("chaser");
        look_ = o->AddComponent<game::Testlook>();
        look_->moveSpeed = moveSpeed;
        look_->rotateSpeed = rotateSpeed;
        return o;
    }
    Obj player_;
    game::Testlook* look_ = nullptr;
};

TEST_F(TestlookTest, TurnRateDecidesHowFastItFacesTheTarget) {
    // The target lies on +x, 90 degrees from the starting yaw. The expected yaws fit a frame
    // closing rotateSpeed / 60 of that angle, capped at the whole: 30 gives half, or 45 degrees,
    // and 600 must not overshoot.
    struct Case {
        int rotateSpeed;
        float wantYaw;  // after one frame
    } cases[] = {{60, 90}, {600, 90}, {30, 45}, {0, 0}};
    for (const Case& c : cases) {
        Obj o = MakeChaser(0, c.rotateSpeed);
        Frames(1);
        EXPECT_EQ(look_->target, player_) << c.rotateSpeed;
        EXPECT_NEAR(eng::AngleBetween(o->transform().rotation(), eng::Quat::Euler(0, c.wantYaw, 0)),
                    0, 0.01)
            << c.rotateSpeed;
        // Both objects go, and a frame passes, before the next case, which expects its chaser to
        // pick the new player_ and not a leftover with the same tag.
        engine_.world().Destroy(o);
        engine_.world().Destroy(player_);
        Frames(1);
    }
}

TEST_F(TestlookTest, ChasesThenBouncesTwoUnitsAwayFromTheContactWithoutChasing) {
    Obj o = MakeChaser(3, 600);
    Frames(60);  // faces +x at once, then 3 units a second
    // At 3 units a second one frame covers 0.05, so the tolerance allows the chase to start or end
    // a frame off.
    ExpectNear(o->transform().position(), {3, 0, 0}, 0.06f);

    Vec3 at = o->transform().position();
    eng::Collision hit;
    hit.gameObject = player_;
    // The contact lies half a unit ahead on +x and its second vector points back along -x, so
    // moving away from it means moving towards -x.
    hit.contacts.push_back({at + Vec3{0.5f, 0, 0}, {-1, 0, 0}});
    look_->OnCollisionEnter(hit);
    EXPECT_TRUE(look_->isCllision);
    Frames(17);  // 0.283 s: still bouncing, no chase
    EXPECT_TRUE(look_->isCllision);
    // 19 frames make 0.317 s, so together with the check at 17 frames the end of the bounce is
    // pinned between 0.283 s and 0.317 s.
    Frames(2);
    EXPECT_FALSE(look_->isCllision);
    // The bounce ends at exactly 2 units back; the chase then resumes for under a frame's worth.
    EXPECT_NEAR(o->transform().position().x, at.x - 2, 0.06f);
}

TEST_F(TestlookTest, ZeroLengthBounceStaysPut) {
    Obj o = MakeChaser(0, 0);
    Frames(1);
    eng::Collision hit;
    hit.gameObject = player_;
    // The contact sits on the chaser itself and has a zero second vector, so no direction can be
    // derived from it. A NaN from normalising a zero vector would fail the position check below.
    hit.contacts.push_back({o->transform().position(), {}});
    look_->OnCollisionEnter(hit);
    Frames(20);
    ExpectNear(o->transform().position(), {0, 0, 0});
    EXPECT_FALSE(look_->isCllision);
}

}  // namespace
