// Collision shapes. A collider moves with the nearest Rigidbody on its object or an ancestor
// (several colliders of one body form one compound shape); without one it is static. Shapes
// follow the object's world scale every step. A trigger reports bodies entering it and
// pushes nothing.
//
// Surface material: where two colliders touch, the contact uses the average of both sides'
// friction and the average of their restitution (0 no bounce, 1 full bounce). A body made of
// several colliders slides and bounces with the material of its first (oldest) one.
#pragma once

#include "engine/core/object.h"
#include "engine/physics/physics_world.h"

namespace eng {

class Collider : public Component {
public:
    static constexpr float kDefaultFriction = 0.6f;

    bool isTrigger = false;
    Vec3 center;  // in the object's own (scaled) units
    float friction = kDefaultFriction;
    float restitution = 0;

    // The unscaled shape: kind and dimensions (sphere: radius; box: size; cylinder: radius,
    // height).
    struct Shape {
        enum Kind { Sphere, Box, Cylinder } kind = Sphere;
        Vec3 dims;
        bool operator==(const Shape&) const = default;
    };
    virtual Shape shape() const = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Load(const nlohmann::json& fields, const LoadContext& ctx) override;

    // The physics world's record of this collider; -1 while it has none.
    int shapeId() const { return shapeId_; }

private:
    friend struct PhysicsWorld::Impl;
    int shapeId_ = -1;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;  // scaled by the largest absolute world-scale axis
    Shape shape() const override { return {Shape::Sphere, {radius, 0, 0}}; }
    void Load(const nlohmann::json& fields, const LoadContext& ctx) override;
};

class BoxCollider : public Collider {
public:
    Vec3 size = Vec3::One();
    Shape shape() const override { return {Shape::Box, size}; }
    void Load(const nlohmann::json& fields, const LoadContext& ctx) override;
};

// Upright cylinder (axis along local y): round floors and pillars. The radius scales by the
// larger of the x and z scales, the height by y.
class CylinderCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 1;
    Shape shape() const override { return {Shape::Cylinder, {radius, height, 0}}; }
    void Load(const nlohmann::json& fields, const LoadContext& ctx) override;
};

}  // namespace eng
