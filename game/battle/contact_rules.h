// Steps that several contact rules share: push directions, growth and the stop-all.
#pragma once

#include "engine/core/object.h"

namespace eng {
class Engine;
}

namespace game {

// A knock-out credited to the player or a power-up: 0.35 bigger per axis, and this much more impact
// and less recoil for the rest of the match.
inline constexpr float kGrowthStep = 0.35f;
inline constexpr float kGrowthBonus = 0.12f;
// The player's top stops growing once its scale reaches this (the last step may pass it).
inline constexpr float kPlayerGrowthLimit = 4;

// From the contact point away from the other party, over the ground: y dropped, normalised.
eng::Vec3 HorizontalPush(eng::Vec3 position, eng::Vec3 contact);

// Grows the player's top by one step while its local scale x is below the limit.
void GrowPlayerTop(eng::Obj top);
// Grows any top by one step, without limit.
void GrowTop(eng::Obj top);

// Stops every engine move and delayed call, the camera's and other tops' included.
void StopAll(eng::Engine& engine);

}  // namespace game
