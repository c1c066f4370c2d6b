#include "engine/core/random.h"

namespace eng {

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    std::uniform_int_distribution<int> d(min, maxExclusive - 1);
    return d(rng_);
}

float Random::Range(float min, float maxInclusive) {
    if (maxInclusive <= min) return min;
    // 24 random bits spread over [0, 1] with both ends reachable.
    uint64_t bits = rng_() >> 40;
    float t = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
    return min + (maxInclusive - min) * t;
}

}  // namespace eng
