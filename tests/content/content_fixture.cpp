/*
 * Runs content tests on an engine with null drivers over the source assets, and measures the world
 * space a loaded object takes up. Mesh outline points and collider corners start in local space,
 * go through the object's localToWorld matrix and are gathered into a Box. Error-level log lines
 * reach errors_ through a log sink that is set at the end of the constructor and removed by the
 * destructor.
 */
#include "content_fixture.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/assets/instantiate.h"
#include "engine/core/log.h"
#include "engine/drivers/null/null_drivers.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/registry.h"

namespace content_test {

using eng::Vec3;

std::string SourceAssets() {
    return std::string(TUOLUO_SOURCE_DIR) + "/assets";
}

void Box::Add(Vec3 p) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
}

void Box::Add(const Box& b) {
    // An empty box still holds its start corners of 1e9 and -1e9; adding them as points would
    // stretch this box to 2e9 on each axis.
    if (b.empty()) return;
    Add(b.lo);
    Add(b.hi);
}

namespace {

// Points on the outline of each built-in mesh (see render_device.h), dense enough that the
// box around them is the mesh's own box however the mesh is turned.
std::vector<Vec3> Outline(eng::Primitive p) {
    // Steps of 7.5 degrees, so a turned ring measures short by at most 1 - cos(3.75 degrees),
    // about 0.2 percent.
    constexpr int kRound = 48;
    std::vector<Vec3> pts;
    auto circle = [&](float r, float y) {
        for (int i = 0; i < kRound; ++i) {
            float a = 2 * eng::kPi * static_cast<float>(i) / kRound;
            pts.push_back({r * std::cos(a), y, r * std::sin(a)});
        }
    };
    switch (p) {
        case eng::Primitive::Sphere:
            for (int j = 0; j <= 12; ++j) {
                float phi = eng::kPi * static_cast<float>(j) / 12 - eng::kPi / 2;
                circle(0.5f * std::cos(phi), 0.5f * std::sin(phi));
            }
            break;
        case eng::Primitive::Cylinder:
            circle(0.5f, -0.5f);
            circle(0.5f, 0.5f);
            break;
        case eng::Primitive::Cone:
            circle(0.5f, -0.5f);
            pts.push_back({0, 0.5f, 0});
            break;
        case eng::Primitive::Disc:
            circle(0.5f, 0);
            break;
        case eng::Primitive::Torus:
            circle(0.6f, 0);
            circle(0.5f, 0.1f);
            circle(0.5f, -0.1f);
            break;
        case eng::Primitive::Quad:
            for (int c = 0; c < 4; ++c)
                pts.push_back({c & 1 ? 0.5f : -0.5f, c & 2 ? 0.5f : -0.5f, 0});
            break;
        default:
            // A primitive without its own case counts as a unit cube. Bits 0, 1 and 2 of c pick
            // the signs of x, y and z: c = 5 gives (0.5, -0.5, 0.5).
            for (int c = 0; c < 8; ++c)
                pts.push_back({c & 1 ? 0.5f : -0.5f, c & 2 ? 0.5f : -0.5f, c & 4 ? 0.5f : -0.5f});
    }
    return pts;
}

// All eight corners are needed because a rotation can make any of them the outermost: a unit cube
// turned 45 degrees about y spans 1.41 in both x and z.
Box Corners(const eng::Mat4& m, Vec3 centre, Vec3 half) {
    Box b;
    for (int c = 0; c < 8; ++c) {
        Vec3 p{centre.x + (c & 1 ? half.x : -half.x), centre.y + (c & 2 ? half.y : -half.y),
               centre.z + (c & 4 ? half.z : -half.z)};
        b.Add(m.MultiplyPoint(p));
    }
    return b;
}

}  // namespace

Box MeshBounds(eng::Obj root) {
    std::vector<eng::MeshRenderer*> meshes;
    root->GetComponentsInChildren(meshes);
    Box box;
    for (eng::MeshRenderer* m : meshes) {
        const eng::Mat4& toWorld = m->transform().localToWorld();
        for (Vec3 p : Outline(m->mesh)) box.Add(toWorld.MultiplyPoint(p));
    }
    return box;
}

Box ColliderBounds(const eng::Component& c) {
    const eng::Mat4& m = c.transform().localToWorld();
    if (auto* s = dynamic_cast<const eng::SphereCollider*>(&c)) {
        // The largest absolute axis scale keeps the shape a sphere under uneven scaling: radius
        // 0.1 at scale (1, -2, 0.5) becomes 0.2.
        Vec3 scale = c.transform().lossyScale();
        float r =
            s->radius * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
        Vec3 centre = m.MultiplyPoint(s->center);
        Box b;
        b.Add(centre - Vec3{r, r, r});
        b.Add(centre + Vec3{r, r, r});
        return b;
    }
    if (auto* b = dynamic_cast<const eng::BoxCollider*>(&c))
        return Corners(m, b->center, b->size * 0.5f);
    if (auto* y = dynamic_cast<const eng::CylinderCollider*>(&c))
        return Corners(m, y->center, {y->radius, y->height * 0.5f, y->radius});
    // Another collider type yields an empty box, which Box::Add then ignores.
    return {};
}

ContentTest::ContentTest()
    : engine_(
          [] {
              eng::EngineConfig config;
              config.assetsDir = SourceAssets();
              return config;
          }(),
          eng::MakeNullDrivers(false)) {
    game::RegisterGame(engine_);
    eng::Log::SetSink([this](eng::LogLevel level, std::string_view source, std::string_view line) {
        if (level == eng::LogLevel::Error)
            errors_.push_back(std::string(source) + ": " + std::string(line));
    });
}

ContentTest::~ContentTest() {
    // The sink captures this, so it has to go before errors_ is destroyed; engine_ is destroyed
    // after errors_ and could still log.
    eng::Log::SetSink(nullptr);
}

eng::Obj ContentTest::Load(const std::string& path) {
    return eng::Instantiate(engine_, engine_.assets().LoadPrefab(path));
}

nlohmann::json ContentTest::ReadJson(const std::string& path) const {
    std::ifstream in(SourceAssets() + "/" + path + ".json");
    // A missing file gives a null value and malformed text a discarded one, without an exception;
    // is_object() is false for both.
    if (!in) return nullptr;
    return nlohmann::json::parse(in, nullptr, false);
}

void ContentTest::Frames(int n) {
    for (int i = 0; i < n; ++i) engine_.Frame(kFrame);
}

}  // namespace content_test
