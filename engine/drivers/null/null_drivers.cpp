/*
 * Builds the headless backends as one set, with the same starting size for platform and render
 * device; the audio device is given no clock, so its voices age by its own Advance().
 */
#include "engine/drivers/null/null_drivers.h"

#include "engine/devui/devui_backend.h"
#include "engine/drivers/null/null_audio_device.h"
#include "engine/drivers/null/null_haptics.h"
#include "engine/drivers/null/null_platform.h"
#include "engine/drivers/null/null_render_device.h"

namespace eng {

Drivers MakeNullDrivers(bool render, int width, int height) {
    Drivers d;
    d.platform = std::make_unique<NullPlatform>(width, height);
    if (render) d.render = std::make_unique<NullRenderDevice>(width, height);
    d.audio = std::make_unique<NullAudioDevice>();
    d.haptics = std::make_unique<NullHaptics>();
    return d;
}

}  // namespace eng
