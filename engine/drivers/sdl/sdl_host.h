// What differs between the SDL driver in a desktop or phone app and in a browser page. Each
// host has its own file (sdl_host_desktop.cpp, sdl_host_browser.cpp); the build picks one.
#pragma once

#include <memory>
#include <string>

#include "engine/haptics/haptics_device.h"

namespace eng::sdl_host {

// A desktop window pauses while another window has focus; a visible browser page plays on.
bool PausesWhenUnfocused();
// The game's text input went on or off. A phone opens its keyboard for a focused input
// element of the page, never for a canvas, so the page is told.
void TextInputChanged(bool on);
// The host's vibration.
std::unique_ptr<HapticsDevice> MakeHaptics();
// The GL renderer's real name where the context reports a generic one (a browser's WebGL
// says "WebKit WebGL" whether it draws on a GPU or on the CPU); "" where the context's own
// name is the real one.
std::string RealRendererName();

}  // namespace eng::sdl_host
