// Spheres against cylinders (the round arena floor, round pads and pillars): resting, rolling
// off the rim, hitting the side, and the contact reported at the right place and facing the
// right way, in either order of creation and for a tilted cylinder too.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/collider.h"
#include "physics_fixture.h"

namespace {

using eng::Obj;
using eng::Vec3;
using physics_test::PhysicsTest;
using physics_test::Probe;

class SphereCylinder : public PhysicsTest {
protected:
    // A static cylinder of radius 3 and height 0.5 whose top face is at y = 0.
    Obj Disc(Vec3 centre = {0, -0.25f, 0}) {
        Obj o = Make("Disc", centre);
        auto* c = o->AddComponent<eng::CylinderCollider>();
        c->radius = 3;
        c->height = 0.5f;
        o->AddComponent<Probe>();
        return o;
    }
};

TEST_F(SphereCylinder, RestsOnTheTopFaceAsOnABoxFloor) {
    // Either order of creation: the pair reaches the contact code both ways round.
    for (bool discFirst : {true, false}) {
        SCOPED_TRACE(discFirst ? "disc first" : "ball first");
        Obj disc = discFirst ? Disc() : Obj{};
        Obj ball = Ball("Ball", {1.5f, 1, -1});
        if (!discFirst) disc = Disc();
        Steps(150);
        Vec3 p = ball->transform().position();
        EXPECT_NEAR(p.y, 0.5f, 0.02f);
        EXPECT_NEAR(p.x, 1.5f, 1e-3f);
        EXPECT_NEAR(Body(ball).velocity().y, 0, 0.05f);
        ASSERT_EQ(ProbeOf(ball).Count("Disc"), 1);
        const eng::Collision& hit = ProbeOf(ball).hits[0].collision;
        ASSERT_FALSE(hit.contacts.empty());
        EXPECT_NEAR(hit.contacts[0].point.y, 0, 0.05f);
        EXPECT_NEAR(hit.contacts[0].point.x, 1.5f, 0.05f);
        EXPECT_GT(hit.contacts[0].normal.y, 0.99f);
        EXPECT_EQ(ProbeOf(disc).Count("Ball"), 1);
        engine().world().Destroy(ball);
        engine().world().Destroy(disc);
        engine().Frame(1.0f / 60);
    }
}

TEST_F(SphereCylinder, RollsOffTheRimAndBouncesOffTheSide) {
    Disc();
    Obj rolling = Ball("Rolling", {2, 0.5f, 0});
    Body(rolling).SetVelocity({3, 0, 0});
    Steps(100);
    EXPECT_LT(rolling->transform().position().y, -1) << "it should fall past the rim";
    EXPECT_GT(rolling->transform().position().x, 3);

    // A ball flying at the side, below the top face, comes back the way it came.
    Obj flying = Ball("Flying", {5, -0.25f, 0}, 0.2f, false);
    Body(flying).SetVelocity({-4, 0, 0});
    Steps(50);
    EXPECT_GT(Body(flying).velocity().x, 0) << "no bounce is set, but it may not pass through";
    EXPECT_GE(flying->transform().position().x, 3.1f);
    ASSERT_GE(ProbeOf(flying).Count("Disc"), 1);
    const auto& c = ProbeOf(flying).hits[0].collision.contacts;
    ASSERT_FALSE(c.empty());
    EXPECT_NEAR(c[0].point.x, 3, 0.05f);
    EXPECT_GT(c[0].normal.x, 0.99f);
}

TEST_F(SphereCylinder, TiltedCylinderPushesAlongItsOwnAxis) {
    // Tilted 90 degrees about z: its flat faces look along x, at x = -0.25 and 0.25.
    Obj disc = Disc({0, 0, 0});
    disc->transform().SetRotation(eng::Quat::Euler(0, 0, 90));
    Obj ball = Ball("Ball", {-1, 0, 0}, 0.5f, false);
    Body(ball).SetVelocity({2, 0, 0});
    Steps(60);
    EXPECT_LE(ball->transform().position().x, -0.74f);
    ASSERT_GE(ProbeOf(ball).Count("Disc"), 1);
    const auto& c = ProbeOf(ball).hits[0].collision.contacts;
    ASSERT_FALSE(c.empty());
    EXPECT_NEAR(c[0].point.x, -0.25f, 0.05f);
    EXPECT_NEAR(c[0].point.y, 0, 0.05f);
    EXPECT_LT(c[0].normal.x, -0.99f);
}

}  // namespace
