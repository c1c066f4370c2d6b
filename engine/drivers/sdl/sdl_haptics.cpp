/*
 * Plays a short vibration on the first device that accepts it, looking for one anew at each call.
 * Open() prefers a game controller with rumble and turns to a haptic device only when there is
 * none; Vibrate() tries them in the same order and falls back to a log line. Opened devices are
 * kept between calls and closed by the destructor.
 */
#include "engine/drivers/sdl/sdl_haptics.h"

#include <SDL.h>

#include "engine/core/log.h"

namespace eng {

namespace {

// Fraction of full strength; the controller takes it as 0.6 * 65535 = 39321.
constexpr float kStrength = 0.6f;

}  // namespace

SdlHaptics::SdlHaptics() = default;

SdlHaptics::~SdlHaptics() {
    // Devices are closed before the subsystems they belong to are shut down.
    if (haptic_) SDL_HapticClose(haptic_);
    if (controller_) SDL_GameControllerClose(controller_);
    if (subsystems_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);
}

void SdlHaptics::Open() {
    // The subsystems scan the input devices as they come up (most of a millisecond): at the
    // first vibration, not at every start, which may never vibrate.
    if (!triedSubsystems_) {
        // Set before the attempt, so a failed start is not repeated at every vibration.
        triedSubsystems_ = true;
        subsystems_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC) == 0;
    }
    if (!subsystems_) return;
    // An unplugged controller is let go first, which lets the search below find another.
    if (controller_ && !SDL_GameControllerGetAttached(controller_)) {
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
    }
    if (!controller_) {
        for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) {
            if (!SDL_IsGameController(i)) continue;
            SDL_GameController* c = SDL_GameControllerOpen(i);
            if (c && SDL_GameControllerHasRumble(c))
                controller_ = c;
            else if (c)
                SDL_GameControllerClose(c);
        }
    }
    if (!controller_ && !haptic_) {
        for (int i = 0; i < SDL_NumHaptics() && !haptic_; ++i) {
            SDL_Haptic* h = SDL_HapticOpen(i);
            if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0)
                haptic_ = h;
            else if (h)
                SDL_HapticClose(h);
        }
    }
}

void SdlHaptics::Vibrate() {
    Open();
    if (controller_) {
        auto level = static_cast<Uint16>(kStrength * 0xFFFF);
        // A refused rumble does not end the call: the haptic device, if one is open, gets its
        // turn.
        if (SDL_GameControllerRumble(controller_, level, level,
                                     static_cast<Uint32>(kMilliseconds)) == 0)
            return;
    }
    if (haptic_ &&
        SDL_HapticRumblePlay(haptic_, kStrength, static_cast<Uint32>(kMilliseconds)) == 0)
        return;
    ++logged_;
    Log::Info("Haptics", "vibrate (no rumble device)");
}

}  // namespace eng
