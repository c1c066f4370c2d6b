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

// Handles, not pointers: a hook may keep a Collision, and what it names may be gone by the time
// it is read again.
struct Collision {
    Ref<Collider> collider;              // the other collider
    Ref<Rigidbody> rigidbody;            // the other body, or empty when it is static
    Obj gameObject;                      // the other collider's object
    std::vector<ContactPoint> contacts;  // deepest point first
    Vec3 relativeVelocity;               // other's velocity minus this one's, before the step

    GameObject& other() const { return *gameObject; }
    const std::string& tag() const { return gameObject->tag(); }
    const std::string& name() const { return gameObject->name(); }
};

}  // namespace eng
