// Bodies: resting on floors of each shape, forces in both modes, frozen rotation, teleports
// and the fixed-step clock.
#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/assets/instantiate.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

struct RestCase {
    const char* name;
    bool cylinderFloor;
    Vec3 center;
    float radius;
    float scale;
    bool colliderOnChild;  // the sphere sits on a child one unit above the body's origin
    // Follows from the other fields: scaled radius, minus scaled centre height, minus the child's
    // one unit. OffsetScaledSphere gives 0.1 * 1.5 - 0.1 * 1.5 = 0, and SphereOnChild gives 0.5 -
    // 1 = -0.5.
    float restY;           // where the body's object comes to rest
};

class RestTest : public PhysicsTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(RestTest, DroppedBodyComesToRestOnTheFloorAndTouchesItOnce) {
    const RestCase& c = GetParam();
    // Either shape must present its top at y = 0 from this position, because restY is measured
    // from there whichever collider is added.
    Obj floor = Make("Floor", {0, -0.5f, 0});
    if (c.cylinderFloor)
        floor->AddComponent<eng::CylinderCollider>()->radius = 10;
    else
        floor->AddComponent<eng::BoxCollider>()->size = {20, 1, 20};

    // The drop of 2 units takes about 0.64 s, or 32 steps of 0.02 s, which leaves most of the 150
    // steps below for settling.
    Obj ball = Make("Ball", {0.3f, c.restY + 2, -0.2f});
    ball->transform().SetLocalScale(Vec3::One() * c.scale);
    ball->AddComponent<eng::Rigidbody>();
    ball->AddComponent<Probe>();
    // Make sets a world position, so restY + 3 puts the child one unit above the body's origin at
    // restY + 2. The collider then has to find its body on the parent.
    Obj holder = c.colliderOnChild ? Make("Part", {0.3f, c.restY + 3, -0.2f}, ball) : ball;
    auto* sphere = holder->AddComponent<eng::SphereCollider>();
    sphere->center = c.center;
    sphere->radius = c.radius;

