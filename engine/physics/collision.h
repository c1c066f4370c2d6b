// What a contact-begin hook receives: the other side of the pair and where they touch.
#pragma once

#include <vector>

#include "engine/core/object.h"

namespace eng {

class Collider;
class Rigidbody;

struct ContactPoint {
    Vec3 point;   // world space, midway between the two surfaces
    Vec3 normal;  // from the other collider towards this one
};

struct Collision {
    Collider* collider = nullptr;        // the other collider
    Rigidbody* rigidbody = nullptr;      // the other body, or null when it is static
    Obj gameObject;                      // the other collider's object
    std::vector<ContactPoint> contacts;  // deepest point first
    Vec3 relativeVelocity;               // other's velocity minus this one's, before the step

    GameObject& other() const { return *gameObject; }
    const std::string& tag() const { return gameObject->tag(); }
    const std::string& name() const { return gameObject->name(); }
};

}  // namespace eng
