// Placeholder until the Bullet-backed world lands: keeps the frame order compiling.
#pragma once

namespace eng {
class Engine;

class PhysicsWorld {
public:
    explicit PhysicsWorld(Engine* engine) : engine_(engine) {}
    void Simulate(float dt) {}

private:
    Engine* engine_;
};
}  // namespace eng
