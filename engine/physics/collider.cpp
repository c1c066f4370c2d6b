/*
 * Ties collider components to the physics world's records. Awake registers the collider and
 * OnDestroy removes it; in between, enabling and disabling only flip a flag on the record found
 * through shapeId. The pose and material helpers turn component values into Bullet's.
 */
#include "engine/physics/collider.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/assets/instantiate.h"
#include "engine/physics/physics_impl.h"
#include "engine/runtime/engine.h"

namespace eng {

namespace {
PhysicsWorld::Impl& PhysicsOf(const Component& c) {
    return c.engine().physics().impl();
}
}  // namespace

btTransform ColliderPose(const Collider& c) {
    const Transform& t = c.transform();
    Quat r = t.rotation();
    // The centre is scaled, then rotated, then moved: centre (1, 0, 0) at scale 2, turned 180
    // degrees about y, lands at (-2, 0, 0) from the object.
    return ToBt(r, t.position() + r * Scale(c.center, t.lossyScale()));
}

void SetMaterial(btCollisionObject& o, const Collider* c) {
    // With no collider the default friction and zero restitution apply. Negative friction becomes
    // 0, and a restitution of 1.5 becomes 1.
    o.setFriction(std::max(c ? c->friction : Collider::kDefaultFriction, 0.0f));
    o.setRestitution(std::clamp(c ? c->restitution : 0.0f, 0.0f, 1.0f));
}

void Collider::Awake() {
    PhysicsOf(*this).AddCollider(*this);
}

void Collider::OnEnable() {
    // The lookup can give null, and then there is no flag to set.
    if (ColliderRec* rec = PhysicsOf(*this).Col(shapeId)) rec->enabled = true;
}

void Collider::OnDisable() {
    if (ColliderRec* rec = PhysicsOf(*this).Col(shapeId)) rec->enabled = false;
}

void Collider::OnDestroy() {
    PhysicsOf(*this).RemoveCollider(*this);
}

void Collider::Load(const nlohmann::json& f, const LoadContext&) {
    center = JsonVec3(f, "center", center);
    isTrigger = JsonBool(f, "isTrigger", isTrigger);
    friction = JsonFloat(f, "friction", friction);
    restitution = JsonFloat(f, "restitution", restitution);
    SetEnabled(JsonBool(f, "enabled", enabled()));
}

void SphereCollider::Load(const nlohmann::json& f, const LoadContext& ctx) {
    Collider::Load(f, ctx);
    radius = JsonFloat(f, "radius", radius);
}

void BoxCollider::Load(const nlohmann::json& f, const LoadContext& ctx) {
    Collider::Load(f, ctx);
    size = JsonVec3(f, "size", size);
}

void CylinderCollider::Load(const nlohmann::json& f, const LoadContext& ctx) {
    Collider::Load(f, ctx);
    radius = JsonFloat(f, "radius", radius);
    height = JsonFloat(f, "height", height);
}

}  // namespace eng
