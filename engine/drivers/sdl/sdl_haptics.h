// Vibration through SDL: a game controller's rumble or a haptic device (a phone's vibrator
// is one on Android); with neither, each vibration is a log line.
#pragma once

#include <cstdint>

#include "engine/haptics/haptics_device.h"

struct _SDL_GameController;
struct _SDL_Haptic;

namespace eng {

class SdlHaptics : public HapticsDevice {
public:
    SdlHaptics();
    ~SdlHaptics() override;
    void Vibrate() override;
    // The one default vibration: a short tap.
    static constexpr int kMilliseconds = 80;
    bool hasRumble() const { return controller_ || haptic_; }
    uint64_t logged() const { return logged_; }
    // Whether the controller and haptic subsystems were brought up (at the first vibration).
    bool subsystemsUp() const { return subsystems_; }

private:
    // Looks for a device again: controllers can be plugged in while the game runs.
    void Open();

    bool triedSubsystems_ = false;
    bool subsystems_ = false;
    _SDL_GameController* controller_ = nullptr;
    _SDL_Haptic* haptic_ = nullptr;
    uint64_t logged_ = 0;
};

}  // namespace eng
