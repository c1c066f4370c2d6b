// The state of a match that a replay checks every game second: every top's position and
// velocity on a fixed grid, the level, gold, kills and enemies left.
#pragma once

#include <vector>

#include "engine/replay/replay.h"

namespace eng {
class Engine;
}

namespace game {

// Grid of the rounded positions and velocities: a thousandth of a unit (per second).
inline constexpr double kMatchStateGrid = 1000;

std::vector<eng::ReplayField> CaptureMatchState(eng::Engine& engine);

}  // namespace game
