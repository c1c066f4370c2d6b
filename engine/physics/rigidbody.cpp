/*
 * Lets a component steer its Bullet body without holding a pointer to it: the calls look the
 * record up by body id. While a record exists, the velocity calls read and write Bullet's own
 * values; without one they use the two velocity fields, which Awake copies into the new body.
 * Mass, drag and the flags are plain fields, and changing them does not touch Bullet here.
 */
#include "engine/physics/rigidbody.h"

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
btRigidBody* BulletBody(const Rigidbody& rb) {
    BodyRec* rec = PhysicsOf(rb).Body(rb.bodyId());
    return rec ? rec->body.get() : nullptr;
}
// A mass of 0 or below counts as 0.000001, so AddForce never divides by zero.
float SafeMass(float m) {
    return std::max(m, 1e-6f);
}
}  // namespace

Vec3 Rigidbody::velocity() const {
    btRigidBody* b = BulletBody(*this);
    return b ? FromBt(b->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(Vec3 v) {
    if (btRigidBody* b = BulletBody(*this)) {
        b->setLinearVelocity(ToBt(v));
        // Bullet does not move a sleeping body, so a new velocity has to wake it.
        b->activate(true);
    } else {
        velocity_ = v;
    }
}

Vec3 Rigidbody::angularVelocity() const {
    btRigidBody* b = BulletBody(*this);
    return b ? FromBt(b->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
    if (btRigidBody* b = BulletBody(*this)) {
        // Bullet's angular factor scales each axis: spin about an axis whose factor is 0 is
        // dropped.
        b->setAngularVelocity(ToBt(w) * b->getAngularFactor());
        b->activate(true);
    } else {
        angularVelocity_ = w;
    }
}

// Force adds to pendingDv and is lost without a record; Impulse goes through SetVelocity, which
// falls back to the field. With mass 2 and 10 along x, Force queues 10 * 0.02 / 2 = 0.1, while
// Impulse adds 10 / 2 = 5 at once.
void Rigidbody::AddForce(Vec3 v, ForceMode mode) {
    if (isKinematic) return;
    if (mode == ForceMode::Force) {
        if (BodyRec* rec = PhysicsOf(*this).Body(bodyId()))
            rec->pendingDv += v * PhysicsWorld::kFixedStep / SafeMass(mass);
        return;
    }
    SetVelocity(velocity() + v / SafeMass(mass));
}

void Rigidbody::SetFreezeRotation(bool x, bool y, bool z) {
    freezeRotationX = x, freezeRotationY = y, freezeRotationZ = z;
}

void Rigidbody::Awake() {
    BodyRec& rec = PhysicsOf(*this).AddBody(*this);
    rec.body->setLinearVelocity(ToBt(velocity_));
    rec.body->setAngularVelocity(ToBt(angularVelocity_));
}

void Rigidbody::OnEnable() {
    // Only the flag changes; this call does not itself put the body into Bullet's world.
    if (BodyRec* rec = PhysicsOf(*this).Body(bodyId())) rec->enabled = true;
}

void Rigidbody::OnDisable() {
    if (BodyRec* rec = PhysicsOf(*this).Body(bodyId())) rec->enabled = false;
}

void Rigidbody::OnDestroy() {
    // RemoveBody also detaches the colliders this body owns and frees its slot for reuse, so the
    // id must not be kept.
    PhysicsOf(*this).RemoveBody(*this);
}

void Rigidbody::Load(const nlohmann::json& f, const LoadContext& ctx) {
    mass = ctx.fields().Float(f, "mass", mass);
    drag = ctx.fields().Float(f, "drag", drag);
    angularDrag = ctx.fields().Float(f, "angularDrag", angularDrag);
    useGravity = ctx.fields().Bool(f, "useGravity", useGravity);
    isKinematic = ctx.fields().Bool(f, "isKinematic", isKinematic);
    // [x, y, z] per axis, or one flag for all three.
    if (const nlohmann::json* it = ctx.fields().Value(f, "freezeRotation")) {
        if (it->is_boolean()) {
            bool all = it->get<bool>();
            SetFreezeRotation(all, all, all);
        } else if (it->is_array() && it->size() == 3 && (*it)[0].is_boolean() &&
                   (*it)[1].is_boolean() && (*it)[2].is_boolean()) {
            SetFreezeRotation((*it)[0].get<bool>(), (*it)[1].get<bool>(), (*it)[2].get<bool>());
        } else {
            ctx.fields().Mismatch("freezeRotation", "true, false or [x, y, z] of true and false");
        }
    }
    SetEnabled(ctx.fields().Bool(f, "enabled", enabled()));
}

}  // namespace eng
