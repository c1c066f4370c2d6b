// Collision shapes. A collider with a Rigidbody on its object (or an ancestor) moves with
// that body; without one it is static. Shapes follow the object's world scale every step.
#pragma once

#include "engine/core/object.h"

namespace eng {

class Collider : public Component {
public:
    bool isTrigger = false;
    Vec3 center;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Load(const nlohmann::json& fields, const LoadContext& ctx) override;

    // Owned by the physics world.
    int shapeId = -1;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;  // scaled by the largest absolute world-scale axis
    void Load(const nlohmann::json& fields, const LoadContext& ctx) override;
};

class BoxCollider : public Collider {
public:
    Vec3 size = Vec3::One();
    void Load(const nlohmann::json& fields, const LoadContext& ctx) override;
};

// Upright cylinder (axis along local y): round floors and pillars.
class CylinderCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 1;
    void Load(const nlohmann::json& fields, const LoadContext& ctx) override;
};

}  // namespace eng
