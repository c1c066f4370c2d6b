// Contact-begin and trigger-enter hooks: when they fire, on whom, with what, and in which
// order; colliders that are off get none.
#include <cstring>

#include "physics_fixture.h"

namespace physics_test {
namespace {

TEST_F(PhysicsTest, TouchBeginsOnceOnBothSidesAndAgainOnlyAfterParting) {
    // The surfaces are 1.5 apart, so at 3 units a second A needs about 25 of the 40 steps to reach
    // B.
    Obj a = Ball("A", {-1, 0, 0}, 0.5f, false);
    Obj b = Ball("B", {1.5f, 0, 0}, 0.5f, false);
    Body(a).SetVelocity({3, 0, 0});
    Steps(40);
    ASSERT_EQ(ProbeOf(a).hits.size(), 1u);
    ASSERT_EQ(ProbeOf(b).hits.size(), 1u);
    // These references point into the probes' hit vectors, which may reallocate when another hit
    // is added. Read them only before the balls can touch again.
    const Probe::Hit& ha = ProbeOf(a).hits[0];
    const Probe::Hit& hb = ProbeOf(b).hits[0];
    EXPECT_EQ(ha.other, "B");
    EXPECT_EQ(hb.other, "A");
    EXPECT_EQ(ha.collision.gameObject, b);
    EXPECT_EQ(ha.collision.rigidbody, &Body(b));
    ASSERT_FALSE(ha.collision.contacts.empty());
    ASSERT_FALSE(hb.collision.contacts.empty());
    Vec3 p = ha.collision.contacts[0].point;
    EXPECT_GT(p.x, ha.selfPosition.x);
    EXPECT_LT(p.x, ha.otherPosition.x);
    // Found before the step moved A on by up to 0.06.
    EXPECT_NEAR(p.x, (ha.selfPosition.x + ha.otherPosition.x) / 2, 0.05f);
    EXPECT_EQ(hb.collision.contacts[0].point, p);
    // Each side gets the normal pointing from the other object towards itself, so the two sides
    // see opposite signs at the same point.
    EXPECT_LT(ha.collision.contacts[0].normal.x, -0.99f);  // from B towards A
    EXPECT_GT(hb.collision.contacts[0].normal.x, 0.99f);
    // Relative velocity is the other's minus one's own, taken before the hit changes either: 0 - 3
    // = -3.
    EXPECT_NEAR(ha.collision.relativeVelocity.x, -3, 1e-4f);

    // Held together: still one touch.
    Body(a).SetVelocity({1, 0, 0});
    // With B stopped and A still moving towards it, the pair stays pressed together and must not
    // report a fresh touch.
    Body(b).SetVelocity({0, 0, 0});
    Steps(30);
    EXPECT_EQ(ProbeOf(a).hits.size(), 1u);

    // Apart, then together again.
    Body(a).SetVelocity({0, 0, 0});
    // Centres 3 apart leave a gap of 2 between the surfaces. The steps that follow let the world
    // see the pair part, and parting alone must add no hit.
    b->transform().SetPosition(a->transform().position() + Vec3{3, 0, 0});
    Steps(5);
    EXPECT_EQ(ProbeOf(a).hits.size(), 1u);
    Body(a).SetVelocity({4, 0, 0});
    Steps(40);
    EXPECT_EQ(ProbeOf(a).Count("B"), 2);
    EXPECT_EQ(ProbeOf(b).Count("A"), 2);
}

TEST_F(PhysicsTest, SpheresPushedTogetherOnAFloorTouchOnceWhileTheyRest) {
    Floor();
    std::vector<Obj> row;
    for (int i = 0; i < 5; ++i) {
        row.push_back(
            Ball("S" + std::to_string(i), {-4.0f + 2.0f * static_cast<float>(i), 0.5f, 0}));
        // The two left balls roll right, the two right ones roll left and the middle one stands
        // still, so the row closes up from gaps of 1 until neighbours touch.
        Body(row.back()).SetVelocity({i < 2 ? 3.0f : i > 2 ? -3.0f : 0, 0, 0});
    }
    Steps(200);
    for (int i = 0; i + 1 < 5; ++i) {
        EXPECT_EQ(ProbeOf(row[i]).Count("S" + std::to_string(i + 1)), 1) << i;
        EXPECT_LT(Body(row[i]).velocity().Length(), 0.05f);
    }
}

TEST_F(PhysicsTest, ABodyFallingThroughATriggerEntersItOnBothSides) {
    Obj zone = Make("Zone", {0, 0, 0});
    auto* box = zone->AddComponent<eng::BoxCollider>();
    box->size = {4, 1, 4};
    box->isTrigger = true;
    zone->AddComponent<Probe>();
    Obj ball = Ball("Ball", {0, 3, 0});

    Steps(60);
    // Sixty steps are 1.2 s, in which a free fall from 3 covers about 7 units, so only something
    // holding the ball up could keep it above -2.
    EXPECT_LT(ball->transform().position().y, -2.0f) << "a trigger pushes nothing";
    EXPECT_EQ(ProbeOf(zone).Count("Ball", true), 1);
    EXPECT_EQ(ProbeOf(ball).Count("Zone", true), 1);
    // The total rules out a collision hit beside the trigger hit, as well as a second entry while
    // the ball passes through.
    EXPECT_EQ(ProbeOf(zone).hits.size(), 1u);
    EXPECT_EQ(ProbeOf(ball).hits.size(), 1u);
}

// set turns the ball's contacts off or on in one particular way; the test body is the same for
// each way.
struct OffCase {
    const char* name;
    std::function<void(Obj ball, bool on)> set;
};

class OffTest : public PhysicsTest, public ::testing::WithParamInterface<OffCase> {};

TEST_P(OffTest, ColliderThatIsOffGetsNoContactsAndTouchesAgainWhenBackOn) {
    Obj floor = Floor();
    // The ball hangs under a parent so that InactiveParent can switch it off from above without
    // touching the ball itself.
    Obj holder = Make("Holder", {0, 0.5f, 0});
    Obj ball = Make("Ball", {0, 0.5f, 0}, holder);
    ball->AddComponent<eng::Rigidbody>();
    ball->AddComponent<eng::SphereCollider>();
    ball->AddComponent<Probe>();
    Steps(5);
    ASSERT_EQ(ProbeOf(ball).Count("Floor"), 1);

    GetParam().set(ball, false);
    Steps(5);
    EXPECT_EQ(ProbeOf(ball).hits.size(), 1u);
    EXPECT_EQ(ProbeOf(floor).hits.size(), 1u);

    GetParam().set(ball, true);
    Steps(5);
    // Nothing moves the ball away in between, so switching off has to end the old touch by itself.
    // Coming back in the same place then counts as a new one on both sides.
    EXPECT_EQ(ProbeOf(ball).Count("Floor"), 2);
    EXPECT_EQ(ProbeOf(floor).Count("Ball"), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, OffTest,
    ::testing::Values(
        OffCase{"DisabledCollider",
                [](Obj b, bool on) { b->GetComponent<eng::SphereCollider>()->SetEnabled(on); }},
        OffCase{"DisabledBody",
                [](Obj b, bool on) { b->GetComponent<eng::Rigidbody>()->SetEnabled(on); }},
        OffCase{"InactiveObject", [](Obj b, bool on) { b->SetActive(on); }},
        OffCase{"InactiveParent", [](Obj b, bool on) { b->transform().parent()->SetActive(on); }}),
    [](const auto& test) { return std::string(test.param.name); });

// A touch needs the gap to be less than 0.5 plus 0.5 times the scale. GrownByTops reaches 0.5 +
// 0.675 = 1.175, just over its gap of 1.15, while NotEnough reaches 1.25 against 1.6.
struct ScaleCase {
    const char* name;
    float gap;   // centre distance from a static sphere of radius 0.5
    Vec3 scale;  // applied after a first step at scale 1
    bool onParent;
    bool touches;
};

class ScaleTest : public PhysicsTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ScaleTest, SphereTouchesAtItsScaledRadius) {
    const ScaleCase& c = GetParam();
    Obj post = Make("Post", {0, 0, 0});
    post->AddComponent<eng::SphereCollider>();
    Obj holder = Make("Holder", {c.gap, 0, 0});
    Obj ball = Make("Ball", {c.gap, 0, 0}, holder);
    ball->AddComponent<eng::Rigidbody>()->useGravity = false;
    ball->AddComponent<eng::SphereCollider>();
    ball->AddComponent<Probe>();
    Steps(1);
    // At scale 1 the radii add up to 1, below the smallest gap of 1.15, so a later touch can come
    // only from the scaling.
    ASSERT_TRUE(ProbeOf(ball).hits.empty());

