// Transforms and prefabs: the placement rules moves, parenting and loaded trees rely on.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/instantiate.h"
#include "engine/core/log.h"
#include "engine/drivers/null/null_drivers.h"
#include "engine/runtime/engine.h"

namespace {

using eng::Obj;
using eng::Quat;
using eng::Vec3;

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Load takes the target by name through the load context, so the object it refers to has to be
// findable by the time Load runs.
class Holder : public eng::Component {
public:
    Obj target;
    float speed = 0;
    void Load(const nlohmann::json& f, const eng::LoadContext& ctx) override {
        speed = eng::JsonFloat(f, "speed", 0);
        target = ctx.FindObject(eng::JsonString(f, "target", ""));
    }
};

class TransformTest : public ::testing::Test {
protected:
    // The component is registered before a test loads a prefab, because the prefab data can only
    // refer to it by the registered name.
    TransformTest() : engine_(Config(), eng::MakeNullDrivers(false)) {
        engine_.registry().Register<Holder>("Holder");
    }
    static eng::EngineConfig Config() {
        eng::EngineConfig c;
        c.assetsDir = TUOLUO_TEST_DATA;
        return c;
    }
    eng::Engine engine_;
};

TEST_F(TransformTest, TranslateMovesAlongOwnAxesIgnoringScale) {
    Obj o = engine_.world().CreateObject("o");
    o->transform().SetLocalEulerAngles({0, 90, 0});
    // The scale is there to be ignored: if it counted, the move of 1 would end at x = 3 instead of
    // x = 1.
    o->transform().SetLocalScale({3, 3, 3});
    o->transform().Translate({0, 0, 1});
    ExpectNear(o->transform().position(), {1, 0, 0});  // +z forward turned right by yaw 90
}

TEST_F(TransformTest, SetParentKeepsWorldPlacementOrLocalValues) {
    Obj parent = engine_.world().CreateObject("p");
    parent->transform().SetPosition({5, 0, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    Obj a = engine_.world().CreateObject("a");
    a->transform().SetPosition({6, 1, 0});
    a->transform().SetParent(parent, true);
    ExpectNear(a->transform().position(), {6, 1, 0});
    // The world position stays, so the local one is worked back through the parent: (6 - 5) / 2 =
    // 0.5 for x and (1 - 0) / 2 = 0.5 for y.
    ExpectNear(a->transform().localPosition(), {0.5f, 0.5f, 0});
    Obj b = engine_.world().CreateObject("b");
    b->transform().SetLocalPosition({1, 0, 0});
    b->transform().SetParent(parent, false);
    // Here the local values stay and the world ones change: the parent's 5 plus its scale 2 times
    // the local 1 gives 7, and b takes on the scale of 2.
    ExpectNear(b->transform().position(), {7, 0, 0});
    ExpectNear(b->transform().lossyScale(), {2, 2, 2});
}

TEST_F(TransformTest, EulerAnglesRoundTripAndNormalizeLikeTheEngineContract) {
    struct Case {
        // Angles come back without a negative sign, so -90 returns as 270. The last case turns
        // about all three axes at once, which fails if Euler and ToEuler disagree on the order of
        // the turns.
        Vec3 in, out;
    } cases[] = {
        {{0, 90, 0}, {0, 90, 0}}, {{0, -90, 0}, {0, 270, 0}}, {{30, 45, 10}, {30, 45, 10}}};
    for (const Case& c : cases) {
        // The tolerance is wider than the default 1e-4 because the angles are in degrees and pass
        // through trigonometry in both directions.
        ExpectNear(Quat::Euler(c.in).ToEuler(), c.out, 1e-3f);
    }
    // A vector shorter than 1e-5 normalizes to zero rather than blowing up.
    ExpectNear(Vec3{1e-6f, 0, 0}.Normalized(), {0, 0, 0});
}

TEST_F(TransformTest, PrefabBuildsTreeWithFieldsAndRelativeReferences) {
    eng::PrefabRef prefab = engine_.assets().LoadPrefab("Prefabs/holder");
    ASSERT_TRUE(prefab);
    Obj root = eng::Instantiate(engine_, prefab);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->tag(), "buff");
    Holder* h = root->GetComponent<Holder>();
    ASSERT_NE(h, nullptr);
    EXPECT_FLOAT_EQ(h->speed, 2.5f);
    ASSERT_TRUE(h->target);
    EXPECT_EQ(h->target->name(), "Ring");
    ExpectNear(h->target->transform().position(), {1, 2, 3.5f});
    // Find follows the path through child names and also reaches an object that is itself
    // inactive.
    EXPECT_FALSE(root->transform().Find("Body/Ring")->activeSelf());
}

TEST_F(TransformTest, BrokenPrefabsGiveOneErrorNamingTheFile) {
    std::vector<std::string> lines;
    // The sink holds a reference to the local lines, and each view is copied into a string because
    // the text behind it need not outlive the call.
    eng::Log::SetSink([&](eng::LogLevel level, std::string_view, std::string_view line) {
        if (level == eng::LogLevel::Error) lines.emplace_back(line);
    });
    EXPECT_FALSE(engine_.assets().LoadPrefab("Prefabs/missing"));
    EXPECT_FALSE(engine_.assets().LoadPrefab("Prefabs/broken"));
    // The sink is taken off before the first ASSERT, since a failing ASSERT returns at once and
    // would leave a sink that points at a dead vector.
    eng::Log::SetSink(nullptr);
    // Exactly two lines means one error per failed load, and it has to be an ASSERT because the
    // lines are indexed next.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("missing"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("broken"), std::string::npos) << lines[1];
}

}  // namespace
