// The arena: a floor the tops stand on, deadly walls round it, deadly ground below it, and
// spring pads that throw enemies out; sized for the places the game drops tops.
#include <algorithm>
#include <cmath>

#include "content_fixture.h"
#include "engine/physics/collider.h"

namespace content_test {
namespace {

using eng::Vec3;

constexpr float kTopRadius = 0.15f;  // sphere of 0.1 at the match scale 1.5

// Horizontal distance from p to a collider's box, measured in the collider's own frame.
float HorizontalGap(const eng::Collider& c, Vec3 p) {
    Box local;
    if (auto* b = dynamic_cast<const eng::BoxCollider*>(&c)) {
        local.Add(b->center - b->size * 0.5f);
        local.Add(b->center + b->size * 0.5f);
    } else {
        // Only boxes are measured. Any other shape counts as very far away, so a check that asks
        // for a minimum clearance holds for it.
        return 1e9f;
    }
    const eng::Mat4& toWorld = c.transform().localToWorld();
    // In the collider's own frame the box is aligned with the axes even when the object is turned
    // or scaled, so clamping each coordinate gives the nearest point.
    Vec3 q = toWorld.InverseAffine().MultiplyPoint(p);
    Vec3 nearest{std::clamp(q.x, local.lo.x, local.hi.x), std::clamp(q.y, local.lo.y, local.hi.y),
                 std::clamp(q.z, local.lo.z, local.hi.z)};
    // The difference is taken in world space because callers compare it with world distances. A
    // point inside the box clamps to itself and gives a gap of about 0; height is ignored.
    Vec3 d = toWorld.MultiplyPoint(nearest) - p;
    return std::hypot(d.x, d.z);
}

// Plain pointers to components that belong to the loaded arena; nothing here frees them.
struct Parts {
    std::vector<eng::Collider*> walls, ground, floors, triggers;
};

Parts Sort(eng::Obj arena) {
    std::vector<eng::Collider*> all;
    arena->GetComponentsInChildren(all);
    Parts p;
    for (eng::Collider* c : all) {
        const std::string& tag = c->gameObject().tag();
        // The trigger test comes before the tags, so a pad lands in triggers whatever its tag is.
        // A solid collider with neither tag falls through to floors, which is why a misspelt wall
        // tag shows up as a second floor.
        if (c->isTrigger)
            p.triggers.push_back(c);
        else if (tag == "weiqiang")
            p.walls.push_back(c);
        else if (tag == "plane")
            p.ground.push_back(c);
        else
            p.floors.push_back(c);
    }
    return p;
}

// The parameter is the arena's uniform scale, so each TEST_P below runs once per listed scale.
class Arena : public ContentTest, public ::testing::WithParamInterface<float> {
protected:
    void SetUp() override {
        arena_ = Load("Scene_prefab/Scene1");
        // A fatal failure in SetUp keeps the test body from running, so the bodies can use arena_
        // and parts_ without checking again.
        ASSERT_TRUE(arena_);
        arena_->transform().SetLocalScale({GetParam(), GetParam(), GetParam()});
        parts_ = Sort(arena_);
    }
    eng::Obj arena_;
    Parts parts_;
};

TEST_P(Arena, FloorCarriesTheTopsAtHeightZeroWithoutBeingDeadly) {
    ASSERT_EQ(parts_.floors.size(), 1u) << "one floor, tagged neither plane nor weiqiang";
    const Box floor = ColliderBounds(*parts_.floors[0]);
    EXPECT_NEAR(floor.hi.y, 0.0f, 1e-4f) << "spawn points and shadows sit at height 0";
    // The documented spawn radius: on the floor and clear of the walls.
    for (Vec3 p : {Vec3{2.3f, 0, 0}, Vec3{0, 0, -2.3f}, Vec3{-1.63f, 0, 1.63f}}) {
        // floor.hi.x serves as the floor's radius, which relies on the floor being centred on the
        // origin. For the first point it must exceed 2.3 + 0.15 = 2.45.
        EXPECT_LT(std::hypot(p.x, p.z) + kTopRadius, floor.hi.x) << eng::ToString(p);
        for (eng::Collider* w : parts_.walls)
            EXPECT_GT(HorizontalGap(*w, p), kTopRadius + 0.3f)
                << eng::ToString(p) << " too close to " << w->gameObject().name();
    }
    // Where the player's top is dropped (home, match start): well inside, off the pads.
    for (Vec3 p : {Vec3{0, 0, -1.4f}, Vec3{0, 0, 0}}) {
        for (eng::Collider* w : parts_.walls)
            EXPECT_GT(HorizontalGap(*w, p), 1.0f) << eng::ToString(p);
        for (eng::Collider* t : parts_.triggers) {
            const Box b = ColliderBounds(*t);
            const Vec3 c = (b.lo + b.hi) * 0.5f;
            // Clearance from a pad is its half width along x, plus the top's radius, plus a margin
            // of 0.3.
            EXPECT_GT(std::hypot(p.x - c.x, p.z - c.z),
                      (b.hi.x - b.lo.x) * 0.5f + kTopRadius + 0.3f)
                << eng::ToString(p);
        }
    }
}

TEST_P(Arena, WallsRingTheFloorWithGapsAndTheGroundCatchesWhatFallsOff) {
    ASSERT_GE(parts_.walls.size(), 8u);
    // at(0) throws when no floor was found, so the test fails instead of reading past the end.
    const Box floor = ColliderBounds(*parts_.floors.at(0));
    const float floorRadius = floor.hi.x;
    Box walls;
    for (eng::Collider* w : parts_.walls) {
        const Box b = ColliderBounds(*w);
        walls.Add(b);
        EXPECT_LE(b.lo.y, 0.01f) << "a top slides under " << w->gameObject().name();
        // The wall must reach at least 0.35: a top's full height of 0.3 plus 0.05.
        EXPECT_GE(b.hi.y, 2 * kTopRadius + 0.05f) << "a top hops over " << w->gameObject().name();
    }
    EXPECT_NEAR(walls.hi.x, floorRadius, 0.2f) << "the walls stand at the floor's edge";

    // Between neighbouring blocks there is room for a top to slip out.
    int gaps = 0;
    // 720 steps probe the ring every half degree, just inside the floor's edge.
    const int steps = 720;
    for (int i = 0; i < steps; ++i) {
        const float a = 2 * eng::kPi * static_cast<float>(i) / steps;
        const Vec3 p{floorRadius * 0.97f * std::cos(a), kTopRadius,
                     floorRadius * 0.97f * std::sin(a)};
        // A direction is open only if a top centred there would touch none of the walls.
        bool open = std::all_of(parts_.walls.begin(), parts_.walls.end(), [&](eng::Collider* w) {
            return HorizontalGap(*w, p) > kTopRadius;
        });
        gaps += open;
    }
    EXPECT_GT(gaps, 0) << "walls without a gap";
    // At most 239 of the 720 directions may be open, a little under 120 degrees in total.
    EXPECT_LT(gaps, steps / 3) << "more gap than wall";

    ASSERT_FALSE(parts_.ground.empty());
    Box ground;
    for (eng::Collider* g : parts_.ground) ground.Add(ColliderBounds(*g));
    EXPECT_LT(ground.hi.y, floor.hi.y - 0.5f) << "the outside ground lies well below the floor";
    // Negating the low sides turns all four into distances from the origin, so one comparison
    // covers every direction.
    for (float v : {-ground.lo.x, ground.hi.x, -ground.lo.z, ground.hi.z})
        EXPECT_GT(v, 4 * floorRadius) << "a top thrown over a wall must land on it";
}

TEST_P(Arena, SpringPadsSitOnTheFloorWhereTopsRoll) {
    ASSERT_GE(parts_.triggers.size(), 1u);
    ASSERT_LE(parts_.triggers.size(), 2u);
    const float floorRadius = ColliderBounds(*parts_.floors.at(0)).hi.x;
    for (eng::Collider* t : parts_.triggers) {
        const Box b = ColliderBounds(*t);
        const Vec3 c = (b.lo + b.hi) * 0.5f;
        EXPECT_LT(std::hypot(c.x, c.z), floorRadius - 0.4f) << "pad outside the walls";
        EXPECT_GT(std::hypot(c.x, c.z), 0.3f * floorRadius) << "pad in the crowded middle";
        // A top's sphere centre rides kTopRadius above the floor: the volume must reach it.
        EXPECT_LE(b.lo.y, 0.02f);
        EXPECT_GE(b.hi.y, kTopRadius);
        // Sort ignores the tag of a trigger, so a pad carrying one of the deadly tags would be
        // noticed only here.
        EXPECT_NE(t->gameObject().tag(), "plane");
        EXPECT_NE(t->gameObject().tag(), "weiqiang");
    }
}

INSTANTIATE_TEST_SUITE_P(HomeAndBigMatch, Arena, ::testing::Values(2.0f, 2.2f),
                         [](const auto& test) { return test.param > 2.1f ? "x2_2" : "x2"; });

// Uses the plain fixture because Arena's SetUp overwrites the scale stored in the prefab.
TEST_F(ContentTest, ArenaStartsAtItsHomeScale) {
    eng::Obj arena = Load("Scene_prefab/Scene1");
    ASSERT_TRUE(arena);
    EXPECT_EQ(arena->transform().localScale().x, 2.0f);
    EXPECT_EQ(arena->transform().localScale().z, 2.0f);
}

}  // namespace
}  // namespace content_test
