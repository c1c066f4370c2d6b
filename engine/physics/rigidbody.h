// A dynamic body. Lives in the physics world while its object is active and it is enabled;
// the transform is the truth between steps (code that moves it teleports the body and keeps
// its velocity). Its centre of mass is the collider's centre when it has a single collider
// on its own object, else the object's origin.
#pragma once

#include "engine/core/object.h"
#include "engine/physics/physics_world.h"

namespace eng {

enum class ForceMode {
    Force,    // velocity changes by v * 0.02 / mass at the next physics step
    Impulse,  // velocity changes by v / mass at once
};

class Rigidbody : public Component {
public:
    float mass = 1;
    // Per-second damping: each step scales the velocity by 1 / (1 + drag * 0.02).
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;  // moved only by its transform; pushes others, is not pushed
    bool freezeRotationX = false, freezeRotationY = false, freezeRotationZ = false;

    Vec3 velocity() const;
    void SetVelocity(Vec3 v);
    Vec3 angularVelocity() const;  // radians per second, world axes
    void SetAngularVelocity(Vec3 w);
    void AddForce(Vec3 v, ForceMode mode = ForceMode::Force);
    void SetFreezeRotation(bool x, bool y, bool z);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Load(const nlohmann::json& fields, const LoadContext& ctx) override;

    // The physics world's record of this body; -1 while it has none.
    int bodyId() const { return bodyId_; }

private:
    friend struct PhysicsWorld::Impl;
    int bodyId_ = -1;
    Vec3 velocity_, angularVelocity_;  // only until the body record exists
};

}  // namespace eng
