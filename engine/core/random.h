// The engine's one random source. Seedable, so a run repeats exactly for a seed.
#pragma once

#include <cstdint>
#include <random>  // the engine (std::mt19937_64) is the same everywhere; distributions are not

namespace eng {

class Random {
public:
    explicit Random(uint64_t seed = 1) : rng_(seed) {}
    void Seed(uint64_t seed) { rng_.seed(seed); }
    // Integer in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);
    // Float in [min, maxInclusive].
    float Range(float min, float maxInclusive);
    // Integer in [min, maxInclusive], for rolls stated with both ends included.
    int RangeInclusive(int min, int maxInclusive) { return Range(min, maxInclusive + 1); }

private:
    std::mt19937_64 rng_;
};

}  // namespace eng
