// The physics world: fixed 0.02 s steps of Bullet catching up with game time. Each step
// pushes moved transforms into bodies, applies queued forces, steps, pulls poses back, then
// calls contact-begin and trigger-enter hooks in a deterministic order.
#pragma once

#include <memory>

#include "engine/core/math.h"

namespace eng {
class Engine;

class PhysicsWorld {
public:
    static constexpr float kFixedStep = 0.02f;
    static constexpr int kMaxStepsPerFrame = 8;  // a long stall cannot freeze the game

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
    int bodyCount() const;
    int stepCount() const;

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    Engine* engine_;
    std::unique_ptr<Impl> impl_;
};
}  // namespace eng
