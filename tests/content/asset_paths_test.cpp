// Every prefab the game loads by path exists, builds without an error line and names only
// fields its components read (a misspelt field silently falls back to a default).
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "content_fixture.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"

namespace content_test {
namespace {

// Gives 10 tops, 4 fixed paths and up to 4 named by PlayerData, 18 in full. A key that is missing
// or not a string is skipped without a message; the caller notices it by the count.
std::vector<std::string> PathsTheGameLoads(const nlohmann::json& playerData) {
    std::vector<std::string> paths;
    for (int n = 1; n <= 10; ++n) paths.push_back("Tuoluo_prefab/b" + std::to_string(n));
    for (const char* p :
         {"Scene_prefab/Scene1", "Effect/chuchang", "Effect/shengji_li", "Effect/buff"})
        paths.push_back(p);
    for (const char* key : {"difang_tuowei", "wofang_tuowei", "pengzhuang_huohua", "shengli"})
        if (playerData.is_object() && playerData.value(key, nlohmann::json()).is_string())
            paths.push_back(playerData[key].get<std::string>());
    return paths;
}

// Maps each component type to the fields it may carry in a prefab. A field or component added to
// the game's prefabs must be added here too, or Lint reports it as unknown.
const std::map<std::string, std::set<std::string>>& KnownFields() {
    static const std::set<std::string> kCollider{"center", "isTrigger", "enabled", "friction",
                                                 "restitution"};
    // base is taken by value, so each collider type extends its own copy and the shared kCollider
    // set stays as it is.
    auto with = [](std::set<std::string> base, std::initializer_list<const char*> more) {
        for (const char* m : more) base.insert(m);
        return base;
    };
    static const std::map<std::string, std::set<std::string>> kFields{
        {"MeshRenderer", {"mesh", "color", "emissive"}},
        {"ShadowCaster", {"groundY", "radius", "opacity", "fadeHeight"}},
        {"DestroyAfter", {"seconds"}},
        {"Animator", {"stateLength", "loop", "keys"}},
        {"TrailRenderer",
         {"time", "startWidth", "endWidth", "startColor", "endColor", "minVertexDistance",
          "emitting"}},
        {"ParticleSystem",
         {"duration", "loop", "playOnAwake", "rate", "burst", "lifetime", "speed", "startSize",
          "endSize", "startColor", "endColor", "shape", "radius", "coneAngle", "velocity",
          "gravity", "worldSpace", "maxParticles", "blend"}},
        {"SphereCollider", with(kCollider, {"radius"})},
        {"BoxCollider", with(kCollider, {"size"})},
        {"CylinderCollider", with(kCollider, {"radius", "height"})},
        {"Rigidbody",
         {"mass", "drag", "angularDrag", "useGravity", "isKinematic", "freezeRotation", "enabled"}},
        {"RotateVector3", {"animator"}},
    };
    return kFields;
}

// Walks a prefab tree and reports keys that nothing reads.
void Lint(const nlohmann::json& node, const std::string& where, std::vector<std::string>* out) {
    static const std::set<std::string> kNode{"name",       "tag",      "active", "transform",
                                             "components", "children", "prefab"};
    static const std::set<std::string> kTransform{"position", "rotation", "scale"};
    static const std::set<std::string> kKey{"t", "position", "rotation", "scale"};
    // Looks at one object's own keys and does not go into nested values, so transforms, components
    // and animation keys each need their own call.
    auto check = [&](const nlohmann::json& obj, const std::set<std::string>& allowed,
                     const std::string& what) {
        for (auto it = obj.begin(); it != obj.end(); ++it)
            if (!allowed.count(it.key()))
                out->push_back(what + ": unknown key \"" + it.key() + "\"");
    };
    // The path grows with each level, so a message shows where in the tree the bad key sits; a
    // node without a name appears as "?".
    const std::string here = where + "/" + node.value("name", std::string("?"));
    check(node, kNode, here);
    // The contains test has to come first: node is const, and indexing a const json object with a
    // missing key is undefined.
    if (node.contains("transform")) check(node["transform"], kTransform, here + " transform");
    for (const auto& c : node.value("components", nlohmann::json::array())) {
        const std::string type = c.value("type", std::string());
        auto known = KnownFields().find(type);
        // Without a field list there is nothing to compare against, so the type itself is reported
        // and its fields are skipped. A component lacking "type" ends up here as well.
        if (known == KnownFields().end()) {
            out->push_back(here + ": component \"" + type + "\" has no field list here");
            continue;
        }
        // A copy, because "type" is allowed on every component but is not part of the table.
        std::set<std::string> allowed = known->second;
        allowed.insert("type");
        check(c, allowed, here + " " + type);
        // Animation keys are objects inside an array, out of reach of the flat check above.
        if (type == "Animator")
            for (const auto& k : c.value("keys", nlohmann::json::array()))
                check(k, kKey, here + " key");
    }
    // Children are walked the same way. A node's "prefab" value is accepted as a key, but the
    // prefab it names is not opened from here.
    for (const auto& child : node.value("children", nlohmann::json::array()))
        Lint(child, here, out);
}

TEST_F(ContentTest, EveryPathTheGameLoadsBuildsCleanlyWithKnownFields) {
    const nlohmann::json playerData = ReadJson("PlayerData");
    const std::vector<std::string> paths = PathsTheGameLoads(playerData);
    // Stops the test when the list is short, since a path that was never listed could not fail in
    // the loop below.
    ASSERT_EQ(paths.size(), 18u) << "PlayerData must name all four templates";
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        // Cleared for each path so that an error line from one prefab is not blamed on the next.
        errors_.clear();
        eng::Obj obj = Load(path);
        EXPECT_TRUE(obj);
        for (const std::string& e : errors_) ADD_FAILURE() << e;
        std::vector<std::string> lint;
        // Reads the raw json again, because a misspelt field leaves no trace in the built object.
        Lint(ReadJson(path), "", &lint);
        for (const std::string& l : lint) ADD_FAILURE() << l;
        // Each prefab is removed and a frame is run before the next one loads, so they do not pile
        // up in the world.
        if (obj) engine_.world().Destroy(obj);
        Frames(1);
    }
}

TEST_F(ContentTest, PlayerDataStartsAtLevelOneAndItsEffectsHaveWhatTheGameDrives) {
    const nlohmann::json data = ReadJson("PlayerData");
    ASSERT_TRUE(data.is_object());
    // The default of 0 differs from the expected 1, so a missing level fails too.
    EXPECT_EQ(data.value("player_level", 0), 1);

    // Trails: each side its own, easy to tell apart.
    eng::Obj enemy = Load(data.value("difang_tuowei", ""));
    eng::Obj player = Load(data.value("wofang_tuowei", ""));
    ASSERT_TRUE(enemy && player);
    // Searches the children as well, so the trail need not sit on the prefab's root.
    auto* enemyTrail = enemy->GetComponentInChildren<eng::TrailRenderer>();
    auto* playerTrail = player->GetComponentInChildren<eng::TrailRenderer>();
    ASSERT_TRUE(enemyTrail && playerTrail);
    const eng::Color a = enemyTrail->startColor, b = playerTrail->startColor;
    // Adds up the differences in red, green and blue, leaving alpha out. Pure red against pure
    // blue would give 2; two shades of one colour can easily stay under 0.8.
    EXPECT_GT(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 0.8f);

    // The victory effect loops when its own particle system is told to, and stops otherwise.
    for (bool loop : {false, true}) {
        // Loaded afresh for each value of loop, so the second run does not inherit particles or
        // elapsed time from the first.
        eng::Obj victory = Load(data.value("shengli", ""));
        ASSERT_TRUE(victory);
        auto* ps = victory->GetComponent<eng::ParticleSystem>();
        ASSERT_NE(ps, nullptr) << "the root carries the particle system the game sets to loop";
        ps->loop = loop;
        ps->Play();
        // Runs just past three full durations: a system that does not loop must have ended by
        // then, while a looping one is still playing.
        ps->Simulate(ps->duration * 3 + 0.01f);
        EXPECT_EQ(ps->isPlaying(), loop);
        // Holds for both runs, so particles must still be alive even after the system that does
        // not loop has stopped playing.
        EXPECT_GT(ps->particleCount(), 0u);
        engine_.world().Destroy(victory);
    }

    // Effects that are played again (level-up) or placed at a contact point show particles.
    for (const std::string& path :
         {std::string("Effect/chuchang"), std::string("Effect/shengji_li"),
          data.value("pengzhuang_huohua", "")}) {
        eng::Obj fx = Load(path);
        ASSERT_TRUE(fx) << path;
        auto* ps = fx->GetComponent<eng::ParticleSystem>();
        ASSERT_NE(ps, nullptr) << path;
        ps->Play();
        // A single frame is enough time: the effect must show particles at once, not after a
        // delay.
        ps->Simulate(kFrame);
        EXPECT_GT(ps->particleCount(), 0u) << path;
    }
}

TEST_F(ContentTest, PowerUpIsTaggedAndSolid) {
    eng::Obj buff = Load("Effect/buff");
    ASSERT_TRUE(buff);
    EXPECT_EQ(buff->tag(), "buff");
    auto* collider = buff->GetComponent<eng::SphereCollider>();
    ASSERT_NE(collider, nullptr);
    // Any trigger knocks an enemy out, so the power-up must be a solid body to bump into.
    EXPECT_FALSE(collider->isTrigger);
    // Placed 0.08 above the floor: low enough that a top (sphere of radius 0.15 centred 0.15
    // up) reaches it, and it stays above the floor it sits on.
    const Box b = ColliderBounds(*collider);
    // The prefab is loaded without being moved, so the 0.08 is added by hand. The collider's
    // underside must lie below -0.03 and its top above 0.04, measured from the prefab's origin.
    EXPECT_LT(b.lo.y + 0.08f, 0.05f);
    EXPECT_GT(b.hi.y + 0.08f, 0.12f);
    std::vector<eng::Collider*> all;
    buff->GetComponentsInChildren(all);
    // Counts colliders in the whole prefab. The checks above look only at the one on the root, so
    // a second one on a child, perhaps a trigger, would slip past them.
    EXPECT_EQ(all.size(), 1u);
}

}  // namespace
}  // namespace content_test