    Steps(150);
    EXPECT_NEAR(ball->transform().position().y, c.restY, 0.01f);
    EXPECT_NEAR(ball->transform().position().x, 0.3f, 1e-3f);
    EXPECT_LT(Body(ball).velocity().Length(), 0.05f);
    // One hit in total means the ball neither bounced off and landed again nor lost and regained
    // its contact while settling.
    EXPECT_EQ(ProbeOf(ball).Count("Floor"), 1);
    EXPECT_EQ(ProbeOf(ball).hits.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RestTest,
    ::testing::Values(RestCase{"SphereOnBox", false, {}, 0.5f, 1, false, 0.5f},
                      RestCase{"SphereOnCylinder", true, {}, 0.5f, 1, false, 0.5f},
                      // A top: small sphere above its origin, grown by half.
                      RestCase{"OffsetScaledSphere", false, {0, 0.1f, 0}, 0.1f, 1.5f, false, 0},
                      RestCase{"SphereOnChild", false, {}, 0.5f, 1, true, -0.5f}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(PhysicsTest, ImpulseChangesVelocityByItsValueOverMassAtOnce) {
    Obj ball = Ball("Ball", {0, 5, 0}, 0.5f, false);
    Body(ball).mass = 2;
    Steps(1);
    // Mass 2 halves each component: 3, -1, 4 becomes 1.5, -0.5, 2. The velocity is read before any
    // step runs, so the impulse cannot wait in a queue as a continuous force does.
    Body(ball).AddForce({3, -1, 4}, eng::ForceMode::Impulse);
    EXPECT_EQ(Body(ball).velocity(), (Vec3{1.5f, -0.5f, 2}));
    Steps(1);
    // Gravity is off, so the next step must neither apply the impulse again nor change the
    // velocity; it only moves the ball by 1.5 * 0.02 = 0.03.
    EXPECT_EQ(Body(ball).velocity(), (Vec3{1.5f, -0.5f, 2}));
    EXPECT_NEAR(ball->transform().position().x, 1.5f * 0.02f, 1e-6f);
}

TEST_F(PhysicsTest, ContinuousForceActsOverExactlyOneStep) {
    Obj ball = Ball("Ball", {0, 5, 0}, 0.5f, false);
    Body(ball).mass = 4;
    Steps(1);
    // Two forces queued in one frame add up.
    Body(ball).AddForce({5, 0, -3});
    Body(ball).AddForce({5, 0, -3});
    // A continuous force waits for the next step, so the velocity is still zero here.
    EXPECT_EQ(Body(ball).velocity(), Vec3{});
    Steps(1);
    Vec3 v = Body(ball).velocity();
    // The summed force is 10 along x, so one step adds 10 * 0.02 / 4 = 0.05; along z it is -6 *
    // 0.02 / 4 = -0.03.
    EXPECT_FLOAT_EQ(v.x, 10 * 0.02f / 4);
    EXPECT_FLOAT_EQ(v.z, -6 * 0.02f / 4);
    EXPECT_EQ(v.y, 0);
    Steps(1);
    // The queue must be emptied by the step that used it; a force kept for a second step would
    // double the velocity.
    EXPECT_EQ(Body(ball).velocity(), v);
}

TEST_F(PhysicsTest, DragSlowsEachStepByOneOverOnePlusDragTimesStep) {
    // The largest drag tells the formula from a plain 1 - drag * step: 60 * 0.02 = 1.2 would turn
    // the velocity round to -0.4, while 2 / 2.2 gives 0.91 and keeps its direction.
    for (float drag : {0.0f, 1.0f, 10.0f, 60.0f}) {
        Obj ball = Ball("Ball", {0, 5, 0}, 0.5f, false);
        Body(ball).drag = drag;
        Body(ball).SetVelocity({2, 0, 0});
        Steps(1);
        EXPECT_NEAR(Body(ball).velocity().x, 2 / (1 + drag * 0.02f), 1e-5f) << drag;
        // Each pass puts its ball at the same point, so the previous one has to be gone or the two
        // would overlap.
        engine().world().Destroy(ball);
        engine().Frame(0);
    }
}

TEST_F(PhysicsTest, SlidingFrictionIsTheAverageOfBothSides) {
    Floor();
    Obj ball = Ball("Ball", {0, 0.5f, 0});
    Body(ball).SetFreezeRotation(true, true, true);  // slides instead of rolling
    // Lets the ball settle on the floor first, so friction acts from the start of the slide.
    Steps(10);
    Body(ball).SetVelocity({3, 0, 0});
    // Friction slows the ball by 0.6 * 9.81 = 5.9 a second, so it stops from 3 after about 0.51 s,
    // or 26 steps, well inside these 100.
    Steps(100);
    // v^2 / (2 mu g) with mu = (0.6 + 0.6) / 2; a product of 0.36 would slide 1.27.
    EXPECT_NEAR(ball->transform().position().x, 9 / (2 * 0.6f * 9.81f), 0.03f);
    EXPECT_LT(Body(ball).velocity().Length(), 0.01f);
}

// The two expectations are separate because a body free only about y turns while its up axis stays
// vertical, as the XZ case shows.
struct FreezeCase {
    const char* name;
    bool x, y, z;
    bool turns;         // the body's rotation changes
    bool staysUpright;  // its up axis stays world up
};

class FreezeTest : public PhysicsTest, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(FreezeTest, FrozenAxesDoNotTurnUnderAnOffCentreHit) {
    const FreezeCase& c = GetParam();
    Obj box = Make("Box", {0, 0, 0});
    auto* rb = box->AddComponent<eng::Rigidbody>();
    rb->useGravity = false;
    rb->SetFreezeRotation(c.x, c.y, c.z);
    box->AddComponent<eng::BoxCollider>();
    // Strikes the -x face above and beside its centre: torque about y and z.
    Obj ball = Ball("Ball", {-3, 0.35f, 0.35f}, 0.25f, false);
    // At 12 units a second the ball moves 0.24 a step and could cover 9.6 in the 40 steps, ample
    // from 3 units away.
    Body(ball).SetVelocity({12, 0, 0});

    Steps(40);
    ASSERT_GT(rb->velocity().x, 0.5f) << "the ball must have hit the box";
    float turned = eng::AngleBetween(box->transform().rotation(), eng::Quat{});
    Vec3 up = box->transform().up();
    if (c.turns) {
        EXPECT_GT(turned, 1.0f);
    } else {
        // Compared exactly, not within a tolerance: a frozen axis must take no rotation at all,
        // since even a tiny leak per step would add up.
        EXPECT_EQ(box->transform().rotation(), eng::Quat{});
        EXPECT_EQ(rb->angularVelocity(), Vec3{});
    }
    if (c.staysUpright)
        EXPECT_NEAR(up.y, 1.0f, 1e-5f);
    else
        EXPECT_LT(up.y, 0.9999f);
}

INSTANTIATE_TEST_SUITE_P(Axes, FreezeTest,
                         ::testing::Values(FreezeCase{"Free", false, false, false, true, false},
                                           FreezeCase{"All", true, true, true, false, true},
                                           FreezeCase{"XZ", true, false, true, true, true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(PhysicsTest, MovingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
    Obj ball = Ball("Ball", {0, 5, 0}, 0.5f, false);
    Body(ball).SetVelocity({2, 0, 0});
    Steps(3);
    // Writing the transform between steps has to override the pose the physics holds. If the body
    // kept its own, the next step would carry the ball back to its old path near x = 0.12.
    ball->transform().SetPosition({10, 1, 10});
    Steps(1);
    // The step after the move starts from the new place and adds one step of the kept velocity: 10
    // + 2 * 0.02 = 10.04. With gravity off, y stays exactly 1.
    EXPECT_NEAR(ball->transform().position().x, 10 + 2 * 0.02f, 1e-5f);
    EXPECT_EQ(ball->transform().position().y, 1);
    EXPECT_EQ(Body(ball).velocity(), (Vec3{2, 0, 0}));
}

TEST_F(PhysicsTest, SimulateCatchesUpInFixedStepsAndBoundsALongStall) {
    // Six frames of 1/60 s make 0.1 s, which is five steps of 0.02 s. The frame length is not a
    // multiple of the step, so the remainder must carry over between calls, and float rounding
    // must not cost the fifth step.
    for (int i = 0; i < 6; ++i) physics().Simulate(1.0f / 60);
    EXPECT_EQ(physics().stepCount(), 5);  // 0.1 s
    // 0.019 s is short of a step and stays pending; the 0.001 s that follows completes it and
    // gives the sixth.
    physics().Simulate(0.019f);
    EXPECT_EQ(physics().stepCount(), 5);
    physics().Simulate(0.001f);
    EXPECT_EQ(physics().stepCount(), 6);
    // Ten seconds would be 500 steps. The cap bounds the work of one call, and the time beyond it
    // is dropped, not owed.
    physics().Simulate(10);
    EXPECT_EQ(physics().stepCount(), 6 + eng::PhysicsWorld::kMaxStepsPerFrame);
    // Half a step of new time runs nothing, whereas a kept backlog would run another batch here.
    physics().Simulate(0.01f);  // the stall's backlog is gone
    EXPECT_EQ(physics().stepCount(), 6 + eng::PhysicsWorld::kMaxStepsPerFrame);
}

TEST_F(PhysicsTest, InactiveBodiesLeaveTheWorldAndComeBack) {
    Floor();
    Obj ball = Ball("Ball", {0, 3, 0});
    Steps(1);
    // The floor has a collider but no Rigidbody, so it is not counted.
    EXPECT_EQ(physics().bodyCount(), 1);
    float y = ball->transform().position().y;
    ball->SetActive(false);
    Steps(20);
    EXPECT_EQ(physics().bodyCount(), 0);
    // Exact equality: while inactive the ball must not fall at all, and on return it goes on from
    // this height.
    EXPECT_EQ(ball->transform().position().y, y);
    ball->SetActive(true);
    Steps(1);
    EXPECT_EQ(physics().bodyCount(), 1);
    EXPECT_LT(ball->transform().position().y, y);
}

TEST_F(PhysicsTest, PrefabFieldsFillBodiesAndColliders) {
    // nlohmann reads a brace list made up of pairs that each start with a string as an object, and
    // other lists as arrays. That is why a component is a list of pairs, while "components" and
    // vectors such as "center" become arrays.
    nlohmann::json tree = {{"name", "Top"},
                           {"components",
                            {{{"type", "Rigidbody"},
                              {"mass", 2.5},
                              {"drag", 0.3},
                              {"angularDrag", 0.7},
                              {"useGravity", false},
                              {"isKinematic", true},
                              {"freezeRotation", {true, false, true}}},
                             {{"type", "SphereCollider"},
                              {"center", {0, 0.1, 0}},
                              {"radius", 0.1},
                              {"isTrigger", true},
                              {"friction", 0.25},
                              {"restitution", 0.4}},
                             {{"type", "BoxCollider"}, {"size", {1, 2, 3}}, {"enabled", false}},
                             {{"type", "CylinderCollider"}, {"radius", 4}, {"height", 0.5}}}}};
    Obj top = eng::Instantiate(engine(), tree, "test");
    ASSERT_TRUE(top);
    auto* rb = top->GetComponent<eng::Rigidbody>();
    EXPECT_EQ(rb->mass, 2.5f);
    // The JSON holds doubles; narrowing 0.3 to float gives the same value as the literal 0.3f, so
    // exact comparison holds.
    EXPECT_EQ(rb->drag, 0.3f);
    EXPECT_EQ(rb->angularDrag, 0.7f);
    EXPECT_FALSE(rb->useGravity);
    EXPECT_TRUE(rb->isKinematic);
    // The array gives the axes in the order x, y, z, and the false in the middle catches a mix-up
    // or a single flag used for all three.
    EXPECT_TRUE(rb->freezeRotationX && !rb->freezeRotationY && rb->freezeRotationZ);
    auto* sphere = top->GetComponent<eng::SphereCollider>();
    EXPECT_EQ(sphere->center, (Vec3{0, 0.1f, 0}));
    EXPECT_EQ(sphere->radius, 0.1f);
    EXPECT_TRUE(sphere->isTrigger);
    EXPECT_EQ(sphere->friction, 0.25f);
    EXPECT_EQ(sphere->restitution, 0.4f);
    auto* box = top->GetComponent<eng::BoxCollider>();
    EXPECT_EQ(box->size, (Vec3{1, 2, 3}));
    // Fields a prefab leaves out keep the engine's defaults.
    EXPECT_EQ(box->friction, 0.6f);
    EXPECT_EQ(box->restitution, 0);
    EXPECT_FALSE(box->enabled());
    auto* cyl = top->GetComponent<eng::CylinderCollider>();
    EXPECT_EQ(cyl->radius, 4);
    EXPECT_EQ(cyl->height, 0.5f);
    EXPECT_FALSE(cyl->isTrigger);
}

// Materials as a prefab or scene gives them: both sides' values averaged.
TEST_F(PhysicsTest, MaterialsFromJsonSetHowFarABodySlidesAndHowHighItBounces) {
    // The mixed pairs show averaging: friction 0.2 on 0.6 gives 0.4, and 0.2 on 0.1 gives 0.15.
    // Restitution 0.8 on 0 gives 0.4, where a product would give no bounce.
    struct Case {
        const char* name;
        nlohmann::json ball, floor;  // extra collider fields
        float mu;                    // the average friction the slide must show
        float bounce;                // restitution the rebound must show
    } cases[] = {
        {"defaults", nlohmann::json::object(), nlohmann::json::object(), 0.6f, 0},
        {"slippery top on a default floor", {{"friction", 0.2}}, nlohmann::json::object(), 0.4f, 0},
        {"slippery top on a slippery floor", {{"friction", 0.2}}, {{"friction", 0.1}}, 0.15f, 0},
        {"bouncy top on a dead floor",
         {{"restitution", 0.8}},
         nlohmann::json::object(),
         0.6f,
         0.4f},
        {"bouncy both", {{"restitution", 0.7}}, {{"restitution", 0.7}}, 0.6f, 0.7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nlohmann::json floorBox = {{"type", "BoxCollider"}, {"size", {40, 1, 40}}};
        // Lays the case's extra fields over the basic collider; with an empty object the collider
        // keeps its default material.
        floorBox.update(c.floor);
        Obj floor = eng::Instantiate(engine(),
                                     {{"name", "Floor"},
                                      {"transform", {{"position", {0, -0.5, 0}}}},
                                      {"components", {floorBox}}},
                                     "test");
        nlohmann::json sphere = {{"type", "SphereCollider"}, {"radius", 0.5}};
        sphere.update(c.ball);
        // Here freezeRotation is a single true instead of an array and has to freeze every axis,
        // or the ball would roll and overshoot the sliding distance.
        nlohmann::json ballTree = {
            {"name", "Ball"},
            {"transform", {{"position", {0, 0.5, 0}}}},
            {"components", {{{"type", "Rigidbody"}, {"freezeRotation", true}}, sphere}}};

        // Slide: v^2 / (2 mu g).
        Obj slider = eng::Instantiate(engine(), ballTree, "test");
        Steps(10);
        Body(slider).SetVelocity({3, 0, 0});
        // The slipperiest case, 0.15, needs 3 / (0.15 * 9.81) = 2.04 s, or 102 steps, to stop, and
        // slides about 3.06.
        Steps(250);
        EXPECT_NEAR(slider->transform().position().x, 9 / (2 * c.mu * 9.81f), 0.04f);
        // With default friction the slider stops near x = 0.76, less than two radii from x = 0, so
        // the next ball would fall onto it if it stayed.
        engine().world().Destroy(slider);
        engine().Frame(0);

        // Bounce: dropped from 2 above the floor, it rises back to e^2 of that.
        ballTree["transform"]["position"] = {0, 2.5, 0};
        Obj drop = eng::Instantiate(engine(), ballTree, "test");
        float peak = 0;
        bool landed = false;
        for (int i = 0; i < 150; ++i) {
            Steps(1);
            // Height of the ball's lowest point above the floor: its centre less the radius of
            // 0.5.
            float y = drop->transform().position().y - 0.5f;
            // The peak counts only from the first upward velocity, since the start height of 2
            // would otherwise win. A ball that never rebounds leaves the peak at 0, which is what
            // a bounce of 0 expects.
            if (Body(drop).velocity().y > 0) landed = true;
            if (landed) peak = std::max(peak, y);
        }
        // The rebound height goes with the square of the restitution: 0.4 gives 2 * 0.16 = 0.32
        // and 0.7 gives 0.98.
        EXPECT_NEAR(peak, 2 * c.bounce * c.bounce, 0.1f);
        engine().world().Destroy(drop);
        engine().world().Destroy(floor);
        engine().Frame(0);
    }
}

TEST_F(PhysicsTest, ABodyOfSeveralCollidersTakesTheMaterialOfItsFirst) {
    Floor();
    Obj ball = Ball("Ball", {0, 0.5f, 0});
    Body(ball).SetFreezeRotation(true, true, true);
    auto* first = ball->GetComponent<eng::SphereCollider>();
    first->friction = 0.2f;
    // This sphere's lowest point is 0.2 above the floor, so it never touches, and frozen rotation
    // keeps it there.
    Obj part = Make("Part", {0, 0.5f, 0.4f}, ball);
    auto* later = part->AddComponent<eng::SphereCollider>();
    later->radius = 0.3f;
    later->friction = 1.0f;
    Steps(10);
    Body(ball).SetVelocity({3, 0, 0});
    Steps(250);
    // The first collider's 0.2 and the floor's 0.6 average to 0.4, a slide of 1.15. Taking the
    // later collider's 1.0 would average 0.8 and stop the ball at 0.57.
    EXPECT_NEAR(ball->transform().position().x, 9 / (2 * 0.4f * 9.81f), 0.04f);
}

// The contact pools are sized for a battle; a scene with more touching pairs than they hold
// must still rest every body and report every first touch.
TEST_F(PhysicsTest, MoreTouchingPairsThanThePoolsHoldAllRestAndReport) {
    Floor();
    std::vector<Obj> balls;
    // A spacing of 0.75 against a diameter of 0.6 keeps the balls apart, so there is one pair per
    // ball, all with the floor. The last row lies at -9.5 + 25 * 0.75 = 9.25, still on the floor,
    // which ends at 10.
    for (int x = 0; x < 26; ++x)
        for (int z = 0; z < 26; ++z)
            balls.push_back(Ball("Ball",
                                 {-9.5f + static_cast<float>(x) * 0.75f, 0.4f,
                                  -9.5f + static_cast<float>(z) * 0.75f},
                                 0.3f));
    Steps(60);
    int resting = 0, touched = 0;
    for (Obj& b : balls) {
        // The comparison adds 1 or 0, so each sum must reach 26 * 26 = 676.
        resting += std::abs(b->transform().position().y - 0.3f) < 0.01f;
        touched += ProbeOf(b).Count("Floor") == 1;
    }
    EXPECT_EQ(resting, 676);
    EXPECT_EQ(touched, 676);
}

}  // namespace
}  // namespace physics_test
