/*
 * Reacts to a hit on a "Cube" with one log line and one impulse, whose direction HorizontalPush
 * works out from the object's position and the contact point.
 */
#include "game/battle/player_collision.h"

#include "engine/core/log.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "game/battle/contact_rules.h"

namespace game {

namespace {
constexpr float kProbeJumpForce = 20;
}

void PlayerCollision::OnCollisionEnter(const eng::Collision& collision) {
    if (collision.name() != "Cube") return;
    eng::Vec3 pos = transform().position();
    // With no contact points the object's own position stands in, so HorizontalPush gets two equal
    // points.
    eng::Vec3 contact = collision.contacts.empty() ? pos : collision.contacts.front().point;
    eng::Log::Info("PlayerCollision",
                   " collision99 ==" + eng::ToString(contact) + "     " + eng::ToString(pos));
    if (auto* body = gameObject().GetComponent<eng::Rigidbody>())
        body->AddForce(HorizontalPush(pos, contact) * kProbeJumpForce, eng::ForceMode::Impulse);
}

}  // namespace game