    (c.onParent ? holder : ball)->transform().SetLocalScale(c.scale);
    // One step must pick up the new scale. For LargestAbsoluteAxis that is the -2 on z, which
    // gives a radius of 1 even though the gap lies along x.
    Steps(1);
    EXPECT_EQ(ProbeOf(ball).Count("Post"), c.touches ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Scales, ScaleTest,
    ::testing::Values(ScaleCase{"Grown", 1.45f, {2, 2, 2}, false, true},
                      ScaleCase{"GrownByTops", 1.15f, {1.35f, 1.35f, 1.35f}, false, true},
                      ScaleCase{"NotEnough", 1.6f, {1.5f, 1.5f, 1.5f}, false, false},
                      ScaleCase{"LargestAbsoluteAxis", 1.45f, {0.5f, 1, -2}, false, true},
                      ScaleCase{"ParentScale", 1.45f, {2, 2, 2}, true, true}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(PhysicsTest, HooksGoInColliderCreationOrderAndSkipWhatACallbackDestroys) {
    std::vector<std::string> log;
    Obj b1 = Ball("B1", {-2, 0.6f, 0});
    Obj b2 = Ball("B2", {0, 0.6f, 0});
    Obj b3 = Ball("B3", {2, 0.6f, 0});
    // Created after the balls, so the floor's collider comes last and each pair tells the ball
    // before the floor.
    Obj floor = Floor();
    auto record = [&log](Probe& p) {
        // The probe stores the hit before it runs onHit, so the last entry is the one being
        // reported.
        log.push_back(p.gameObject().name() + ":" + p.hits.back().other);
    };
    for (Obj o : {b1, b2, b3, floor}) ProbeOf(o).onHit = record;
    // All three land in the same step. B1's hook destroys B3 before its pair's turn; B2's
    // switches the floor's collider off before the floor hears of B2.
    ProbeOf(b1).onHit = [&, b3](Probe& p) {
        record(p);
        engine().world().Destroy(b3);
    };
    ProbeOf(b2).onHit = [&, floor](Probe& p) {
        record(p);
        floor->GetComponent<eng::BoxCollider>()->SetEnabled(false);
    };
    // Whole frames of one step each, not bare steps, so the engine's own frame work runs too. The
    // balls fall 0.1 and land in about the seventh.
    for (int i = 0; i < 10; ++i) engine().Frame(0.02f);

    // B1's pair is told on both sides. B2's hook then switches the floor off, which drops
    // Floor:B2, and the destroyed B3 drops its pair altogether.
    EXPECT_EQ(log, (std::vector<std::string>{"B1:Floor", "Floor:B1", "B2:Floor"}));
    EXPECT_FALSE(b3);
}

// A little arena with bodies thrown about; returns every pose after `steps` steps.
std::vector<float> RunArena(int steps) {
    eng::Engine engine(eng::EngineConfig{}, eng::MakeNullDrivers(false));
    eng::World& world = engine.world();
    auto box = [&](Vec3 at, Vec3 size) {
        Obj o = world.CreateObject("Wall");
        o->transform().SetPosition(at);
        o->AddComponent<eng::BoxCollider>()->size = size;
    };
    box({0, -0.5f, 0}, {12, 1, 12});
    box({6, 1, 0}, {1, 2, 12});
    box({-6, 1, 0}, {1, 2, 12});
    box({0, 1, 6}, {12, 2, 1});
    box({0, 1, -6}, {12, 2, 1});
    std::vector<Obj> bodies;
    uint32_t seed = 12345;
    // The top 24 bits of the seed fit a float exactly; divided by 2^24, doubled and less 1, they
    // give a value from -1 up to but not including 1. A generator local to each run makes the
    // sequence repeat.
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2 - 1;
    };
    for (int i = 0; i < 12; ++i) {
        Obj o = world.CreateObject("Top");
        // Braces evaluate left to right, so x always takes the earlier number and z the later.
        // Positions within 4 of the middle lie inside the walls, whose inner faces are at 5.5.
        o->transform().SetPosition({next() * 4, 0.5f + static_cast<float>(i % 3), next() * 4});
        o->transform().SetLocalScale(Vec3::One() * (1 + 0.3f * static_cast<float>(i % 2)));
        auto* rb = o->AddComponent<eng::Rigidbody>();
        // Even bodies can turn only about y, odd ones freely, so both kinds take part in the
        // comparison.
        rb->freezeRotationX = rb->freezeRotationZ = i % 2 == 0;
        if (i % 4 == 3)
            o->AddComponent<eng::BoxCollider>()->size = {0.6f, 0.6f, 0.6f};
        else
            o->AddComponent<eng::SphereCollider>()->radius = 0.3f;
        bodies.push_back(o);
    }
    for (int s = 0; s < steps; ++s) {
        // Kicks the bodies at step 0 and every 100 steps after, which keeps collisions coming
        // through a long run.
        if (s % 100 == 0)
            for (Obj o : bodies)
                o->GetComponent<eng::Rigidbody>()->AddForce({next() * 6, 1, next() * 6},
                                                            eng::ForceMode::Impulse);
        engine.physics().Step();
    }
    std::vector<float> poses;
    for (Obj o : bodies) {
        Vec3 p = o->transform().position();
        eng::Quat q = o->transform().rotation();
        poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return poses;
}

TEST(PhysicsDeterminism, SameInputsGiveTheSamePosesBitForBit) {
    std::vector<float> first = RunArena(1000), second = RunArena(1000);
    ASSERT_EQ(first.size(), second.size());
    // Comparing bytes is stricter than comparing floats: it even tells 0.0 from -0.0.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    EXPECT_NE(first, RunArena(10)) << "the bodies must have moved";
}

}  // namespace
}  // namespace physics_test
