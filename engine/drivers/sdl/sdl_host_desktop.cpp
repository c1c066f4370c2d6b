/*
 * A native app pauses without focus, has no page to tell about text input, and vibrates through
 * SdlHaptics.
 */
#include "engine/drivers/sdl/sdl_haptics.h"
#include "engine/drivers/sdl/sdl_host.h"

namespace eng::sdl_host {

bool PausesWhenUnfocused() {
    return true;
}

void TextInputChanged(bool) {}

std::unique_ptr<HapticsDevice> MakeHaptics() {
    return std::make_unique<SdlHaptics>();
}

std::string RealRendererName() {
    return "";
}

}  // namespace eng::sdl_host
