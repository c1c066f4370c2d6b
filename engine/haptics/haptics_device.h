// The haptics backend contract: one short default vibration.
#pragma once

namespace eng {

class HapticsDevice {
public:
    virtual ~HapticsDevice() = default;
    virtual void Vibrate() = 0;
};

}  // namespace eng
