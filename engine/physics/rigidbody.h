// A dynamic body. Lives in the physics world while its object is active; the transform is
// the truth between steps (code that moves it teleports the body and keeps its velocity).
#pragma once

#include "engine/core/object.h"

namespace eng {

enum class ForceMode {
    Force,    // velocity changes by v * 0.02 / mass at the next physics step
    Impulse,  // velocity changes by v / mass at once
};

class Rigidbody : public Component {
public:
    float mass = 1;
    float drag = 0;            // linear damping
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotationX = false, freezeRotationY = false, freezeRotationZ = false;

    Vec3 velocity() const;
    void SetVelocity(Vec3 v);
    Vec3 angularVelocity() const;
    void SetAngularVelocity(Vec3 w);
    void AddForce(Vec3 v, ForceMode mode = ForceMode::Force);
    void SetFreezeRotation(bool x, bool y, bool z);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Load(const nlohmann::json& fields, const LoadContext& ctx) override;

    // Owned by the physics world.
    int bodyId = -1;
    Vec3 pendingVelocityChange;
    Vec3 cachedVelocity, cachedAngularVelocity;
};

}  // namespace eng
