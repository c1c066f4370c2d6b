// The physics world: fixed 0.02 s steps of Bullet catching up with game time. Each step
// pushes moved transforms into bodies, applies queued forces, steps, pulls poses back, then
// calls contact-begin and trigger-enter hooks.
//
// Hooks run on every enabled component of the collider's object, and of the body's object
// when the collider sits on a child of it. OnCollisionEnter: once when two colliders start
// touching (at least one of them on a dynamic body), on both sides. OnTriggerEnter: once when
// a collider that moves with a body starts overlapping a trigger, on both sides: the trigger's
// components get the entering collider, the entering object's components get the trigger.
// Pairs go in the order the colliders were created (older pair first, older side first). A
// side whose collider has been disabled, deactivated or destroyed by then is skipped.
#pragma once

#include <memory>

#include "engine/core/math.h"

namespace eng {
class Engine;

class PhysicsWorld {
public:
    static constexpr float kFixedStep = 0.02f;
    static constexpr int kMaxStepsPerFrame = 8;  // a long stall cannot freeze the game
    // Colliders closer than this begin touching; they stay touching until they part.
    static constexpr float kContactOffset = 0.01f;

    explicit PhysicsWorld(Engine* engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Advances by the frame's game time: zero or more fixed steps.
    void Simulate(float dt);
    // Exactly one fixed step (tests and benchmarks).
    void Step();

    Vec3 gravity() const;
    void SetGravity(Vec3 g);
    int bodyCount() const;  // bodies in the world now
    int stepCount() const;

    // Bodies, colliders and the Bullet objects built from them
    // (engine/physics/internal/physics_impl.h).
    struct Impl;

private:
    friend Impl& ImplOf(PhysicsWorld& world);
    std::unique_ptr<Impl> impl_;
};
}  // namespace eng
