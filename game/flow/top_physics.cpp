/*
 * Fetches a top's body or sphere, adding one only when it is absent, so settings that came with
 * the model are not replaced.
 */
#include "game/flow/top_physics.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace game {

namespace {
template <class T>
T* Existing(eng::GameObject& top) {
    T* part = top.GetComponent<T>();
    return part ? part : top.AddComponent<T>();
}
}  // namespace

eng::Rigidbody* TopBody(eng::GameObject& top) {
    return Existing<eng::Rigidbody>(top);
}

eng::SphereCollider* TopSphere(eng::GameObject& top) {
    return Existing<eng::SphereCollider>(top);
}

}  // namespace game
