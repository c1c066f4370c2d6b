// Stub so the engine links before the Bullet world lands; replaced by the real one.
#include "engine/physics/physics_world.h"

#include <nlohmann/json.hpp>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace eng {
struct PhysicsWorld::Impl {
    Vec3 gravity{0, -9.81f, 0};
    int steps = 0;
};
PhysicsWorld::PhysicsWorld(Engine* engine) : engine_(engine), impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::Simulate(float) {}
void PhysicsWorld::Step() { ++impl_->steps; }
Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }
void PhysicsWorld::SetGravity(Vec3 g) { impl_->gravity = g; }
int PhysicsWorld::bodyCount() const { return 0; }
int PhysicsWorld::stepCount() const { return impl_->steps; }

Vec3 Rigidbody::velocity() const { return cachedVelocity; }
void Rigidbody::SetVelocity(Vec3 v) { cachedVelocity = v; }
Vec3 Rigidbody::angularVelocity() const { return cachedAngularVelocity; }
void Rigidbody::SetAngularVelocity(Vec3 w) { cachedAngularVelocity = w; }
void Rigidbody::AddForce(Vec3 v, ForceMode mode) {}
void Rigidbody::SetFreezeRotation(bool x, bool y, bool z) {
    freezeRotationX = x, freezeRotationY = y, freezeRotationZ = z;
}
void Rigidbody::OnEnable() {}
void Rigidbody::OnDisable() {}
void Rigidbody::OnDestroy() {}
void Rigidbody::Load(const nlohmann::json&, const LoadContext&) {}
void Collider::OnEnable() {}
void Collider::OnDisable() {}
void Collider::OnDestroy() {}
void Collider::Load(const nlohmann::json&, const LoadContext&) {}
void SphereCollider::Load(const nlohmann::json& f, const LoadContext& c) { Collider::Load(f, c); }
void BoxCollider::Load(const nlohmann::json& f, const LoadContext& c) { Collider::Load(f, c); }
void CylinderCollider::Load(const nlohmann::json& f, const LoadContext& c) { Collider::Load(f, c); }
}  // namespace eng
