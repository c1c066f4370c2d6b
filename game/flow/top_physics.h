// The physics parts of a top. A top's model asset may bring its own body and sphere, with its
// mass, damping and surface material; whatever it does not bring is added with the engine's
// defaults. Either way the caller then sets what the game fixes (locked axes, the sphere's
// centre and radius).
#pragma once

#include "engine/core/object.h"

namespace eng {
class Rigidbody;
class SphereCollider;
}  // namespace eng

namespace game {

eng::Rigidbody* TopBody(eng::GameObject& top);
eng::SphereCollider* TopSphere(eng::GameObject& top);

}  // namespace game
