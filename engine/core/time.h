// Game time, advanced once per frame by the engine. The physics step is fixed
// (PhysicsWorld::kFixedStep), so it is no field here.
#pragma once

#include <cstdint>

namespace eng {

struct Time {
    float deltaTime = 0;  // seconds this frame
    double time = 0;      // game seconds since start
    uint64_t frameCount = 0;
};

}  // namespace eng
