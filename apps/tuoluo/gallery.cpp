#include "apps/tuoluo/gallery.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/assets/instantiate.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/engine.h"

namespace app {

namespace {

// World-space box around every mesh of the tree (unit primitives scaled by their object).
// Ground planes are left out: they stretch far beyond what is worth framing.
void Bounds(eng::Obj root, eng::Vec3* lo, eng::Vec3* hi) {
    std::vector<eng::MeshRenderer*> meshes;
    root->GetComponentsInChildren(meshes);
    *lo = {1e9f, 1e9f, 1e9f};
    *hi = {-1e9f, -1e9f, -1e9f};
    bool any = false;
    for (eng::MeshRenderer* m : meshes) {
        if (m->gameObject().CompareTag("plane")) continue;
        any = true;
        const eng::Mat4& w = m->transform().localToWorld();
        for (int corner = 0; corner < 8; ++corner) {
            eng::Vec3 c{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f,
                        corner & 4 ? 0.5f : -0.5f};
            eng::Vec3 p = w.MultiplyPoint(c);
            *lo = {std::min(lo->x, p.x), std::min(lo->y, p.y), std::min(lo->z, p.z)};
            *hi = {std::max(hi->x, p.x), std::max(hi->y, p.y), std::max(hi->z, p.z)};
        }
    }
    if (!any) *lo = *hi = root->transform().position();
}

}  // namespace

bool ShowPrefabGallery(eng::Engine& engine, const std::string& prefabPath) {
    eng::PrefabRef prefab = engine.assets().LoadPrefab(prefabPath);
    if (!prefab) return false;
    eng::Obj obj = eng::Instantiate(engine, prefab);
    if (!obj) return false;
    // A model that brings its own body (the tops do) stays where it is shown, with no floor.
    engine.physics().SetGravity({0, 0, 0});

    eng::Obj light = engine.world().CreateObject("Light");
    light->AddComponent<eng::Light>()->direction = eng::Vec3{-0.4f, -1.0f, 0.6f}.Normalized();

    eng::Vec3 lo, hi;
    Bounds(obj, &lo, &hi);
    eng::Vec3 centre = (lo + hi) * 0.5f;
    eng::Vec3 size = hi - lo;
    float radius = std::max({size.x, size.y, size.z, 0.05f}) * 0.75f;
    eng::Obj cam = engine.world().CreateObject("Camera");
    auto* camera = cam->AddComponent<eng::Camera>();
    camera->isMain = true;
    camera->fieldOfView = 40;
    // A three-quarter view from slightly above, like the home screen's showcase.
    float distance = radius / std::tan(20.0f * 3.14159265f / 180.0f) * 1.1f;
    eng::Vec3 dir = eng::Vec3{0, 0.55f, -1}.Normalized();
    cam->transform().SetPosition(centre + dir * distance);
    cam->transform().SetRotation(eng::Quat::LookRotation(dir * -1.0f));
    eng::Log::Info("Gallery", "showing " + prefabPath);
    return true;
}

}  // namespace app
