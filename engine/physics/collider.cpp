#include "engine/physics/collider.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/assets/instantiate.h"
#include "engine/assets/json_reader.h"
#include "engine/physics/internal/physics_impl.h"
#include "engine/runtime/engine.h"

namespace eng {

namespace {
PhysicsWorld::Impl& PhysicsOf(const Component& c) {
    return ImplOf(c.engine().physics());
}
}  // namespace

btTransform ColliderPose(const Collider& c) {
    const Transform& t = c.transform();
    Quat r = t.rotation();
    return ToBt(r, t.position() + r * Scale(c.center, t.lossyScale()));
}

void SetMaterial(btCollisionObject& o, const Collider* c) {
    o.setFriction(std::max(c ? c->friction : Collider::kDefaultFriction, 0.0f));
    o.setRestitution(std::clamp(c ? c->restitution : 0.0f, 0.0f, 1.0f));
}

void Collider::Awake() {
    PhysicsOf(*this).AddCollider(*this);
}

void Collider::OnEnable() {
    if (ColliderRec* rec = PhysicsOf(*this).Col(shapeId())) rec->enabled = true;
}

void Collider::OnDisable() {
    if (ColliderRec* rec = PhysicsOf(*this).Col(shapeId())) rec->enabled = false;
}

void Collider::OnDestroy() {
    PhysicsOf(*this).RemoveCollider(*this);
}

void Collider::Load(const nlohmann::json& f, const LoadContext& ctx) {
    center = ctx.fields().Vec3Of(f, "center", center);
    isTrigger = ctx.fields().Bool(f, "isTrigger", isTrigger);
    friction = ctx.fields().Float(f, "friction", friction);
    restitution = ctx.fields().Float(f, "restitution", restitution);
    SetEnabled(ctx.fields().Bool(f, "enabled", enabled()));
}

void SphereCollider::Load(const nlohmann::json& f, const LoadContext& ctx) {
    Collider::Load(f, ctx);
    radius = ctx.fields().Float(f, "radius", radius);
}

void BoxCollider::Load(const nlohmann::json& f, const LoadContext& ctx) {
    Collider::Load(f, ctx);
    size = ctx.fields().Vec3Of(f, "size", size);
}

void CylinderCollider::Load(const nlohmann::json& f, const LoadContext& ctx) {
    Collider::Load(f, ctx);
    radius = ctx.fields().Float(f, "radius", radius);
    height = ctx.fields().Float(f, "height", height);
}

}  // namespace eng
