// Haptics that only count.
#pragma once

#include <cstdint>

#include "engine/haptics/haptics_device.h"

namespace eng {

class NullHaptics : public HapticsDevice {
public:
    void Vibrate() override { ++vibrations_; }
    uint64_t vibrations() const { return vibrations_; }

private:
    uint64_t vibrations_ = 0;
};

}  // namespace eng
