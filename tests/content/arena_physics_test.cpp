// Tops built the way the game builds them, dropped and pushed around the real arena.
#include <algorithm>
#include <cmath>
#include <string>

#include "content_fixture.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "game/flow/top_physics.h"

namespace content_test {
namespace {

using eng::Vec3;

// Remembers the tags of everything the top begins touching.
class TagProbe : public eng::Component {
public:
    std::vector<std::string> tags;
    int triggers = 0;
    void OnCollisionEnter(const eng::Collision& c) override { tags.push_back(c.tag()); }
    void OnTriggerEnter(eng::Collider&) override { ++triggers; }
    bool Touched(const std::string& tag) const {
        return std::find(tags.begin(), tags.end(), tag) != tags.end();
    }
};

class ArenaPhysics : public ContentTest {
protected:
    void SetUp() override { arena_ = Load("Scene_prefab/Scene1"); }

    // A real top, completed as the game does it: body first, then the sphere, then the scale.
    TagProbe* Top(Vec3 at, float scale) {
        eng::Obj top = Load("Tuoluo_prefab/b1");
        top->transform().SetPosition(at);
        eng::Rigidbody* body = game::TopBody(*top);
        body->SetFreezeRotation(true, false, true);
        eng::SphereCollider* sphere = game::TopSphere(*top);
        sphere->center = {0, 0.1f, 0};
        sphere->radius = 0.1f;
        top->transform().SetLocalScale({scale, scale, scale});
        return top->AddComponent<TagProbe>();
    }
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame)); }

    eng::Obj arena_;
};

TEST_F(ArenaPhysics, TopsDroppedWhereTheGamePlacesThemLandOnTheFloorSafely) {
    ASSERT_TRUE(arena_);
    struct Case {
        const char* what;
        float arenaScale;
        Vec3 at;
        float topScale;
    };
    const Case cases[] = {
        {"home screen", 2.0f, {0, 1, -1.4f}, 3.0f},
        {"match start", 2.2f, {0, 1, 0}, 1.5f},
        {"outermost spawn point", 2.0f, {2.2f, 1, 0}, 1.5f},
        {"big-match spawn point", 2.2f, {-1.1f, 1, 1.91f}, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        arena_->transform().SetLocalScale({c.arenaScale, c.arenaScale, c.arenaScale});
        TagProbe* top = Top(c.at, c.topScale);
        Seconds(1.5f);
        const Vec3 p = top->transform().position();
        EXPECT_NEAR(p.y, 0.0f, 0.03f) << "resting on the floor surface";
        EXPECT_NEAR(p.x, c.at.x, 0.05f);
        EXPECT_NEAR(p.z, c.at.z, 0.05f);
        EXPECT_FALSE(top->Touched("plane"));
        EXPECT_FALSE(top->Touched("weiqiang"));
        engine_.world().Destroy(top->object());
        Frames(1);
    }
}

TEST_F(ArenaPhysics, AHardPushEndsOnAWallOrThroughAGapOnTheOutsideGround) {
    ASSERT_TRUE(arena_);
    // Wall blocks are centred every 30 degrees from 15; the gaps lie in between (0, 30, ...).
    struct Case {
        const char* what;
        float degrees;
        const char* touches;
    };
    const Case cases[] = {{"into a block", 15, "weiqiang"},
                          {"through the gap ahead", 0, "plane"},
                          {"through a side gap", 90, "plane"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const float a = c.degrees * eng::kDeg2Rad;
        const Vec3 out{std::sin(a), 0, std::cos(a)};
        TagProbe* top = Top(out * 2.2f, 1.5f);
        Seconds(0.5f);
        top->gameObject().GetComponent<eng::Rigidbody>()->AddForce(out * 5.0f,
                                                                   eng::ForceMode::Impulse);
        Seconds(3.0f);
        EXPECT_TRUE(top->Touched(c.touches));
        engine_.world().Destroy(top->object());
        Frames(1);
    }
}

TEST_F(ArenaPhysics, ATopPushedOntoASpringPadEntersItsTrigger) {
    ASSERT_TRUE(arena_);
    // Pad1 lies at world (-1.9, 0, 0.7) at the home scale; start 0.7 in front of it.
    TagProbe* top = Top({-1.9f, 1, 0}, 1.5f);
    Seconds(1.0f);
    EXPECT_EQ(top->triggers, 0);
    top->gameObject().GetComponent<eng::Rigidbody>()->AddForce({0, 0, 3}, eng::ForceMode::Impulse);
    Seconds(1.0f);
    EXPECT_EQ(top->triggers, 1);
}

TEST_F(ArenaPhysics, HitsCarryAnEnemyTopAsFarAsTheMaterialIsMeantTo) {
    ASSERT_TRUE(arena_);
    // Impulses the contact rules give: an enemy bump, the player's recoil, a base hit, the
    // strongest top's hit and the impact skill. A base hit carries about twice the 0.8 units
    // of plain 0.6 friction; strong hits grow about in step with their force, not its square.
    struct Case {
        float impulse;
        float lo, hi;  // distance slid, world units
    } cases[] = {{1.3f, 0.45f, 0.75f},
                 {2.6f, 1.1f, 1.45f},
                 {3.12f, 1.4f, 1.8f},
                 {4.32f, 2.1f, 2.6f},
                 {6.0f, 3.1f, 3.8f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.impulse);
        TagProbe* top = Top({-1.5f, 1, 0.5f}, 1.5f);
        Seconds(1.0f);
        const Vec3 from = top->transform().position();
        auto* body = top->gameObject().GetComponent<eng::Rigidbody>();
        body->AddForce({c.impulse, 0, 0}, eng::ForceMode::Impulse);
        Seconds(3.5f);
        const float slid = top->transform().position().x - from.x;
        EXPECT_GE(slid, c.lo);
        EXPECT_LE(slid, c.hi);
        EXPECT_LT(body->velocity().Length(), 0.02f) << "still sliding";
        EXPECT_FALSE(top->Touched("weiqiang"));
        engine_.world().Destroy(top->object());
        Frames(1);
    }
}

}  // namespace
}  // namespace content_test
