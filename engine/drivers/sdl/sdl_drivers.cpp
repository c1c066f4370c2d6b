/*
 * Builds the backends of a windowed game in the order they depend on each other: window, renderer
 * on that window, sound, then developer panels on both. Window and renderer are required, so
 * failing either ends the call with a reason. Sound and panels are optional: their reasons go to
 * the log through a separate string and the set is still completed.
 */
#include "engine/drivers/sdl/sdl_drivers.h"

#include <SDL.h>

#include "engine/core/log.h"
#include "engine/drivers/gl/gl_render_device.h"
#include "engine/drivers/null/null_audio_device.h"
#ifndef TUOLUO_NO_DEVUI
#include "engine/drivers/sdl/imgui_devui.h"
#endif
#include "engine/drivers/sdl/sdl_audio_device.h"
#include "engine/drivers/sdl/sdl_host.h"
#include "engine/drivers/sdl/sdl_platform.h"

namespace eng {

// Fills out only at the very end, so a failed call leaves it untouched and whatever was already
// built is destroyed on return. error must not be null.
bool MakeWindowedDrivers(const WindowOptions& options, Drivers* out, std::string* error) {
    std::string why;
    // GL attributes need video up and must be set before the window exists.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        *error = std::string("no video: ") + SDL_GetError();
        return false;
    }
    GlRenderDevice::SetWindowAttributes(options.gles);
    auto platform = SdlPlatform::Create(options.width, options.height, options.hidden, error);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);  // the platform holds its own reference
    if (!platform) return false;

    GlDeviceOptions gl;
    gl.gles = options.gles;
    gl.vsync = options.vsync;
    gl.programCacheDir = options.dataDir;
    gl.realRendererName = sdl_host::RealRendererName;
    auto render = GlRenderDevice::Create(platform->window(), gl, error);
    if (!render) return false;
    Log::Info("Render", render->rendererName() + (options.gles ? ", OpenGL ES" : ", OpenGL") +
                            (render->msaaSamples() > 0
                                 ? ", " + std::to_string(render->msaaSamples()) + "x MSAA"
                                 : std::string()));

    std::unique_ptr<AudioDevice> audio = SdlAudioDevice::Create(&why);
    if (!audio) {
        Log::Error("Audio", why + "; the game runs silent");
        audio = std::make_unique<NullAudioDevice>();
    }

    std::unique_ptr<DevUiBackend> devui;
#ifdef TUOLUO_NO_DEVUI
    if (options.devui) Log::Info("DevUi", "this build has no developer panels");
#else
    if (options.devui) {
        // The panels are given plain pointers to the platform and the renderer. Moving the
        // unique_ptrs into out below leaves the objects where they are, so these pointers stay
        // valid only as long as those objects live.
        devui = ImGuiDevUi::Create(platform.get(), render.get(), &why);
        if (!devui) Log::Error("DevUi", why + "; developer panels are off");
    }
#endif

    out->platform = std::move(platform);
    out->render = std::move(render);
    out->audio = std::move(audio);
    out->haptics = sdl_host::MakeHaptics();
    out->devui = std::move(devui);
    return true;
}

}  // namespace eng
