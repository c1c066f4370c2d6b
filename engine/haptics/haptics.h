// Haptics service: one short vibration, counted so tests can check it.
#pragma once

#include <cstdint>

#include "engine/haptics/haptics_device.h"

namespace eng {

class Haptics {
public:
    explicit Haptics(HapticsDevice* device) : device_(device) {}
    void Vibrate() {
        ++count_;
        if (device_) device_->Vibrate();
    }
    uint64_t count() const { return count_; }

private:
    HapticsDevice* device_;
    uint64_t count_ = 0;
};

}  // namespace eng
