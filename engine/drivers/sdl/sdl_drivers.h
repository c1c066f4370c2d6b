// The windowed set of backends: SDL2 window and input, the OpenGL renderer, SDL2_mixer sound,
// SDL rumble and the ImGui developer UI, wired together.
#pragma once

#include <string>

#include "engine/runtime/engine.h"

namespace eng {

struct WindowOptions {
    int width = 540, height = 960;  // window points, portrait
    bool gles = false;              // OpenGL ES 3.0 instead of OpenGL 3.3 core
    bool hidden = false;            // no visible window (screenshots, tests)
    bool vsync = true;
    bool devui = true;    // the ImGui developer UI (costly on software WebGL)
    std::string dataDir;  // the renderer keeps compiled shader programs here; empty: none kept
};

// False with a reason when no window or GL context can be had (no display, for instance);
// the caller then runs headless. Missing sound or developer UI only costs those, with a log
// line: the game still gets a window.
bool MakeWindowedDrivers(const WindowOptions& options, Drivers* out, std::string* error);

}  // namespace eng
