// The ten tops: the body the game's sphere collider stands for, the entrance then the spin
// about the vertical axis, and the colour of each top's shop record.
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "content_fixture.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/animator.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shadow_caster.h"
#include "game/battle/rotate_vector3.h"

namespace content_test {
namespace {

using eng::Vec3;

std::string TopPath(int n) {
    return "Tuoluo_prefab/b" + std::to_string(n);
}

// The pose after the entrance: every animation player at the end of its state.
void FinishEntrance(eng::Obj top) {
    std::vector<eng::Animator*> animators;
    top->GetComponentsInChildren(animators, true);
    for (eng::Animator* a : animators) a->Sample(a->stateLength);
}

class Tops : public ContentTest, public ::testing::WithParamInterface<int> {};

TEST_P(Tops, BodyFillsTheColliderTheGameAdds) {
    eng::Obj top = Load(TopPath(GetParam()));
    ASSERT_TRUE(top);
    FinishEntrance(top);
    // The game adds a sphere at (0, 0.1, 0) of radius 0.1 in the top's own units: the tip
    // stands where the sphere touches the ground and the body is about as wide and tall.
    const Box b = MeshBounds(top);
    EXPECT_NEAR(b.lo.y, 0.0f, 0.01f) << "the tip must touch the ground the collider rests on";
    EXPECT_GE(b.hi.y, 0.17f);
    EXPECT_LE(b.hi.y, 0.23f);
    for (float v : {b.lo.x, b.lo.z}) {
        EXPECT_LE(v, -0.09f) << "body much narrower than its collider";
        EXPECT_GE(v, -0.125f) << "body sticks far out of its collider";
    }
    for (float v : {b.hi.x, b.hi.z}) {
        EXPECT_GE(v, 0.09f);
        EXPECT_LE(v, 0.125f);
    }
    // The prefab brings the shadow, and the body and sphere the game completes: one of each,
    // on the top itself, solid, in the place the game gives the sphere.
    std::vector<eng::Collider*> colliders;
    std::vector<eng::Rigidbody*> bodies;
    top->GetComponentsInChildren(colliders, true);
    top->GetComponentsInChildren(bodies, true);
    ASSERT_EQ(colliders.size(), 1u);
    ASSERT_EQ(bodies.size(), 1u);
    auto* sphere = top->GetComponent<eng::SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_FALSE(sphere->isTrigger);
    EXPECT_EQ(sphere->center, (Vec3{0, 0.1f, 0}));
    EXPECT_FLOAT_EQ(sphere->radius, 0.1f);
    EXPECT_EQ(&bodies[0]->gameObject(), top.get());
    EXPECT_NE(top->GetComponent<eng::ShadowCaster>(), nullptr);
}

TEST_F(ContentTest, EveryTopHasTheSameWeightAndMaterial) {
    // Tops differ in their forces, which live in the shop table; a heavier or more slippery
    // model would make a top stronger or weaker than its record says.
    eng::Obj first = Load(TopPath(1));
    ASSERT_TRUE(first);
    auto* body = first->GetComponent<eng::Rigidbody>();
    auto* sphere = first->GetComponent<eng::SphereCollider>();
    ASSERT_TRUE(body && sphere);
    EXPECT_GT(body->mass, 0);
    EXPECT_GT(sphere->friction, 0);
    EXPECT_LT(sphere->restitution, 1);
    for (int n = 2; n <= 10; ++n) {
        SCOPED_TRACE(n);
        eng::Obj top = Load(TopPath(n));
        ASSERT_TRUE(top);
        auto* b = top->GetComponent<eng::Rigidbody>();
        auto* s = top->GetComponent<eng::SphereCollider>();
        ASSERT_TRUE(b && s);
        EXPECT_EQ(b->mass, body->mass);
        EXPECT_EQ(b->drag, body->drag);
        EXPECT_EQ(b->angularDrag, body->angularDrag);
        EXPECT_EQ(s->friction, sphere->friction);
        EXPECT_EQ(s->restitution, sphere->restitution);
    }
}

TEST_P(Tops, SpinsAboutTheVerticalAxisOnceTheEntranceIsOver) {
    eng::Obj top = Load(TopPath(GetParam()));
    ASSERT_TRUE(top);
    auto* spin = top->GetComponentInChildren<game::RotateVector3>();
    ASSERT_NE(spin, nullptr);
    ASSERT_TRUE(spin->animator);
    // No floor here: the top's own body must not drop it while it turns.
    if (auto* body = top->GetComponent<eng::Rigidbody>()) body->useGravity = false;
    auto* entrance = spin->animator->GetComponent<eng::Animator>();
    ASSERT_NE(entrance, nullptr);
    EXPECT_GT(entrance->stateLength, 0.1f);

    const int entranceFrames =
        static_cast<int>(std::ceil(entrance->stateLength * 1.1f / kFrame)) + 2;
    Frames(entranceFrames);
    ASSERT_TRUE(spin->spinning());
    const Box before = MeshBounds(top);

    // A detail off the axis is what makes the turning visible.
    std::vector<eng::MeshRenderer*> meshes;
    top->GetComponentsInChildren(meshes);
    std::vector<Vec3> at;
    float farthest = 0;
    for (auto* m : meshes) {
        Vec3 p = m->transform().position();
        at.push_back(p);
        farthest = std::max(farthest, std::hypot(p.x, p.z));
    }
    EXPECT_GT(farthest, 0.03f) << "a fully symmetric top looks still while it spins";

    Frames(2);  // 40 degrees about the spin axis
    const Box after = MeshBounds(top);
    // Turning about the vertical axis keeps the tip down and the height; any other axis
    // would tip the top over.
    EXPECT_NEAR(after.lo.y, before.lo.y, 0.005f);
    EXPECT_NEAR(after.hi.y, before.hi.y, 0.005f);
    for (float v : {after.lo.x, after.lo.z, -after.hi.x, -after.hi.z}) EXPECT_GE(v, -0.13f);
    float moved = 0;
    for (size_t i = 0; i < meshes.size(); ++i)
        moved = std::max(moved, eng::Distance(meshes[i]->transform().position(), at[i]));
    EXPECT_GT(moved, 0.01f) << "the top does not turn";
}

TEST_P(Tops, BodyHasTheColourOfItsShopRecord) {
    const nlohmann::json table = ReadJson("DataConfigs/TuoLuoBase");
    if (!table.is_object()) GTEST_SKIP() << "DataConfigs/TuoLuoBase.json is not there yet";
    std::string want;
    for (const auto& rec : table.value("TuoLuoBase", nlohmann::json::array()))
        if (rec.value("ID", 0) == GetParam()) want = rec.value("Color", "");
    ASSERT_FALSE(want.empty()) << "no record for top " << GetParam();
    eng::Color c;
    ASSERT_TRUE(eng::Color::Parse(want, &c)) << want;

    eng::Obj top = Load(TopPath(GetParam()));
    ASSERT_TRUE(top);
    eng::Obj body = top->transform().Find("Spin/Model/Body");
    ASSERT_TRUE(body);
    auto* mesh = body->GetComponent<eng::MeshRenderer>();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->color.ToRGBA8(), c.ToRGBA8()) << "top " << GetParam() << " wants #" << want;
}

INSTANTIATE_TEST_SUITE_P(AllTen, Tops, ::testing::Range(1, 11),
                         [](const auto& test) { return "b" + std::to_string(test.param); });

TEST_F(ContentTest, EveryTopHasItsOwnShapeAndLaterTopsCarryMore) {
    std::set<std::string> shapes;
    size_t firstHalf = 0, secondHalf = 0;
    for (int n = 1; n <= 10; ++n) {
        eng::Obj top = Load(TopPath(n));
        ASSERT_TRUE(top);
        std::vector<eng::MeshRenderer*> meshes;
        top->GetComponentsInChildren(meshes);
        std::map<int, int> byKind;
        for (auto* m : meshes) ++byKind[static_cast<int>(m->mesh)];
        const Box b = MeshBounds(top);
        std::string shape = std::to_string(std::lround(b.hi.y * 100));
        for (auto [kind, count] : byKind)
            shape += " " + std::to_string(kind) + "x" + std::to_string(count);
        EXPECT_TRUE(shapes.insert(shape).second) << "top " << n << " looks like an earlier one";
        (n <= 5 ? firstHalf : secondHalf) += meshes.size();
    }
    // Higher tiers add blades, spikes and gold: the shop's order reads as progress.
    EXPECT_GT(secondHalf, firstHalf + 10);
}

}  // namespace
}  // namespace content_test
