// Game time, advanced once per frame by the engine.
#pragma once

#include <cstdint>

namespace eng {

struct Time {
    float deltaTime = 0;           // seconds this frame
    double time = 0;               // game seconds since start
    float fixedDeltaTime = 0.02f;  // physics step
    uint64_t frameCount = 0;
    float timeScale = 1;
};

}  // namespace eng
